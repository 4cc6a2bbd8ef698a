#include "context_menu_gtk.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace pelverin::gtk {

namespace {

bool escapesWindow(WebKitContextMenuAction action) {
  switch (action) {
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

// Removes the items, then the separators left at either end or twice in a row.
void filter(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> gone;
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    if (escapesWindow(webkit_context_menu_item_get_stock_action(item))) gone.push_back(item);
    else if (WebKitContextMenu* sub = webkit_context_menu_item_get_submenu(item)) filter(sub);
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
}

#ifdef PELVERIN_PROBE
// The test build reports the items that remain, by their actions' names.
void report(WebKitContextMenu* menu) {
  GEnumClass* actions = G_ENUM_CLASS(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  std::string names;
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
    GEnumValue* value = g_enum_get_value(actions, webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(i->data)));
    names += std::string(names.empty() ? "" : " ") + (value ? value->value_nick : "?");
  }
  g_type_class_unref(actions);
  std::printf("probe: context menu %s\n", names.c_str());
  std::fflush(stdout);
}
#endif

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  filter(menu);
#ifdef PELVERIN_PROBE
  report(menu);
#endif
  return FALSE;  // the web view shows what is left
}

}  // namespace

void keepContextMenuInWindow(WebKitWebView* view) { g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr); }

}  // namespace pelverin::gtk
