// Keeps the main window on its screen: it opens at the configured size with the configured minimum where the
// monitor's work area holds them, and fits the work area where that is smaller (a small screen, or a scaled one:
// 1920 × 1080 at scale 2 is 960 × 540 logical pixels). The fit is taken again once the window manager has framed
// the window (the frame's size is known only then) and whenever the window moves to another monitor or the
// monitors change.
#pragma once
#include <gtk/gtk.h>

#include "core/configuration.hpp"

namespace pelverin::gtk {

/** Sets the window's opening size and minimum for its monitor, and keeps them fitted for the window's life. */
void keepWindowOnScreen(GtkWindow* window, const WindowSettings& settings);

}  // namespace pelverin::gtk
