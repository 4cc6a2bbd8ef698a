// The window's side of the host's core defaults: its layout, what the page may read about it, the maximize toggle
// and the host's scripts in its page.
#include <cctype>
#include <string>

#include "context_menu_gtk.hpp"
#include "main_thread.hpp"
#include "native_services_gtk.hpp"

namespace pelverin::gtk {

namespace {

// Dark when the settings ask for the dark variant or the theme is a dark one ("Adwaita-dark", "Adwaita:dark").
std::string themeName() {
  // GTK has no default settings object while no default screen exists, so this early return keeps
  // g_object_get off a null object and reports "light".
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return "light";
  gboolean preferDark = FALSE;
  gchar* name = nullptr;
  // g_object_get hands over an allocated copy of the string, which is why it is copied into a
  // std::string and then freed. The closing nullptr ends the property list. A theme name left null
  // becomes an empty text, so preferDark alone decides.
  g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name", &name, nullptr);
  std::string theme = name ? name : "";
  g_free(name);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char holds for bytes above 127.
  for (char& c : theme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool darkName = theme.size() >= 5 && (theme.ends_with("-dark") || theme.ends_with(":dark"));
  return preferDark || darkName ? "dark" : "light";
}

}  // namespace

// Puts the view in a vertical box and the box in the window. Until view_ is set here, runInPage
// drops its scripts.
void GtkNativeServices::attach(GtkWindow* window, WebKitWebView* view) {
  setParent(window);
  view_ = view;
  content_ = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  // With expand and fill both TRUE, the view takes whatever height other children of the box leave
  // over.
  gtk_box_pack_end(content_, GTK_WIDGET(view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(content_));
  keepContextMenuInWindow(view);
}

// Collects the facts in a task for the main thread, where GTK calls belong, and hands the filled
// struct back through done.
WindowFacts GtkNativeServices::windowFacts() {
  return waitForMainThread<WindowFacts>([this](std::function<void(WindowFacts)> done) {
    WindowFacts f;
    GtkWidget* window = GTK_WIDGET(parent_);
    gtk_window_get_size(parent_, &f.width, &f.height);
    gtk_window_get_position(parent_, &f.x, &f.y);
    f.viewWidth = gtk_widget_get_allocated_width(GTK_WIDGET(view_));
    f.viewHeight = gtk_widget_get_allocated_height(GTK_WIDGET(view_));
    // The translation fails when the view and the window share no realized ancestry. The view is
    // then reported at 0,0 instead of with unset numbers.
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(view_), window, 0, 0, &f.viewX, &f.viewY)) f.viewX = f.viewY = 0;
    f.scaleFactor = gtk_widget_get_scale_factor(window);
    // A widget has a GdkWindow only once it is realized. Before that the state is 0, so maximized,
    // minimized and fullscreen all read false.
    GdkWindow* surface = gtk_widget_get_window(window);
    const GdkWindowState state = surface ? gdk_window_get_state(surface) : GdkWindowState(0);
    f.maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
    f.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
    f.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
    f.focused = gtk_window_is_active(parent_);
    f.visible = gtk_widget_get_visible(window);
    // GTK returns null for a window without a title, and a std::string must not be built from
    // null. The monitor's model below gets the same treatment.
    const char* title = gtk_window_get_title(parent_);
    f.title = title ? title : "";
    f.theme = themeName();
    GdkDisplay* display = gtk_widget_get_display(window);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      GdkRectangle area;
      // This is the monitor's whole geometry, panels included, not the work area that a window can
      // use.
      gdk_monitor_get_geometry(monitor, &area);
      const char* model = gdk_monitor_get_model(monitor);
      f.monitors.push_back({model ? model : "", area.x, area.y, area.width, area.height,
                            gdk_monitor_get_scale_factor(monitor), gdk_monitor_is_primary(monitor) != FALSE});
    }
    done(std::move(f));
  });
}

void GtkNativeServices::toggleMaximize() {
  waitForMainThread<bool>([this](std::function<void(bool)> done) {
    // The direction is chosen from the window's state when the task runs, not when the caller
    // asked. Both calls are requests to the window manager, so done(true) means that the request
    // was made, not that the window has already changed.
    gtk_window_is_maximized(parent_) ? gtk_window_unmaximize(parent_) : gtk_window_maximize(parent_);
    done(true);
  });
}

void GtkNativeServices::runInPage(const std::string& script) {
  // The script is captured by copy, so the task does not depend on the caller's string still
  // existing. view_ is read inside the task, on the main thread.
  runOnMainThread([this, script] {
    if (!view_) return;
    // The length is passed along, so the script needs no scan for its end. With no callback given,
    // neither the script's result nor an error in it comes back to the host.
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  });
}

}  // namespace pelverin::gtk
