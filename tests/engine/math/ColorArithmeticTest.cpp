/*
 * Runs colour arithmetic on byte channels against tables of expected colours, then checks
 * properties that tables cover poorly. One table holds integer rules and the other float scaling;
 * both go through the same row checker, which compares all four channels. The loops and single
 * cases after them cover white as the neutral factor, channel differences, and the rounding of a
 * Flt to a byte.
 */
#include "math/ColorArithmetic.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/math/ColorTesting.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::NaN;
using XNTest::SameColor;

namespace {

// One table row. The calculation is stored as a function, so it runs inside the test and not while
// the static tables are being built; the name identifies the row when it fails.
struct ColorCase {
  const char *name;
  std::function<Color()> compute;
  Color expected;
};

// Integer channel arithmetic, each row one rule and its rounding.
const ColorCase IntegerTable[] = {
    {"Avg of 0 and 1 rounds up", [] { return Avg(Color(0, 1, 254, 255), Color(1, 2, 255, 255)); }, Color(1, 2, 255, 255)},
    {"Avg of transparent and near-white", [] { return Avg(Color(0, 0, 0, 0), Color(255, 255, 255, 1)); }, Color(128, 128, 128, 1)},
    {"Avg of three", [] { return Avg(Color(0, 0, 255, 1), Color(0, 1, 255, 0), Color(2, 0, 255, 0)); }, Color(1, 0, 255, 0)},
    {"Avg of four", [] { return Avg(Color(0, 1, 255, 0), Color(0, 0, 255, 0), Color(0, 0, 255, 0), Color(2, 0, 255, 1)); }, Color(1, 0, 255, 0)},
    {"ColorAdd saturates", [] { return ColorAdd(Color(200, 10, 0, 255), Color(100, 20, 0, 1)); }, Color(255, 30, 0, 255)},
    {"ColorAdd of three", [] { return ColorAdd(Color(100, 1, 0, 0), Color(100, 2, 0, 0), Color(100, 3, 0, 0)); }, Color(255, 6, 0, 0)},
    {"ColorMul of halves", [] { return ColorMul(Color(128, 255, 0, 128), Color(128, 77, 200, 255)); }, Color(64, 77, 0, 128)},
    // a*b 127 above a multiple of 255 rounds up, where the exact quotient (0.498, 1.498) would not.
    {"ColorMul adds 128 before dividing", [] { return ColorMul(Color(127, 1, 2, 0), Color(1, 127, 191, 9)); }, Color(1, 1, 2, 0)},
    {"ColorMul of three", [] { return ColorMul(Color(255, 128, 128, 1), Color(255, 128, 255, 255), Color(255, 128, 2, 255)); }, Color(255, 32, 1, 1)},
    {"ColorMulZeroAlpha", [] { return ColorMulZeroAlpha(Color(255, 128, 10, 255), Color(255, 128, 255, 255)); }, Color(255, 64, 10, 0)},
    {"ColorMulRGB keeps alpha", [] { return ColorMulRGB(Color(255, 128, 1, 77), 128); }, Color(128, 64, 1, 77)},
    {"ColorInverse keeps alpha", [] { return ColorInverse(Color(0, 100, 255, 7)); }, Color(255, 155, 0, 7)},
    {"Max per channel", [] { return Max(Color(1, 200, 3, 0), Color(100, 2, 3, 9)); }, Color(100, 200, 3, 9)},
    {"Max of four", [] { return Max(Color(1, 0, 0, 0), Color(0, 2, 0, 0), Color(0, 0, 3, 0), Color(0, 0, 0, 4)); }, Color(1, 2, 3, 4)},
    {"Min of three", [] { return Min(Color(1, 200, 3, 9), Color(100, 2, 3, 9), Color(5, 5, 0, 8)); }, Color(1, 2, 0, 8)},
    {"Min of four", [] { return Min(Color(1, 9, 9, 9), Color(9, 2, 9, 9), Color(9, 9, 3, 9), Color(9, 9, 9, 4)); }, Color(1, 2, 3, 4)},
};

// Float scaling: half away from zero, clamped to 0..255.
const ColorCase FloatTable[] = {
    {"ColorMul by a factor", [] { return ColorMul(Color(100, 3, 255, 200), 0.5f); }, Color(50, 2, 128, 100)},
    {"ColorMul saturates a huge factor", [] { return ColorMul(Color(100, 0, 1, 1), 1e30f); }, Color(255, 0, 255, 255)},
    {"ColorMul by NaN gives 0", [] { return ColorMul(Color(100, 100, 100, 100), NaN); }, Color(0, 0, 0, 0)},
    {"ColorBrightness keeps alpha", [] { return ColorBrightness(Color(100, 200, 0, 9), 2); }, Color(200, 255, 0, 9)},
    {"ColorBrightnessZeroAlpha", [] { return ColorBrightnessZeroAlpha(Color(100, 200, 0, 9), 0.5f); }, Color(50, 100, 0, 0)},
    {"ColorBA", [] { return ColorBA(Color(100, 200, 10, 200), 0.5f, -1); }, Color(50, 100, 5, 0)},
    {"ColorAlpha above 1", [] { return ColorAlpha(Color(1, 2, 3, 200), 2.0f); }, Color(1, 2, 3, 255)},
    {"ColorAlpha negative", [] { return ColorAlpha(Color(1, 2, 3, 200), -1); }, Color(1, 2, 3, 0)},
    {"ColorAlpha of white", [] { return ColorAlpha(0.5f); }, Color(255, 255, 255, 128)},
    {"ColorL", [] { return ColorL(0.2f); }, Color(51, 51, 51, 255)},
    {"ColorLA", [] { return ColorLA(1.5f, 0.25f); }, Color(255, 255, 255, 64)},
    {"ColorAll", [] { return ColorAll(0.002f); }, Color(1, 1, 1, 1)},
    {"Lerp at a quarter", [] { return Lerp(Color(0, 255, 100, 0), Color(255, 0, 100, 4), 0.25f); }, Color(64, 191, 100, 1)},
    {"Lerp beyond the ends clamps", [] { return Lerp(Color(0, 255, 0, 0), Color(255, 0, 0, 0), 2); }, Color(255, 0, 0, 0)},
    {"ColorBarycentric",
     [] { return ColorBarycentric(Color(255, 0, 0, 255), Color(0, 255, 0, 255), Color(0, 0, 255, 0), Vec(0.5f, 0.25f, 0.25f)); },
     Color(128, 64, 64, 191)},
};

// Takes a count because the array arrives as a pointer. EXPECT rather than ASSERT lets the
// remaining rows run after a mismatch.
void CheckTable(const ColorCase *rows, size_t count) {
  for (size_t i = 0; i < count; i++) EXPECT_TRUE(SameColor(rows[i].compute(), rows[i].expected)) << rows[i].name;
}
}  // namespace

