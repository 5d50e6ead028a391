/*
 * Checks conversion between RGB and hue, saturation and brightness, with hue measured in turns, so
 * 1 is a full circle and a sextant is 1/6. Fixed corners and wrapped hues come first, then
 * out-of-range input, the reverse conversion with its special cases for black and grey, a round
 * trip, and finally hue shifts of an existing colour.
 */
#include "math/ColorHSB.h"

#include <gtest/gtest.h>

#include "engine/math/ColorTesting.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::SameColor;

namespace {
struct HsbCorner {
  Flt hue;
  Color expected;
};
// The sextant corners, followed by hues outside 0..1 that must wrap: 7.5 is seven whole turns and
// a half, so cyan.
const HsbCorner Corners[] = {
    {0, RED}, {1.0f / 6, YELLOW}, {1.0f / 3, GREEN}, {0.5f, CYAN}, {2.0f / 3, BLUE}, {5.0f / 6, PURPLE}, {1, RED}, {-1, RED}, {7.5f, CYAN},
};
}  // namespace

TEST(ColorHSB, HueCorners) {
  for (const HsbCorner &c : Corners) {
    EXPECT_TRUE(SameColor(ColorHSB(c.hue, 1, 1), c.expected)) << c.hue;
    EXPECT_TRUE(SameColor(ColorHue(c.hue), c.expected)) << c.hue;
  }
  EXPECT_TRUE(SameColor(ColorHSB(-0.25f, 1, 1), ColorHSB(0.75f, 1, 1)));
  EXPECT_TRUE(SameColor(ColorHue(0.5f), 0, 255, 255, 255));
  EXPECT_TRUE(SameColor(ColorHue(1.0f / 12), 255, 128, 0, 255));  // halfway to yellow
}

// Flt has no value between 1 - 6e-8 and 1, so the wrapped hue becomes exactly 1, which times 6
// would select a seventh sextant.
TEST(ColorHSB, TinyNegativeHueStaysRed) {
  // -1e-9 minus its floor rounds to 1; it is the hue 0, not the end of the last sextant.
  EXPECT_TRUE(SameColor(ColorHSB(-1e-9f, 1, 1), RED));
  EXPECT_TRUE(SameColor(ColorHue(-1e-9f), RED));
  Vec rgb = HsbToRgb(Vec(-1e-9f, 1, 1));
  EXPECT_EQ(rgb, Vec(1, 0, 0));
}

TEST(ColorHSB, SaturationAndBrightness) {
  EXPECT_TRUE(SameColor(ColorHSB(0.3f, 0, 0.5f), 128, 128, 128, 255));
  // The weaker channels are brightness * (1 - saturation) = 0.5, and 127.5 rounds to 128.
  EXPECT_TRUE(SameColor(ColorHSB(0, 0.5f, 1), 255, 128, 128, 255));
  EXPECT_TRUE(SameColor(ColorHSB(0.9f, 1, 0), BLACK));
  // Out-of-range brightness saturates instead of wrapping.
  EXPECT_TRUE(SameColor(ColorHSB(0, 0, 2), WHITE));
  EXPECT_TRUE(SameColor(ColorHSB(0, 0, -1), BLACK));
  Vec rgb = HsbToRgb(Vec(1.0f / 12, 1, 0.5f));
  EXPECT_FLOAT_EQ(rgb.x, 0.5f);
  EXPECT_FLOAT_EQ(rgb.y, 0.25f);
  EXPECT_FLOAT_EQ(rgb.z, 0);
}

TEST(ColorHSB, RgbToHsb) {
  // Black has no largest channel to divide by; its saturation is fixed at 1 and its hue at 0,
  // while grey below gets saturation 0.
  EXPECT_EQ(RgbToHsb(Vec(0, 0, 0)), Vec(0, 1, 0));
  EXPECT_EQ(RgbToHsb(Vec(0.5f, 0.5f, 0.5f)), Vec(0, 0, 0.5f));
  Vec hsb = RgbToHsb(Vec(1, 0, 0.5f));  // between purple and red
  // Red is largest: (g - b)/d = -0.5 sextants, which wraps to 5.5 of 6.
  EXPECT_FLOAT_EQ(hsb.x, 5.5f / 6);
  EXPECT_FLOAT_EQ(hsb.y, 1);
  EXPECT_FLOAT_EQ(hsb.z, 1);
  hsb = RgbToHsb(Vec(0.25f, 0.5f, 1));  // blue is largest: (r - g)/d + 4 sextants
  // (0.25 - 0.5) / 0.75 + 4 = 11/3 sextants, divided by 6 gives 11/18 of a turn.
  EXPECT_FLOAT_EQ(hsb.x, 11.0f / 18);
  EXPECT_FLOAT_EQ(hsb.y, 0.75f);
  EXPECT_FLOAT_EQ(hsb.z, 1);
}

TEST(ColorHSB, RoundTripThroughHsb) {
  for (Int i = 0; i < 256; i += 5) {
    Color c(Byte(i), Byte(255 - i), Byte((i * 7) & 255), 255);
    Vec hsb = RgbToHsb(c.asVec());
    // The float steps in between must be accurate enough for each byte to return unchanged; alpha
    // is 255 because ColorHSB gives opaque colours.
    ASSERT_TRUE(SameColor(ColorHSB(hsb.x, hsb.y, hsb.z), c)) << i;
  }
}

TEST(ColorHSB, HueShiftKeepsSaturationBrightnessAndAlpha) {
  EXPECT_TRUE(SameColor(ColorHue(Color(255, 0, 0, 7), 1.0f / 3), 0, 255, 0, 7));
  // The input is a dull red with hue 0; half a turn leads to cyan, so the high and low channel
  // values, 128 and 64, change places.
  EXPECT_TRUE(SameColor(ColorHue(Color(128, 64, 64, 200), 0.5f), 64, 128, 128, 200));
  EXPECT_TRUE(SameColor(ColorHue(Color(90, 90, 90, 1), 0.25f), 90, 90, 90, 1));  // grey has no hue
}
