/*
 * Checks the random generator by fixing its two state words, either with known seeds or by working
 * a step backwards, and comparing what comes out with exact values. Copies of one generator are
 * run through different calls, so equal results and equal end states show which calls share a
 * draw, in what order, or make none. Seeds are fixed except in the randomize() test, so the
 * statistical bounds give the same outcome on every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/Ball.h"
#include "math/Random.h"
#include "math/VecGeometry.h"
#include "platform/UID.h"

using namespace XN;

namespace {
// A generator whose next64() gives out: the step inverted for a fixed, non-zero word 1.
Random GivingNext(ULong out) {
  const ULong y = 0x9E3779B97F4A7C15ull;
  // A step adds y to the new second word, so subtracting y and undoing its xors leaves x' ^ (x' >>
  // 17). Each xor-shift is then inverted by xoring in the multiples of its shift: 17, 34, 51 and
  // 23, 46. The next ones, 68 and 69, would move all 64 bits out.
  ULong z = (out - y) ^ y ^ (y >> 26);                  // x' ^ (x' >> 17)
  ULong xs = z ^ (z >> 17) ^ (z >> 34) ^ (z >> 51);     // x' = x ^ (x << 23)
  ULong x = xs ^ (xs << 23) ^ (xs << 46);
  return Random(x, y);
}

// Comparing with a copy taken before a call tells whether that call consumed a draw.
Bool SameState(const Random &a, const Random &b) { return a.state[0] == b.state[0] && a.state[1] == b.state[1]; }

// The constant curves ignore the draw, so the expected result depends on scaling and clamping
// alone.
Flt CurveOne(Flt) { return 1; }
Flt CurveZero(Flt) { return 0; }
Flt CurveTwo(Flt) { return 2; }
Flt CurveNegative(Flt) { return -1; }
Flt CurveNaN(Flt) { return NAN; }
Flt CurveUser(Flt, Ptr user) { return *static_cast<Flt *>(user); }
}  // namespace

// A state of two zero words would stay zero for good, since a step is made of shifts, xors and a
// sum. From 1, 0 the first step gives 1 ^ (1 << 23) = 8388609, xored with itself >> 17 (64):
// 8388673.
TEST(Random, EveryZeroSeedStartsFromOneZeroAndGivesTheKnownSequence) {
  UID zero;
  zero.zero();
  Random seeds[] = {Random(), Random(ULong(0), ULong(0)), Random(0u, 0u, 0u, 0u), Random(zero)};
  for (Random &r : seeds) {
    EXPECT_EQ(r.state[0], 1u);
    EXPECT_EQ(r.state[1], 0u);
    EXPECT_EQ(r.next(), 8388673u);
    EXPECT_EQ(r.next(), 16777346u);
    EXPECT_EQ(r.next(), 16781377u);
  }
  Random words(1u, 2u, 3u, 4u);
  EXPECT_EQ(words.state[0], 0x0000000200000001ull);
  EXPECT_EQ(words.state[1], 0x0000000400000003ull);
  UID id;
  // Bytes 1 to 16 in order show that the first byte of each half lands in the lowest bits.
  for (Int i = 0; i < 16; i++) id.b[i] = Byte(i + 1);
  Random from_id(id);
  EXPECT_EQ(from_id.state[0], 0x0807060504030201ull);
  EXPECT_EQ(from_id.state[1], 0x100F0E0D0C0B0A09ull);
}

TEST(Random, RandomizeFillsTheStateFromTheSystem) {
  Random a, b;
  a.randomize();
  b.randomize();
  EXPECT_FALSE(SameState(a, b));
  EXPECT_TRUE(GlobalRandom.state[0] || GlobalRandom.state[1]);
}

TEST(Random, RawDrawsShareOneStep) {
  Random a(5, 6), b(5, 6), c(5, 6);
  ULong out = a.next64();
  EXPECT_EQ(b.next(), UInt(out));
  EXPECT_EQ(c.bit(), Bool(out & 1));
  EXPECT_TRUE(SameState(a, b) && SameState(a, c));
}

TEST(Random, IntegerRangesAndWhenTheyDraw) {
  Random r(3, 4), before = r;
  EXPECT_EQ(r.below(0), 0u);
  EXPECT_TRUE(SameState(r, before));
  // One possible value still costs a draw, unlike a count of 0.
  EXPECT_EQ(r.below(1), 0u);
  EXPECT_FALSE(SameState(r, before));

  before = r;
  // The count of values, 2^32, wraps to 0 in 32 bits, which takes the path without a draw.
  EXPECT_EQ(r.range(INT_MIN, INT_MAX), INT_MIN);
  EXPECT_TRUE(SameState(r, before));
  EXPECT_EQ(r.range(5, 5), 5);

  Random expect = r;
  EXPECT_EQ(r.below(10), expect.next() % 10);
  Int seen[7] = {};
  for (Int i = 0; i < 7000; i++) {
    Int v = r.range(-3, 3);
    ASSERT_TRUE(v >= -3 && v <= 3) << v;
    seen[v + 3]++;
  }
  // 7000 draws over 7 values average 1000 each; 800 leaves room for scatter but catches a missed
  // end value.
  for (Int count : seen) EXPECT_GT(count, 800);
}

TEST(Random, FltIncludesBothEnds) {
  struct Case {
    UInt u;
    Flt value;
  } cases[] = {
      {0, 0.0f},
      {4294967295u, 1.0f},
      {4294967167u, 1.0f},                      // the smallest of the 129 that give 1
      {4294967166u, std::nextafter(1.0f, 0.0f)},  // the largest below them
      {2147483648u, 0.5f},
  };
  for (const Case &c : cases) {
    // The high half is filled with a pattern that must not reach the result: flt() depends on the
    // low 32 bits.
    Random r = GivingNext(0xABCD000000000000ull | c.u);
    EXPECT_EQ(r.flt(), c.value) << c.u;
  }
  Int ones = 0;
  // Floats just below 1 are 2^-24 apart, which is 256 steps of a 32-bit draw, so about the upper
  // half of these last 256 draws rounds up to 1.
  for (ULong u = 4294967040u; u <= 4294967295u; u++) ones += GivingNext(u).flt() == 1.0f;
  EXPECT_EQ(ones, 129);

  Random r(7, 7);
  for (Int i = 0; i < 1000; i++) {
    Flt f = r.range(-2.0f, 3.0f);
    ASSERT_TRUE(f >= -2 && f <= 3) << f;
  }
  Random a(7, 7), b(7, 7);
  EXPECT_EQ(a.flt(4), b.flt() * 4);
}

TEST(Random, CurveFormsStayInsideTheirRange) {
  struct Case {
    CurveFunc curve;
    Int expected;
  } cases[] = {{CurveOne, 9}, {CurveZero, 0}, {CurveTwo, 9}, {CurveNegative, 0}, {CurveNaN, 0}};
  Random r(9, 9);
  for (const Case &c : cases) {
    for (Int i = 0; i < 10; i++) {
      // Ten values times a curve value of 1 gives 10, one past the end, so it must clamp to 9; 2
      // gives 20 and clamps too. Negative and NaN curve values must end at the minimum.
      EXPECT_EQ(r.range(0, 9, c.curve), c.expected);
      EXPECT_EQ(r.below(10, c.curve), UInt(c.expected));
    }
  }
  Flt user = 1;
  EXPECT_EQ(r.range(10, 19, CurveUser, &user), 19);
  EXPECT_EQ(r.range(0.0f, 4.0f, CurveUser, &user), 4.0f);
  // The whole 32-bit range: its count wraps to 0, so min and no draw; a count of
  // 2^32 - 1 still gives its last value for a curve value of 1.
  Random before = r;
  EXPECT_EQ(r.range(INT_MIN, INT_MAX, CurveOne), INT_MIN);
  EXPECT_EQ(r.below(0, CurveOne), 0u);
  EXPECT_EQ(r.rangePow(INT_MIN, INT_MAX, 2.0f), INT_MIN);
  EXPECT_TRUE(SameState(r, before));
  EXPECT_EQ(r.below(4294967295u, CurveOne), 4294967294u);
  EXPECT_EQ(r.range(INT_MIN, INT_MAX - 1, CurveOne), INT_MAX - 1);
  // Through the power curve, the integer forms see the same flt() as the float form.
  Random a(11, 12), b(11, 12);
  EXPECT_EQ(a.belowPow(1000, 2), UInt(b.fltPow(2) * 1000));
}

TEST(Random, PowCurveLeansByItsPower) {
  for (Flt x : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    EXPECT_FLOAT_EQ(PowCurve(x, 2), x * x) << x;
    // A power below 1 is the mirror image of its reciprocal: at x = 0.25, power 2 gives 0.0625 and
    // power 0.5 gives 1 - 0.75 * 0.75 = 0.4375.
    EXPECT_FLOAT_EQ(PowCurve(x, 0.5f), 1 - (1 - x) * (1 - x)) << x;
    EXPECT_EQ(PowCurve(x, 1), x) << x;
  }
}

TEST(Random, VectorFormsDrawInTheirOrder) {
  Random a(21, 22), b(21, 22);
  Vec plain = a.vec(), scaled = b.vec(1);
  // The same three draws fill the components in opposite order in the two forms, so swapping one
  // form for the other changes a seeded sequence.
  EXPECT_EQ(scaled.z, plain.x);
  EXPECT_EQ(scaled.y, plain.y);
  EXPECT_EQ(scaled.x, plain.z);
  Random c(21, 22), d(21, 22);
  Vec2 plain2 = c.vec2(), ranged2 = d.vec2(0.0f, 1.0f);
  EXPECT_EQ(ranged2.y, plain2.x);
  EXPECT_EQ(ranged2.x, plain2.y);
  Random e(21, 22);
  Vec ranged = e.vec(-1.0f, 1.0f);
  EXPECT_EQ(ranged.z, -1 + plain.x * 2);
}

TEST(Random, DirectionsStayInTheirCone) {
  Random r(31, 32);
  Vec d(0, 0.6f, 0.8f);
  EXPECT_EQ(r.dir(d, 0), d);
  for (Int i = 0; i < 500; i++) {
    Vec v = r.dir(d, 0.5f);
    ASSERT_NEAR(v.length(), 1, 1e-5f);
    // Rounding can push the dot product of two unit vectors just above 1, where acos gives NaN;
    // hence the min.
    ASSERT_LE(std::acos(std::min(1.0f, Dot(v, d))), 0.5f + 1e-3f);
    Vec w = r.dir(d, 1.0f, 1.2f);
    Flt angle = std::acos(Dot(w, d));
    ASSERT_TRUE(angle > 1.0f - 1e-3f && angle < 1.2f + 1e-3f) << angle;
  }
}

TEST(Random, PointsOnABallZone) {
  Ball ball(2, Vec(1, 2, 3));
  Random r(41, 42);
  // The zone limits are heights along y as fractions of the radius, so 1, 1 leaves the top point:
  // y = 2 + 2 * 1 = 4.
  EXPECT_EQ(r.pointOnBall(ball, 1, 1), Vec(1, 4, 3));
  for (Int i = 0; i < 500; i++) {
    Vec p = r.pointOnBall(ball, -0.5f, 0.25f);
    ASSERT_NEAR(Dist(p, ball.pos), 2, 1e-5f);
    // With radius 2 and centre y 2, the limits -0.5 and 0.25 become y from 1 to 2.5.
    ASSERT_TRUE(p.y >= 2 - 1 - 1e-5f && p.y <= 2 + 0.5f + 1e-5f) << p.y;
  }
}
