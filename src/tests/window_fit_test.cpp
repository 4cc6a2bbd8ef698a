// The main window's size on screens of every size: the configured sizes where they fit, the work area where not.
#include <gtest/gtest.h>

#include "core/window_fit.hpp"

using namespace pelverin;

TEST(WindowFit, ConfiguredSizesHoldWhereTheyFitAndTheWorkAreaElsewhere) {
  WindowSettings settings;
  settings.width = 1440;
  settings.height = 900;
  settings.minWidth = 1024;
  settings.minHeight = 700;
  struct Case {
    WindowSize room;
    WindowFit fit;
  } cases[] = {
      {{1920, 1050}, {{1440, 900}, {1024, 700}}},  // a full HD screen under a panel
      {{0, 0}, {{1440, 900}, {1024, 700}}},        // no work area known
      {{1280, 770}, {{1280, 770}, {1024, 700}}},   // room for the minimum, not for the opening size
      {{1024, 700}, {{1024, 700}, {1024, 700}}},
      {{960, 515}, {{960, 515}, {960, 515}}},     // 1920 × 1080 at scale 2, under a title bar
      {{1600, 600}, {{1440, 600}, {1024, 600}}},  // each side on its own
      {{800, 1200}, {{800, 900}, {800, 700}}},
  };
  for (const auto& [room, fit] : cases) {
    EXPECT_EQ(fitWindow(settings, room), fit) << room.width << " × " << room.height;
  }
}
