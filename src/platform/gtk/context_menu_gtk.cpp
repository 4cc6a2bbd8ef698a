#include "context_menu_gtk.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace pelverin::gtk {

namespace {

// Items that take the page out of the window (downloads, new windows) or move it within the window: Back,
// Forward, Stop, Reload and opening a link in place would leave or reload the page, and with it an edit that is
// not saved yet. A desktop window has no use for them; the editing items stay.
bool leavesPage(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
      return true;
    default:
      return false;
  }
}

// Removes the items, then the separators left at either end or twice in a row; answers the removed actions.
std::vector<WebKitContextMenuAction> filter(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> gone;
  std::vector<WebKitContextMenuAction> removed;
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    if (leavesPage(action)) {
      gone.push_back(item);
      removed.push_back(action);
    } else if (WebKitContextMenu* sub = webkit_context_menu_item_get_submenu(item)) {
      auto below = filter(sub);
      removed.insert(removed.end(), below.begin(), below.end());
    }
  }
  for (auto* item : gone) webkit_context_menu_remove(menu, item);
  gone.clear();
  bool previousSeparator = true;  // at the start
  WebKitContextMenuItem* last = nullptr;
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    const bool separator = webkit_context_menu_item_is_separator(item);
    if (separator && previousSeparator) gone.push_back(item);
    previousSeparator = separator;
    last = item;
  }
  if (last && previousSeparator && (gone.empty() || gone.back() != last)) gone.push_back(last);
  for (auto* item : gone) webkit_context_menu_remove(menu, item);
  return removed;
}

#ifdef PELVERIN_PROBE
// The test build reports the actions of the items that remain and of those removed, by their names.
void report(WebKitContextMenu* menu, const std::vector<WebKitContextMenuAction>& removed) {
  GEnumClass* actions = G_ENUM_CLASS(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  auto name = [actions](WebKitContextMenuAction action) {
    GEnumValue* value = g_enum_get_value(actions, action);
    return std::string(value ? value->value_nick : "?");
  };
  auto add = [](std::string& list, const std::string& item) {
    if (!list.empty()) list += ' ';
    list += item;
  };
  std::string kept, gone;
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    add(kept, webkit_context_menu_item_is_separator(item) ? "separator"
                                                          : name(webkit_context_menu_item_get_stock_action(item)));
  }
  for (auto action : removed) add(gone, name(action));
  g_type_class_unref(actions);
  std::printf("probe: context menu kept %s; removed %s\n", kept.c_str(), gone.c_str());
  std::fflush(stdout);
}
#endif

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  const auto removed = filter(menu);
#ifdef PELVERIN_PROBE
  report(menu, removed);
#else
  (void)removed;
#endif
  return FALSE;  // the web view shows what is left
}

}  // namespace

void keepContextMenuInWindow(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
}

}  // namespace pelverin::gtk
