/*
 * Pins the integer helpers for rounded square roots, powers of two, cyclic wrapping and shifts by
 * signed counts. Most tests walk a table of inputs with expected results, chosen around the points
 * where rounding changes direction or a 32-bit value would overflow. Where a range is swept
 * instead, the expected value is computed independently in the test, through floating point or
 * through guarded shifts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "math/IntMath.h"

using namespace XN;

TEST(IntMath, SqrtIRoundsToNearestOverTheFirstMillion) {
  // Values up to 2^20 fit each argument type, so the four calls see the same number and must
  // agree.
  for (UInt x = 0; x <= (1u << 20); x++) {
    UInt expected = UInt(std::floor(std::sqrt(Dbl(x)) + 0.5));  // no root of an integer ends in exactly .5
    ASSERT_EQ(SqrtI(x), expected) << x;
    ASSERT_EQ(SqrtI(ULong(x)), expected) << x;
    ASSERT_EQ(SqrtI(Int(x)), Int(expected)) << x;
    ASSERT_EQ(SqrtI(Long(x)), expected) << x;
  }
}

TEST(IntMath, SqrtIEdges) {
  // Rounding turns between r*r + r and the next integer: 6 = 2*2 + 2 still gives 2 and 7 gives 3,
  // just as 12 gives 3 and 13 gives 4.
  struct Case {
    UInt x, root;
  } cases[] = {{2, 1}, {3, 2}, {6, 2}, {7, 3}, {8, 3}, {12, 3}, {13, 4}, {4294967295u, 65536}, {4294836225u, 65535}};
  for (const Case &c : cases) EXPECT_EQ(SqrtI(c.x), c.root) << c.x;
  // A negative argument gives 0 in the signed forms.
  EXPECT_EQ(SqrtI(-5), 0);
  EXPECT_EQ(SqrtI(Long(-5)), 0u);
  EXPECT_EQ(SqrtI(0x7FFFFFFF), 46341);
  EXPECT_EQ(SqrtI(Long(0x7FFFFFFFFFFFFFFF)), 3037000500u);
  EXPECT_EQ(SqrtI(ULong(0xFFFFFFFE00000001ull)), 0xFFFFFFFFu);  // (2^32 - 1)^2
  EXPECT_EQ(SqrtI(ULong(0xFFFFFFFF00000000ull)), 0xFFFFFFFFu);  // r*r + r: still rounds down
  // From r*r + r + 1 up the rounded root is 2^32, beyond UInt: it stays at the largest UInt
  // instead of wrapping to 0.
  EXPECT_EQ(SqrtI(ULong(0xFFFFFFFF00000001ull)), 0xFFFFFFFFu);
  EXPECT_EQ(SqrtI(ULong(0xFFFFFFFFFFFFFFFFull)), 0xFFFFFFFFu);
}

TEST(IntMath, SqrtNewtonConvergesFromAPowerOfTwo) {
  EXPECT_EQ(SqrtNewton(0, 5), 0u);
  EXPECT_EQ(SqrtNewton(1, 5), 1u);
  EXPECT_EQ(SqrtNewton(1000000, 0), 512u);  // BitHi 19: the start 2^9, no step taken
  // The quotient is cut to 1953, so one step gives (512 + 1953 + 1) / 2 = 1233; the added 1 rounds
  // the average up.
  EXPECT_EQ(SqrtNewton(1000000, 1), (512u + 1000000 / 512 + 1) / 2);
  for (UInt x : {2u, 99u, 1000000u, 123456789u, 4294967295u}) {
    UInt r = SqrtNewton(x, 50);
    // The result may miss the true root by at most one either way. The products are taken in Dbl
    // because squares near 2^32 would wrap in UInt.
    EXPECT_LE(Dbl(r > 0 ? r - 1 : 0) * (r > 0 ? r - 1 : 0), Dbl(x)) << x;
    EXPECT_GE(Dbl(r + 1) * (r + 1), Dbl(x)) << x;
  }
}

TEST(IntMath, CeilLog2CountsTheBitsNeeded) {
  struct Case {
    UInt x;
    Int bits;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {65536, 16}, {65537, 17}, {0x80000000u, 31}, {0x80000001u, 32}, {0xFFFFFFFFu, 32}};
  // The result is the smallest n with x <= 2^n: 5 lies between 4 and 8 and gives 3. Zero has no
  // logarithm and is defined as 0.
  for (const Case &c : cases) EXPECT_EQ(CeilLog2(c.x), c.bits) << c.x;
}

TEST(IntMath, PowersOfTwo) {
  struct Case {
    UInt x, floor, nearest;
    Bool pow2;
  } cases[] = {
      {0, 0, 0, true},   {1, 1, 1, true},   {2, 2, 2, true},    {3, 2, 2, false},
      {5, 4, 4, false},  {6, 4, 4, false},  // 6 = 1.5 * 4 goes down
      {7, 4, 8, false},  {12, 8, 8, false}, {13, 8, 16, false}, {0x80000000u, 0x80000000u, 0x80000000u, true},
      {0xFFFFFFFFu, 0x80000000u, 0x80000000u, false},  // no higher power fits
  };
  // Zero counts as a power of two here, and both rounding functions map it to itself.
  for (const Case &c : cases) {
    EXPECT_EQ(FloorPow2(c.x), c.floor) << c.x;
    EXPECT_EQ(NearestPow2(c.x), c.nearest) << c.x;
    EXPECT_EQ(IsPow2(c.x), c.pow2) << c.x;
  }
}

TEST(IntMath, WrapIntIsCyclic) {
  // Both bounds belong to the range, so its length is max - min + 1: -7 in -3..2 has length 6 and
  // moves to -1. For INT_MIN..INT_MAX that length is 2^32, which does not fit in 32 bits, and the
  // value must come back unchanged.
  struct Case {
    Int value, min, max, expected;
  } cases[] = {
      {-1, 0, 9, 9},   {10, 0, 9, 0},    {5, 0, 9, 5},   {-10, 0, 9, 0},  {-11, 0, 9, 9}, {23, 0, 9, 3},
      {0, 3, 5, 3},    {-7, -3, 2, -1},  {4, 4, 3, 4},  // an empty range gives min
      {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, 0, 9, 2},  // -2147483648 = -214748365 * 10 + 2
  };
  for (const Case &c : cases) EXPECT_EQ(WrapInt(c.value, c.min, c.max), c.expected) << c.value << " " << c.min << ".." << c.max;
}

TEST(IntMath, ShiftsBySignedCounts) {
  // With both the top and the bottom bit set, a bit lost at either end or a copied sign bit shows
  // up.
  const UInt v = 0x80000001u;
  for (Int count = -33; count <= 33; count++) {
    // A negative count shifts the other way. C++ leaves shifts by 32 or more undefined for a
    // 32-bit value, so the expectation uses a plain 0 there.
    UInt left = count >= 0 && count <= 31 ? v << count : count < 0 && count >= -31 ? v >> -count : 0;
    UInt right = count >= 0 && count <= 31 ? v >> count : count < 0 && count >= -31 ? v << -count : 0;
    EXPECT_EQ(ShiftLeft(v, count), left) << count;
    EXPECT_EQ(ShiftRight(v, count), right) << count;
  }
  EXPECT_EQ(ShiftRight(0x80000000u, 31), 1u);  // logical, not arithmetic
  EXPECT_EQ(ShiftLeft(0x80000000u, -31), 1u);
  EXPECT_EQ(ShiftLeft(1, 32), 0u);
  EXPECT_EQ(ShiftLeft(1, -32), 0u);
}
