// The main window's size on the screen it opens on: the configured opening size and minimum where the monitor's
// work area holds them, and the work area itself where it is smaller (a small or a scaled screen), so that the
// window never reaches past the screen's edge.
#pragma once

#include "configuration.hpp"

namespace pelverin {

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

struct WindowFit {
  WindowSize size;     // the size to open at, or to shrink to
  WindowSize minimum;  // the smallest size the user may make it
  bool operator==(const WindowFit&) const = default;
};

/**
 * The window's size and minimum inside `room`: the part of the monitor's work area its content may take (the
 * window manager's frame left out), in the desktop's logical pixels. Each side is fitted on its own; a room of
 * no size (unknown) leaves the configured sizes as they are.
 */
WindowFit fitWindow(const WindowSettings& settings, WindowSize room);

}  // namespace pelverin
