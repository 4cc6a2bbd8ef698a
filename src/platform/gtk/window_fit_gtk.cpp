#include "window_fit_gtk.hpp"

#include <algorithm>

#include "core/window_fit.hpp"

namespace pelverin::gtk {

namespace {

struct Fitting {
  GtkWindow* window;
  WindowSettings settings;
  WindowFit applied{};  // the minimum last set, and the size it allows
  bool hinted = false;
  WindowSize askedAt{};  // the window's size when it was last asked to fit, while it does not
};

GdkMonitor* monitorOf(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  GdkMonitor* monitor = surface ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  return monitor;
}

// The window manager's frame around the window's content (title bar and borders), once the window is framed.
WindowSize frameOf(GtkWindow* window) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (!surface || !gtk_widget_get_mapped(GTK_WIDGET(window))) return {};
  GdkRectangle frame;
  gdk_window_get_frame_extents(surface, &frame);
  return {std::max(0, frame.width - gdk_window_get_width(surface)),
          std::max(0, frame.height - gdk_window_get_height(surface))};
}

// Fits the minimum (and, before the window is shown, its opening size) to the room on its monitor; a shown
// window that reaches past the work area is made to fit and moved into it.
void fit(Fitting& f) {
  GdkMonitor* monitor = monitorOf(f.window);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  const WindowSize frame = frameOf(f.window);
  const WindowFit wanted = fitWindow(f.settings, {area.width - frame.width, area.height - frame.height});
  if (!f.hinted || wanted.minimum != f.applied.minimum) {
    GdkGeometry minimum{};
    minimum.min_width = wanted.minimum.width;
    minimum.min_height = wanted.minimum.height;
    gtk_window_set_geometry_hints(f.window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  }
  if (!f.hinted) gtk_window_set_default_size(f.window, wanted.size.width, wanted.size.height);
  f.applied = wanted;
  f.hinted = true;
  if (!gtk_widget_get_mapped(GTK_WIDGET(f.window)) || gtk_window_is_maximized(f.window)) return;
  int width = 0, height = 0;
  gtk_window_get_size(f.window, &width, &height);
  const int roomWidth = area.width - frame.width, roomHeight = area.height - frame.height;
  if (width <= roomWidth && height <= roomHeight) {
    f.askedAt = {};
    return;
  }
  // Asked once per size the window comes to: a window manager that answers a request with the same size would
  // otherwise be asked again at every answer, without end, and the page would wait behind that for the thread.
  if (f.askedAt == WindowSize{width, height}) return;
  f.askedAt = {width, height};
  width = std::min(width, roomWidth);
  height = std::min(height, roomHeight);
  gtk_window_resize(f.window, width, height);
  // The frame's top left corner, placed so that the whole frame lies in the work area. A move to where the
  // window already is goes unsent: sent with the resize, it had the window manager answer with the old size.
  int x = 0, y = 0;
  gtk_window_get_position(f.window, &x, &y);
  const int fittedX = std::clamp(x, area.x, area.x + area.width - (width + frame.width));
  const int fittedY = std::clamp(y, area.y, area.y + area.height - (height + frame.height));
  if (fittedX != x || fittedY != y) gtk_window_move(f.window, fittedX, fittedY);
}

}  // namespace

void keepWindowOnScreen(GtkWindow* window, const WindowSettings& settings) {
  auto* f = new Fitting{window, settings};
  g_object_set_data_full(G_OBJECT(window), "pelverin-window-fit", f,
                         [](gpointer data) { delete static_cast<Fitting*>(data); });
  fit(*f);
  // Each configure event may bring the frame's size (the first after mapping), another monitor or a new size.
  g_signal_connect(window, "configure-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                     fit(*static_cast<Fitting*>(data));
                     return FALSE;
                   }),
                   f);
  g_signal_connect_object(gtk_widget_get_screen(GTK_WIDGET(window)), "monitors-changed",
                          G_CALLBACK(+[](GdkScreen*, gpointer data) {
                            fit(*static_cast<Fitting*>(g_object_get_data(G_OBJECT(data), "pelverin-window-fit")));
                          }),
                          window, G_CONNECT_DEFAULT);
}

}  // namespace pelverin::gtk
