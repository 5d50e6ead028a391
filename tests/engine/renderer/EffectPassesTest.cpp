// The arithmetic of the screen-effect passes: eye adaptation's levels and mixing weight, the
// reduced targets' sizes, and the settings that could poison them.
#include "renderer/EffectPasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/Display.h"

using namespace XN;

namespace {
TEST(EffectPasses, EyeAdaptLevelsFollowTheViewInRenderPixels) {
  struct Case {
    VecI2 display, render, view;
    Int size, count;
  };
  const Case cases[] = {
      {{16, 16}, {16, 16}, {16, 16}, 4, 2},      // s = 4: 4 x 4, then 1 x 1
      {{15, 15}, {15, 15}, {15, 15}, 1, 1},      // s = 3: one level straight from the source
      {{640, 360}, {640, 360}, {640, 360}, 64, 4},  // s = 90
      {{640, 360}, {320, 180}, {640, 360}, 16, 3},  // half render resolution: s = 45
      {{640, 360}, {1280, 720}, {640, 360}, 64, 4},  // the render side above the display's counts as the display's
      {{640, 360}, {640, 360}, {64, 360}, 16, 3},    // a narrow view: s = 16
      {{640, 360}, {640, 360}, {0, 0}, 1, 1},
      {{0, 0}, {640, 360}, {640, 360}, 1, 1},
  };
  for (const Case &c : cases) {
    EyeAdaptLevels l = EyeAdaptLevelsFor(c.display, c.render, c.view);
    EXPECT_EQ(l.size, c.size) << c.view.x << "x" << c.view.y << " of " << c.display.x;
    EXPECT_EQ(l.count, c.count) << c.view.x << "x" << c.view.y << " of " << c.display.x;
  }
}

TEST(EffectPasses, EyeAdaptStepIsTheClampedInverseSpeedToTheTimeStep) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  struct Case {
    Flt speed;
    Dbl dt;
    Dbl want;
  };
  const Case cases[] = {
      {0, 0.5, std::pow(0.999965, 0.5)},     // 1 / 0 above the upper bound
      {-3, 0.5, std::pow(0.000035, 0.5)},    // negative: the lower bound
      {2, 1, 0.5},
      {4, 0.5, 0.5},
      {nan, 1, 1 / 6.5},                     // the default speed
      {1e9f, 2, std::pow(0.000035, 2)},
      {6.5f, 0, 1},
  };
  for (const Case &c : cases) EXPECT_NEAR(EyeAdaptStep(c.speed, c.dt), c.want, 1e-6) << c.speed << " " << c.dt;
}

TEST(EffectPasses, TargetSizesShiftTheSmallerResolution) {
  EXPECT_EQ(EffectTargetSize({640, 360}, {640, 360}, 1).x, 320);
  EXPECT_EQ(EffectTargetSize({640, 360}, {640, 360}, 2).y, 90);
  EXPECT_EQ(EffectTargetSize({640, 360}, {1280, 720}, 2).x, 160);
  EXPECT_EQ(EffectTargetSize({640, 360}, {320, 720}, 1).x, 160);
  EXPECT_EQ(EffectTargetSize({2, 2}, {2, 2}, 2).x, 1);  // never empty
}

TEST(EffectPasses, SettingsThatAreNotANumberTakeTheirDefaults) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  D.eyeAdaptSpeed(nan);
  EXPECT_EQ(D.eyeAdaptSpeed(), 6.5f);
  D.eyeAdaptSpeed(0);
  EXPECT_EQ(D.eyeAdaptSpeed(), 1);
  D.eyeAdaptSpeed(6.5f);
  D.bloomScale(nan);
  EXPECT_EQ(D.bloomScale(), 0.6f);
  D.bloomScale(-1);
  EXPECT_EQ(D.bloomScale(), 0);
  D.bloomScale(0.6f);
}
}  // namespace
