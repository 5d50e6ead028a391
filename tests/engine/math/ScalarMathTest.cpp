/*
 * Pins the scalar helpers at the inputs where a plain implementation goes wrong: negative roots,
 * arguments just outside the inverse-trigonometry domain, halves, powers of two and non-finite
 * values. EXPECT_EQ is used where one exact result is required, and the FLOAT_EQ or DOUBLE_EQ
 * forms where a few units of rounding are accepted. One test instead compares floor and ceil with
 * the C library over generated floats, which RandomFlt builds from the shared generator passed to
 * it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "math/Constants.h"
#include "math/Random.h"
#include "math/Rounding.h"
#include "math/ScalarMath.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::FltInf;

namespace {
constexpr Flt FltNaN = std::numeric_limits<Flt>::quiet_NaN();
constexpr Dbl DblNaN = std::numeric_limits<Dbl>::quiet_NaN();

// A float of random sign and mantissa whose magnitude lies between 2^min_exp and 2^max_exp.
Flt RandomFlt(Random &rnd, Int min_exp, Int max_exp) {
  // The low 23 bits over 2^23 give an exact mantissa in [1, 2); bits 0x400000 give 1.5.
  Flt mantissa = 1 + Flt(rnd.next() & 0x7FFFFF) / 8388608.0f;
  Flt x = std::ldexp(mantissa, rnd.range(min_exp, max_exp));
  return (rnd.next() & 1) ? -x : x;
}
}  // namespace

TEST(ScalarMath, ConstantsAreTheNearestValuesOfTheirTypes) {
  EXPECT_EQ(std::bit_cast<UInt>(EPS), 0x3812CCF7u);
  // 5e-7 rounded to Flt and then widened, so it departs from the Dbl 5e-7 at about the ninth
  // digit.
  EXPECT_EQ(EPSD, 4.999999987376214e-7);
  EXPECT_EQ(1 - EPSD, 0.9999995000000013);
  EXPECT_EQ(PI, Flt(PID));
  EXPECT_EQ(PI_2, Flt(PID_2));
  EXPECT_EQ(PI2, 6.2831855f);
  EXPECT_EQ(Flt(1 / PID2), 0.15915494f);
}

TEST(ScalarMath, SquareRootIsZeroAtAndBelowZero) {
  EXPECT_EQ(SqrtS(-4.0f), 0);
  EXPECT_EQ(SqrtS(-1e-30), 0);
  EXPECT_EQ(SqrtS(0), 0);
  EXPECT_EQ(SqrtS(9.0f), 3);
  EXPECT_EQ(SqrtS(9), 3);
  // NaN must come through, although a test such as x > 0 is false for it as well as for negatives.
  EXPECT_TRUE(std::isnan(SqrtS(FltNaN)));
  EXPECT_TRUE(std::isnan(SqrtS(DblNaN)));
}

TEST(ScalarMath, TrigonometryClampsItsEdges) {
  // The float just above 1, as rounding in a dot product can yield; std::acos would return NaN for
  // it.
  EXPECT_EQ(Acos(1.0000001f), 0);
  EXPECT_EQ(Acos(-2.0f), PI);
  EXPECT_EQ(Acos(-2.0), PID);
  EXPECT_EQ(Asin(5.0f), PI_2);
  EXPECT_EQ(Asin(-5.0), -PID_2);
  EXPECT_EQ(Acos(0.5f), std::acos(0.5f));
  EXPECT_TRUE(std::isnan(Acos(FltNaN)));
  EXPECT_EQ(Ctg(0.0f), 0);
  EXPECT_EQ(Ctg(0.0), 0);
  EXPECT_FLOAT_EQ(Ctg(PI / 4), 1);
  Flt s, c;
  SinCos(s, c, 0.75f);
  EXPECT_EQ(s, std::sin(0.75f));
  EXPECT_EQ(c, std::cos(0.75f));
}

TEST(ScalarMath, FloorAndCeilEdgeCases) {
  EXPECT_EQ(Floor(-0.5f), -1);
  EXPECT_EQ(Floor(2.0f), 2);
  EXPECT_EQ(Ceil(-0.5f), 0);
  EXPECT_EQ(Ceil(1.2f), 2);
  EXPECT_EQ(Floor(-0.0f), 0);
  // From 2^23 upwards a Flt has no fraction bits.
  EXPECT_EQ(Floor(8388608.0f), 8388608);   // 2^23 is not rounded again
  EXPECT_EQ(Floor(-8388607.5f), -8388608);
  EXPECT_EQ(Ceil(8388607.5f), 8388608);
  EXPECT_EQ(Floor(-2.5), -3);
  EXPECT_EQ(Ceil(-2.5), -2);
  EXPECT_EQ(FloorL(-1e15 - 0.5), Long(-1e15) - 1);
  EXPECT_EQ(CeilL(1e15 + 0.5), Long(1e15) + 1);
  // The literal is 2^53 + 1, which no Dbl can hold, so it is already 2^53 when FloorL receives it.
  EXPECT_EQ(FloorL(9007199254740993.0), 9007199254740992);  // beyond 2^52: already an integer
}

TEST(ScalarMath, FloorAndCeilMatchTheCLibraryOverRandomFloats) {
  Random rnd(17, 4);
  for (Int i = 0; i < 200000; i++) {
    Flt x = RandomFlt(rnd, -30, 22);  // magnitudes below 2^23
    ASSERT_EQ(Floor(x), Int(std::floor(x))) << x;
    ASSERT_EQ(Ceil(x), Int(std::ceil(x))) << x;
    // 2^23 * 255.875 stays under 2^23 * 256 = 2^31, so the casts to Int are defined.
    Dbl d = Dbl(x) * 255.875;  // below 2^31
    ASSERT_EQ(Floor(d), Int(std::floor(d))) << d;
    ASSERT_EQ(Ceil(d), Int(std::ceil(d))) << d;
    Dbl l = Dbl(x) * 1048576.3;  // beyond the Int range
    ASSERT_EQ(FloorL(l), Long(std::floor(l))) << l;
    ASSERT_EQ(CeilL(l), Long(std::ceil(l))) << l;
  }
}

// Ties tell this apart from rounding half to even, which would turn 2.5 into 2.
TEST(ScalarMath, RoundIntGoesHalfAwayFromZero) {
  EXPECT_EQ(RoundInt(2.5f), 3);
  EXPECT_EQ(RoundInt(-2.5f), -3);
  EXPECT_EQ(RoundInt(2.4f), 2);
  EXPECT_EQ(RoundInt(-2.4f), -2);
  EXPECT_EQ(RoundInt(0.5f), 1);
  EXPECT_EQ(RoundInt(-0.0f), 0);
}

TEST(ScalarMath, FractionAndIntegerPart) {
  // Measured from the floor, not from zero: -0.25 - (-1) = 0.75.
  EXPECT_EQ(Frac(-0.25), 0.75);
  EXPECT_EQ(Frac(3.5), 0.5);
  EXPECT_EQ(TruncD(-2.7), -2);
  EXPECT_EQ(TruncD(2.7), 2);
}

TEST(ScalarMath, CubeRootKeepsTheSign) {
  EXPECT_FLOAT_EQ(Cbrt(-8.0f), -2);
  EXPECT_FLOAT_EQ(Cbrt(8.0f), 2);
  EXPECT_FLOAT_EQ(Cbrt(-27), -3);
  EXPECT_DOUBLE_EQ(Cbrt(-64.0), -4);
  EXPECT_EQ(Cbrt(0.0f), 0);
  // A power of a negative base with a fractional exponent is NaN, so the root is taken of the
  // magnitude and the sign put back.
  EXPECT_EQ(Cbrt(-1.0f), -Pow(1.0f, 0.33333334f));
}

TEST(ScalarMath, Logarithms) {
  EXPECT_FLOAT_EQ(Log(8.0f, 2.0f), 3);
  EXPECT_DOUBLE_EQ(Log(1000.0, 10.0), 3);
  EXPECT_EQ(Log2(1.0f), 0);
  // Pins the product with 1 / ln 2 itself, including its rounding, rather than the ideal 3.
  EXPECT_EQ(Log2(8.0f), Ln(8.0f) * 1.442695f);
  EXPECT_EQ(Log2(8.0), Ln(8.0) * 1.4426950408889634);
}

TEST(ScalarMath, ClassificationByBitPattern) {
  struct Case {
    Flt x;
    Bool inf, nan;
  } cases[] = {{FltNaN, false, true}, {-FltNaN, false, true}, {FltInf, true, false}, {-FltInf, true, false},
               {1e30f, false, false}, {std::numeric_limits<Flt>::max(), false, false}, {0.0f, false, false},
               {std::numeric_limits<Flt>::denorm_min(), false, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(IsInf(c.x), c.inf) << c.x;
    EXPECT_EQ(IsNaN(c.x), c.nan) << c.x;
    EXPECT_EQ(IsNanOrInf(c.x), c.inf || c.nan) << c.x;
    Dbl d = c.x;
    EXPECT_EQ(IsInf(d), c.inf) << d;
    EXPECT_EQ(IsNaN(d), c.nan) << d;
    EXPECT_EQ(IsNanOrInf(d), c.inf || c.nan) << d;
  }
  // Finite as Dbl but infinite once narrowed, so the Dbl overload must not go through Flt.
  EXPECT_FALSE(IsNanOrInf(1e300));
}
