#include <gtest/gtest.h>

#include "application/WindowLayout.h"

using namespace XN;

namespace {
// A 1920 x 1080 monitor with a 40-pixel taskbar at the bottom, and frames of 8 pixels with a
// caption of 23 (the windowed frame) or 15 (maximised, whose side frames hang off the screen).
WindowLayoutInput Monitor1080() {
  WindowLayoutInput in;
  in.full = {{0, 0}, {1920, 1080}};
  in.work = {{0, 0}, {1920, 1040}};
  in.windowed_frame = {{-8, -31}, {8, 8}};
  in.maximized_frame = {{-8, -23}, {8, 8}};
  in.max_normal = {1920 - 16, 1080 - 39};
  in.max_maximized = {1920, 1040 - 15};
  return in;
}
constexpr Int None = 0x7FFFFFFF;
}  // namespace

TEST(WindowLayout, CaseTable) {
  struct Case {
    const char *name;
    VecI2 full, requested;
    Bool full_screen, hidden;
    Int place_x, place_y;
    // expected
    Bool out_full, out_max;
    VecI2 resolution, windowed, position, create;
  } cases[] = {
      {"default 800x600 centred", {1920, 1080}, {0, 0}, false, false, 0, 0,
       false, false, {800, 600}, {800, 600}, {960 - 408, 520 - 319}, {816, 639}},
      // 0.6 x 1000 = 600 and 0.7 x 700 = 490 cap the default; placements at the edges
      {"small monitor, left top", {1000, 700}, {0, 0}, false, false, -1, 1,
       false, false, {600, 490}, {600, 490}, {0, 0}, {616, 529}},
      {"small monitor, right bottom", {1000, 700}, {0, 0}, false, false, 1, -1,
       false, false, {600, 490}, {600, 490}, {1000 - 616, 660 - 529}, {616, 529}},
      // 0.6 x 1001 = 600.6 and 0.7 x 701 = 490.7 round to the nearest
      {"default rounded", {1001, 701}, {0, 0}, false, false, -1, 1,
       false, false, {601, 491}, {601, 491}, {0, 0}, {617, 530}},
      {"missing height is the default", {1920, 1080}, {1000, 0}, false, false, -1, 1,
       false, false, {1000, 600}, {1000, 600}, {0, 0}, {1016, 639}},
      {"larger than normal clamps", {1920, 1080}, {1900, 2000}, false, false, -1, 1,
       false, false, {1900, 1041}, {1900, 1041}, {0, 0}, {1916, 1080}},
      {"maximised start", {1920, 1080}, {1905, 1025}, false, false, 0, 0,
       false, true, {1920, 1025}, {800, 600}, {960 - 968, 520 - 528}, {800, 600}},
      {"hidden never maximised", {1920, 1080}, {1905, 1025}, false, true, -1, 1,
       false, false, {1904, 1025}, {1904, 1025}, {0, 0}, {1920, 1064}},
      {"the monitor's size is full screen", {1920, 1080}, {1920, 1080}, false, false, 0, 0,
       true, false, {1920, 1080}, {800, 600}, {None, None}, {1920, 1080}},
      {"full-screen display at the monitor's size", {1920, 1080}, {0, 0}, true, false, 0, 0,
       true, false, {1920, 1080}, {800, 600}, {None, None}, {1920, 1080}},
      {"full-screen display with a mode change", {1920, 1080}, {1280, 720}, true, false, 0, 0,
       true, false, {1280, 720}, {800, 600}, {None, None}, {1920, 1080}},
  };
  for (const Case &c : cases) {
    WindowLayoutInput in = Monitor1080();
    in.full.max = c.full;
    in.work.max = {c.full.x, c.full.y - 40};
    in.max_normal = {c.full.x - 16, c.full.y - 39};
    in.max_maximized = {c.full.x, c.full.y - 40 - 15};
    in.requested = c.requested;
    in.full_screen = c.full_screen;
    in.hidden = c.hidden;
    in.place_x = c.place_x;
    in.place_y = c.place_y;
    WindowLayout out = ComputeWindowLayout(in);
    EXPECT_EQ(out.full_screen, c.out_full) << c.name;
    EXPECT_EQ(out.maximized, c.out_max) << c.name;
    EXPECT_EQ(out.resolution.x, c.resolution.x) << c.name;
    EXPECT_EQ(out.resolution.y, c.resolution.y) << c.name;
    EXPECT_EQ(out.windowed_size.x, c.windowed.x) << c.name;
    EXPECT_EQ(out.windowed_size.y, c.windowed.y) << c.name;
    EXPECT_EQ(out.position.x, c.position.x) << c.name;
    EXPECT_EQ(out.position.y, c.position.y) << c.name;
    EXPECT_EQ(out.create_size.x, c.create.x) << c.name;
    EXPECT_EQ(out.create_size.y, c.create.y) << c.name;
  }
}

// Centring rounds the work area's middle half away from zero and halves the size toward zero,
// on work areas that start left of or above the origin too.
TEST(WindowLayout, CentringOnOddAndNegativeWorkAreas) {
  WindowLayoutInput in = Monitor1080();
  in.windowed_frame = in.maximized_frame = {};
  in.requested = {101, 51};
  in.work = {{-1921, -1}, {0, 1040}};  // middle -960.5 and 519.5
  WindowLayout out = ComputeWindowLayout(in);
  EXPECT_EQ(out.position.x, -961 - 50);
  EXPECT_EQ(out.position.y, 520 - 25);
}
