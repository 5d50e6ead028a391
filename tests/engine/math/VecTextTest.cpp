/*
 * Pins how vectors turn into text: components joined in order, with the precision argument applied
 * to each of them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "string/Str.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

TEST(VecText, ComponentsJoinedByCommaAndSpace) {
  EXPECT_EQ(Chars(Vec2(1, 2.5f).asText()), u"1.000, 2.500");
  // The largest Int asks for the default precision, the same as no argument: three decimals for
  // float vectors, nine for double ones.
  EXPECT_EQ(Chars(Vec2(1, 2.5f).asText(2147483647)), u"1.000, 2.500");
  EXPECT_EQ(Chars(VecD2(1, 2.5).asText()), u"1.000000000, 2.500000000");
  EXPECT_EQ(Chars(Vec(-1, 0, 0.125f).asText(1)), u"-1.0, 0.0, 0.1");
  EXPECT_EQ(Chars(VecD(0.5, 1, 2).asText(0)), u"1, 1, 2");
  EXPECT_EQ(Chars(Vec4(1.5f, 2, 0.25f, -3).asText(-2)), u"1.5, 2, 0.25, -3");  // negative: trailing zeros dropped
  EXPECT_EQ(Chars(VecD4(1, 2, 3, 4).asText(2)), u"1.00, 2.00, 3.00, 4.00");
  Flt inf = std::numeric_limits<Flt>::infinity();
  EXPECT_EQ(Chars(Vec(inf, -inf, std::numeric_limits<Flt>::quiet_NaN()).asText()), u"Inf, -Inf, NaN");
}
