#include "window_fit.hpp"

#include <algorithm>

namespace pelverin {

namespace {

// One side: the minimum holds up to the room, the opening size lies between the minimum and the room.
void fitSide(int configured, int configuredMinimum, int room, int& size, int& minimum) {
  minimum = room > 0 ? std::min(configuredMinimum, room) : configuredMinimum;
  size = std::max(configured, minimum);
  if (room > 0) size = std::min(size, room);
}

}  // namespace

WindowFit fitWindow(const WindowSettings& settings, WindowSize room) {
  WindowFit fit;
  fitSide(settings.width, settings.minWidth, room.width, fit.size.width, fit.minimum.width);
  fitSide(settings.height, settings.minHeight, room.height, fit.size.height, fit.minimum.height);
  return fit;
}

}  // namespace pelverin
