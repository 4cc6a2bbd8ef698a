// The page's menus drawn with GTK: as the window's menu bar above the web view, or popped up over the web view.
#include <memory>

#include "main_thread.hpp"
#include "native_services_gtk.hpp"

namespace pelverin::gtk {

namespace {

void onItemActivated(GtkMenuItem*, gpointer data) {
  auto* choice = static_cast<std::function<void()>*>(data);
  (*choice)();
}

// The items into the menu shell; each chosen item calls choice with its id.
void fill(GtkMenuShell* shell, const std::vector<MenuItem>& items, const std::shared_ptr<MenuChoice>& choice) {
  for (const auto& item : items) {
    GtkWidget* widget;
    if (item.separator) {
      widget = gtk_separator_menu_item_new();
    } else if (item.checkable) {
      widget = gtk_check_menu_item_new_with_label(item.text.c_str());
      // Before the handler is connected: setting the state activates the item.
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.checked);
    } else {
      widget = gtk_menu_item_new_with_label(item.text.c_str());
    }
    gtk_widget_set_sensitive(widget, item.enabled);
    if (!item.items.empty()) {
      GtkWidget* submenu = gtk_menu_new();
      fill(GTK_MENU_SHELL(submenu), item.items, choice);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
    } else if (!item.separator) {
      auto* chosen = new std::function<void()>([choice, id = item.id] {
        if (*choice) (*choice)(id);
      });
      g_signal_connect_data(
          widget, "activate", G_CALLBACK(onItemActivated), chosen,
          [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, G_CONNECT_DEFAULT);
    }
    gtk_menu_shell_append(shell, widget);
  }
}

}  // namespace

void GtkNativeServices::setWindowMenu(const Menu* menu, MenuChoice choice) {
  auto items = menu ? std::make_shared<std::vector<MenuItem>>(menu->items) : nullptr;
  runOnMainThread([this, items, choice = std::make_shared<MenuChoice>(std::move(choice))] {
    if (menuBar_) gtk_widget_destroy(menuBar_);
    menuBar_ = nullptr;
    if (!items || !content_) return;
    menuBar_ = gtk_menu_bar_new();
    fill(GTK_MENU_SHELL(menuBar_), *items, choice);
    gtk_box_pack_start(content_, menuBar_, FALSE, FALSE, 0);
    gtk_widget_show_all(menuBar_);
  });
}

void GtkNativeServices::popupMenu(const Menu& menu, double x, double y, MenuChoice choice) {
  runOnMainThread([this, items = menu.items, x, y, choice = std::make_shared<MenuChoice>(std::move(choice))] {
    GtkWidget* window = GTK_WIDGET(parent_);
    int atX = 0, atY = 0;
    if (!view_ || !gtk_widget_get_window(window) ||
        !gtk_widget_translate_coordinates(GTK_WIDGET(view_), window, static_cast<int>(x), static_cast<int>(y), &atX,
                                          &atY))
      return;
    GtkWidget* popup = gtk_menu_new();
    fill(GTK_MENU_SHELL(popup), items, choice);
    gtk_menu_attach_to_widget(GTK_MENU(popup), GTK_WIDGET(view_), nullptr);
    // Closing the menu comes before the chosen item's activation: the menu goes only afterwards.
    g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                       g_idle_add(
                           [](gpointer m) -> gboolean {
                             gtk_widget_destroy(GTK_WIDGET(m));
                             return G_SOURCE_REMOVE;
                           },
                           shell);
                     }),
                     nullptr);
    gtk_widget_show_all(popup);
    GdkRectangle point{atX, atY, 1, 1};
    // A menu wants the event that opened it, to grab the pointer with; a call from the page comes with none, so
    // it gets one made for it: a press on the window by the seat's pointer, now.
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    GdkEvent* trigger = gtk_get_current_event();
    if (!trigger) {
      trigger = gdk_event_new(GDK_BUTTON_PRESS);
      trigger->button.window = GDK_WINDOW(g_object_ref(gdkWindow));
      trigger->button.time = GDK_CURRENT_TIME;
      trigger->button.button = GDK_BUTTON_PRIMARY;
      gdk_event_set_device(trigger,
                           gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(gdkWindow))));
    }
    gtk_menu_popup_at_rect(GTK_MENU(popup), gdkWindow, &point, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
  });
}

}  // namespace pelverin::gtk
