/*
 * Checks colours as text, in decimal and hexadecimal, and the lookup of palette colours by index.
 * Parsing is tested for its return value and for the colour it leaves behind on bad input; the
 * palette for indices far outside its nine entries.
 */
#include <gtest/gtest.h>

#include "engine/math/ColorTesting.h"
#include "math/Color.h"
#include "math/ColorConstants.h"
#include "math/ColorPalette.h"
#include "string/Str.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::SameColor;
using XNTest::Chars;

TEST(ColorText, DecimalAndHexTexts) {
  EXPECT_EQ(Chars(ORANGE.asText()), u"255, 128, 0, 255");
  EXPECT_EQ(Chars(ORANGE.asHex()), u"FF8000FF");
  EXPECT_EQ(Chars(Color(0, 10, 171, 1).asText()), u"0, 10, 171, 1");
  EXPECT_EQ(Chars(Color(0, 10, 171, 1).asHex()), u"000AAB01");
}

namespace {
// One parse: the expected return value and the colour left afterwards, which is also defined when
// parsing fails.
struct HexCase {
  const char16_t *text;
  Bool ok;
  Color expected;
};
// Digits fill the channels from the left and missing ones count as zero, so a lone F is the high
// digit of red, 0xF0 = 240.
const HexCase HexTable[] = {
    {u"FF8000FF", true, Color(255, 128, 0, 255)},
    {u"ff8000fe", true, Color(255, 128, 0, 254)},
    {u"FF80", false, Color(255, 128, 0, 0)},
    {u"F", false, Color(240, 0, 0, 0)},
    {u"", false, Color(0, 0, 0, 0)},
    {u"FF80G0FF", false, Color(255, 128, 0, 0)},   // stops at the first non-digit
    {u"FF8000FF00", false, Color(255, 128, 0, 255)},  // too long
};
}  // namespace

TEST(ColorText, FromHexTable) {
  for (size_t i = 0; i < std::size(HexTable); i++) {
    const HexCase &row = HexTable[i];
    // Starting from 9s shows that every channel is overwritten, even by an empty text.
    Color c(9, 9, 9, 9);
    EXPECT_EQ(c.fromHex(Str(row.text)), row.ok) << "row " << i;
    EXPECT_TRUE(SameColor(c, row.expected)) << "row " << i;
  }
}

TEST(ColorText, HexRoundTrip) {
  for (Int v = 0; v < 256; v += 15) {
    Color c(Byte(v), Byte(255 - v), Byte(v ^ 0xA5), Byte(v / 3)), back(0, 0, 0, 0);
    ASSERT_TRUE(back.fromHex(c.asHex()));
    ASSERT_TRUE(SameColor(back, c));
  }
}

TEST(ColorPalette, IndexWrapsToNonNegativeEntries) {
  const Color expected[] = {RED, GREEN, BLUE, YELLOW, CYAN, PURPLE, ORANGE, AZURE, BROWN};
  for (Int i = 0; i < 9; i++) EXPECT_TRUE(SameColor(ColorI(i), expected[i])) << i;
  EXPECT_TRUE(SameColor(ColorI(9), RED));
  // Index -1 wraps to 8, the last entry, brown.
  EXPECT_TRUE(SameColor(ColorI(-1), 128, 64, 0, 255));
  EXPECT_TRUE(SameColor(ColorI(-9), RED));
  EXPECT_TRUE(SameColor(ColorI(2147483647), ColorI(2147483647 % 9)));
  // The remainder -2 plus 9 gives entry 7. The value is written as a subtraction because
  // 2147483648 does not fit an int literal.
  EXPECT_TRUE(SameColor(ColorI(-2147483647 - 1), AZURE));  // -2^31 = -238609294*9 - 2
}
