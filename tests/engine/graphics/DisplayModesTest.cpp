/*
 * Checks the arithmetic behind choosing a display mode: fitting a window to the monitor, snapping
 * a full-screen size to a listed mode, and deriving render resolution, sample count and gamma
 * ramp. The Display objects are locals on which create is not called, so setters store their
 * values and the tests read the results straight from the fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Display.h"

using namespace XN;

TEST(DisplayModes, WindowedSizesAreFittedToTheMonitor) {
  const VecI2 normal{1900, 1000}, maximized{1920, 1017};
  struct Case {
    VecI2 res, want;
  } cases[] = {
      {{800, 600}, {800, 600}},      {{1920, 1017}, {1920, 1017}}, {{1901, 1001}, {1920, 1017}},
      {{2500, 600}, {1900, 600}},    {{600, 1200}, {600, 1000}},   {{1900, 1000}, {1900, 1000}},
  };
  // A size above the normal one on both axes becomes the maximized size, so 1901 x 1001 gives 1920
  // x 1017. Too large on one axis, that axis alone is cut: 2500 x 600 gives 1900 x 600.
  for (const Case &c : cases) {
    VecI2 got = WindowedResolution(c.res, normal, maximized);
    EXPECT_EQ(std::vector<Int>({got.x, got.y}), std::vector<Int>({c.want.x, c.want.y})) << c.res.x << " x " << c.res.y;
  }
}

TEST(DisplayModes, FullScreenSnapsToTheNearestMode) {
  Memc<DisplayMode> modes;
  // Added out of order and with 800 x 600 twice; the list must come out sorted by width, then
  // height, with the duplicate dropped.
  for (auto m : std::vector<DisplayMode>{{1024, 768}, {800, 600}, {1280, 720}, {800, 600}, {1920, 1080}, {1280, 1024}})
    DisplayModeAdd(modes, m.w, m.h);
  std::vector<Int> listed;
  for (const DisplayMode &m : modes) listed.insert(listed.end(), {m.w, m.h});
  EXPECT_EQ(listed, std::vector<Int>({800, 600, 1024, 768, 1280, 720, 1280, 1024, 1920, 1080}));
  struct Case {
    VecI2 res, want;
  } cases[] = {{{1280, 720}, {1280, 720}}, {{1900, 1000}, {1920, 1080}}, {{640, 480}, {800, 600}},
               // 1024 x 768 and 1280 x 720 lie 71680 and 49152 pixels away; 1120 x 750 is nearer 1024 x 768.
               {{1120, 750}, {1024, 768}}};
  for (const Case &c : cases) {
    VecI2 res = c.res;
    EXPECT_TRUE(FullScreenMode(modes, res));
    EXPECT_EQ(std::vector<Int>({res.x, res.y}), std::vector<Int>({c.want.x, c.want.y})) << c.res.x << " x " << c.res.y;
  }
  // Equal distance: the later mode in the list wins.
  Memc<DisplayMode> tie;
  DisplayModeAdd(tie, 100, 100);
  DisplayModeAdd(tie, 300, 100);
  // Width 200 lies exactly between 100 and 300, so list order alone decides.
  VecI2 res{200, 100};
  EXPECT_TRUE(FullScreenMode(tie, res));
  EXPECT_EQ(res.x, 300);
  Memc<DisplayMode> none;
  EXPECT_FALSE(FullScreenMode(none, res));
}

TEST(DisplayModes, ModeTryWithoutDeviceStoresAndNothingChangedIsOk) {
  Display d;
  d.windowW = 640;
  d.windowH = 480;
  // A width or height of 0 and a full-screen value of -1 mean "keep the current one". The second
  // call therefore changes the width to 800 and leaves the height at 480.
  EXPECT_EQ(d.modeTry(0, 0, -1), RESET_OK);
  EXPECT_EQ(d.windowW, 640);
  EXPECT_EQ(d.modeTry(800, 0, 1), RESET_OK);
  EXPECT_EQ(std::vector<Int>({d.windowW, d.windowH, d.fullScreen, d.renderRes.x, d.renderRes.y}),
            std::vector<Int>({800, 480, 1, 800, 480}));
}

TEST(DisplayModes, RenderResolutionAndSamplesFollowTheCaps) {
  struct Case {
    VecI2 res;
    Byte density;
    Int maxTex;
    Byte wantDensity;
    VecI2 want;
  } cases[] = {
      {{800, 600}, 127, 16384, 127, {800, 600}},
      {{800, 600}, 63, 16384, 63, {400, 300}},
      {{1, 1}, 0, 16384, 0, {1, 1}},  // (1 + 64) / 128 = 0, at least 1
      {{3000, 1000}, 255, 4096, 173, {4078, 1359}},  // 6000 > 4096: round(4096 / 3000 x 128 - 1) = 174 - 1
      {{3000, 1000}, 255, 0, 255, {6000, 2000}},  // no known limit
  };
  for (const Case &c : cases) {
    Display d;
    d.windowW = c.res.x, d.windowH = c.res.y, d.density = c.density, d.maxTexSize = c.maxTex;
    // The scale is (density + 1) / 128, so 127 is full size and 63 is half. When a side would
    // exceed maxTexSize the density itself is lowered and written back: 3000 x 174 / 128 gives
    // 4078.
    d.renderResUpdate();
    EXPECT_EQ(std::vector<Int>({d.density, d.renderRes.x, d.renderRes.y}), std::vector<Int>({c.wantDensity, c.want.x, c.want.y}))
        << c.res.x << " x " << c.res.y << " density " << Int(c.density);
  }
  Display d;
  d.maxSamples = 4;
  // Requests below 1 are raised to 1, and those above maxSamples are cut to it.
  const Int requests[][2] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {4, 4}, {8, 4}, {200, 4}};
  for (auto r : requests) EXPECT_EQ(d.samplesSupported(r[0]), r[1]) << r[0];
  d.maxSamples = 1;
  EXPECT_EQ(d.samplesSupported(8), 1);
}

TEST(DisplayModes, GammaZeroKeepsTheDesktopRampAndNamesAreFixed) {
  Display d;
  for (Int c = 0; c < 3; c++)
    for (Int i = 0; i < 256; i++) d.desktopRamp[c][i] = UShort((i * 65535 / 255 + c * 7) & 0xFFFF);
  UShort ramp[3][256];
  d.gammaRamp(0, ramp);
  for (Int c = 0; c < 3; c++)
    for (Int i = 0; i < 256; i++) ASSERT_EQ(ramp[c][i], d.desktopRamp[c][i]) << c << " " << i;
  d.gammaRamp(2, ramp);  // exponent 1 / 2
  // The exponent applies to the desktop ramp's value, not to the index: entry 64 holds 16448,
  // about 0.251 of full scale, whose root gives about 32832.
  EXPECT_EQ(ramp[0][64], UShort(std::lround(std::sqrt(d.desktopRamp[0][64] / 65535.0) * 65535)));
  d.gammaSet(0.5f);  // no device: stored
  EXPECT_FLOAT_EQ(d.gamma, 0.5f);
  EXPECT_TRUE(d.gammaInUse);

  const char *names[] = {"Unknown", "GL ES 2", "GL ES 3", "GL", "2", "3", "4", "4.1", "5", "Unknown"};
  for (Int model = 0; model <= 9; model++) EXPECT_STREQ(Display::shaderModelName(model), names[model]);
  EXPECT_STREQ(Display::shaderModelName(-1), "Unknown");
  EXPECT_STREQ(d.apiName(), "");
}