TEST(ColorArithmetic, IntegerTable) { CheckTable(IntegerTable, std::size(IntegerTable)); }

// Ties show the rounding: 3 * 0.5 = 1.5 becomes 2, and 255 * 0.5 = 127.5 becomes 128. Off the
// ties, the Lerp row has 255 * 0.25 = 63.75 becoming 64 and 255 * 0.75 = 191.25 becoming 191.
// Factors out of range, such as 1e30 or -1, end at 255 or 0 instead of wrapping round the byte.
TEST(ColorArithmetic, FloatScalingTable) { CheckTable(FloatTable, std::size(FloatTable)); }

// A product with 255 must return the other factor exactly: (255 * v + 128) / 255 cuts back to v,
// because the added 128 is less than one divisor. Otherwise drawing with a white tint would shift
// colours.
TEST(ColorArithmetic, WhiteIsNeutralInProducts) {
  const Color white(255, 255, 255, 255);
  for (Int v = 0; v < 256; v++) {
    // Red, green and alpha each run through all 256 values in a different order, so mixed-up
    // channels would show.
    Color c(Byte(v), Byte(255 - v), Byte(v / 2), Byte(v ^ 0x55));
    ASSERT_TRUE(SameColor(ColorMul(white, c), c));
    ASSERT_TRUE(SameColor(ColorMul(c, white, white), c));
    ASSERT_TRUE(SameColor(ColorMulRGB(c, 255), c));
  }
  EXPECT_TRUE(SameColor(ColorMul(white, white, white), white));
}

TEST(ColorArithmetic, Differences) {
  // 255 + 255 + 10 + 10 = 530: the sum takes absolute differences, includes alpha and goes beyond
  // a byte.
  EXPECT_EQ(ColorDiffSum(Color(0, 255, 10, 20), Color(255, 0, 20, 10)), 530);
  EXPECT_EQ(ColorDiffMax(Color(0, 250, 10, 20), Color(255, 0, 20, 10)), 255);
  EXPECT_EQ(ColorDiffMax(Color(7, 7, 7, 7), Color(7, 7, 7, 7)), 0);
}

TEST(ColorArithmetic, RoundByteIsHalfAwayFromZeroAndClamped) {
  EXPECT_EQ(RoundByte(0.49f), 0);
  EXPECT_EQ(RoundByte(0.5f), 1);
  // Rounding ties to even would give 2 here; 0.5 in the line above would give 0.
  EXPECT_EQ(RoundByte(2.5f), 3);
  EXPECT_EQ(RoundByte(254.49f), 254);
  EXPECT_EQ(RoundByte(254.5f), 255);
  EXPECT_EQ(RoundByte(-0.4f), 0);
  EXPECT_EQ(RoundByte(-1e30f), 0);
  // 3e9 is beyond a signed 32-bit integer, so the value has to be limited before any conversion to
  // one.
  EXPECT_EQ(RoundByte(3e9f), 255);
  EXPECT_EQ(RoundByte(NaN), 0);
}
