/*
 * Checks the helpers that move a value a step at a time towards a limit, a direction or a target,
 * and the soft limit on offsets. The helpers change their argument in place, so the one-step cases
 * go through After, which hands back the changed copy, while the longer cases keep a variable
 * across calls. Limits and targets are compared exactly, because a value that has arrived must
 * rest there and not hover nearby.
 */
#include "math/ValueStepping.h"

#include <gtest/gtest.h>

#include <limits>

#include "math/Constants.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::NaN;

namespace {

// The value after one step of f from start.
template <typename F> Flt After(Flt start, F f) {
  // start is a by-value parameter, so f changes this copy only.
  f(start);
  return start;
}
}  // namespace

TEST(ValueStepping, StepBoolClampsToZeroAndOne) {
  EXPECT_EQ(After(0.95f, [](Flt &v) { StepBool(v, true, 0.1f); }), 1);
  EXPECT_EQ(After(0.05f, [](Flt &v) { StepBool(v, false, 0.1f); }), 0);
  EXPECT_FLOAT_EQ(After(0.5f, [](Flt &v) { StepBool(v, true, 0.25f); }), 0.75f);
  // With two rates the first is for rising and the second for falling: 0.5 + 0.1 here, 0.5 - 0.3
  // on the next line.
  EXPECT_FLOAT_EQ(After(0.5f, [](Flt &v) { StepBool(v, true, 0.1f, 0.3f); }), 0.6f);
  EXPECT_FLOAT_EQ(After(0.5f, [](Flt &v) { StepBool(v, false, 0.1f, 0.3f); }), 0.2f);
  // A Bool in third place selects the overload that can jump: true goes straight to the end, false
  // steps as usual.
  EXPECT_EQ(After(0.3f, [](Flt &v) { StepBool(v, false, true, 0.1f); }), 0);
  EXPECT_EQ(After(0.3f, [](Flt &v) { StepBool(v, true, true, 0.1f); }), 1);
  EXPECT_FLOAT_EQ(After(0.3f, [](Flt &v) { StepBool(v, true, false, 0.1f); }), 0.4f);
  EXPECT_FLOAT_EQ(After(0.3f, [](Flt &v) { StepBool(v, false, false, 0.05f, 0.2f); }), 0.1f);
  EXPECT_EQ(After(0.3f, [](Flt &v) { StepBool(v, true, true, 0.05f, 0.2f); }), 1);
}

TEST(ValueStepping, StepDirNeverOvershootsZero) {
  EXPECT_EQ(After(0.05f, [](Flt &v) { StepDir(v, 0, 0.1f); }), 0);
  EXPECT_EQ(After(-0.05f, [](Flt &v) { StepDir(v, 0, 0.1f); }), 0);
  EXPECT_EQ(After(0.1f, [](Flt &v) { StepDir(v, 0, 0.1f); }), 0);
  EXPECT_EQ(After(0.0f, [](Flt &v) { StepDir(v, 0, 0.1f); }), 0);
  EXPECT_FLOAT_EQ(After(-0.5f, [](Flt &v) { StepDir(v, 0, 0.1f); }), -0.4f);
  EXPECT_FLOAT_EQ(After(0.5f, [](Flt &v) { StepDir(v, 0, 0.3f, 0.2f); }), 0.3f);  // back, not change
  // Many idle steps from either side end on exactly 0 and stay there.
  for (Flt start : {0.93f, -0.77f, 1.0f, -1.0f}) {
    Flt v = start;
    // At 0.07 a step, even a start of 1 needs only 15 steps, so the remaining ones check that 0 is
    // held.
    for (Int i = 0; i < 20; i++) {
      Flt before = v;
      StepDir(v, 0, 0.07f);
      ASSERT_LE(std::fabs(v), std::fabs(before));
      ASSERT_FALSE(v * before < 0) << start;  // never crosses to the other side
    }
    EXPECT_EQ(v, 0) << start;
  }
}

TEST(ValueStepping, StepDirMovesByDirectionAndClamps) {
  EXPECT_EQ(After(0.95f, [](Flt &v) { StepDir(v, 1, 0.1f); }), 1);
  EXPECT_EQ(After(-0.95f, [](Flt &v) { StepDir(v, -1, 0.1f); }), -1);
  // The direction scales the step, 2 * 0.1 = 0.2; it is not reduced to its sign.
  EXPECT_FLOAT_EQ(After(0.0f, [](Flt &v) { StepDir(v, 2, 0.1f); }), 0.2f);
  EXPECT_FLOAT_EQ(After(0.5f, [](Flt &v) { StepDir(v, -1, 0.3f, 0.2f); }), 0.2f);  // change, not back
  EXPECT_EQ(After(0.0f, [](Flt &v) { StepDir(v, 100, 0.1f); }), 1);
}

TEST(ValueStepping, StepToLandsOnTheTarget) {
  Flt v = 1;
  StepTo(v, 5, 3);
  EXPECT_EQ(v, 4);
  StepTo(v, 5, 3);
  EXPECT_EQ(v, 5);
  StepTo(v, 5, 3);
  EXPECT_EQ(v, 5);
  v = 5;
  StepTo(v, -5, 1, 4);  // falls by down
  EXPECT_EQ(v, 1);
  StepTo(v, 10, 2, 100);  // rises by up
  EXPECT_EQ(v, 3);
  StepTo(v, -5, 1, 100);
  EXPECT_EQ(v, -5);
  v = NaN;
  StepTo(v, 1, 1);
  EXPECT_TRUE(std::isnan(v));
  Vec2 p(0, 10);
  // Each component steps on its own: x stops at 1 after less than a full step while y moves the
  // whole 3.
  StepTo(p, Vec2(1, 0), 3);
  EXPECT_EQ(p, Vec2(1, 7));
  Vec q(0, 10, 5);
  StepTo(q, Vec(-1, 20, 5), 4);
  EXPECT_EQ(q, Vec(-1, 14, 5));
}

TEST(ValueStepping, ApproachExp) {
  Flt v = 10;
  // The third argument is the share of the distance left after one unit of time. From 10 towards 2
  // the distance 8 becomes 8 * 0.5 = 4, giving 6, and then 4 * 0.5^2 = 1, giving 3.
  ApproachExp(v, 2, 0.5f, 0);
  EXPECT_EQ(v, 10);
  ApproachExp(v, 2, 0.5f, 1);
  EXPECT_EQ(v, 6);
  ApproachExp(v, 2, 0.5f, 2);
  EXPECT_EQ(v, 3);
  ApproachExp(v, 2, 0, 0.016f);
  EXPECT_EQ(v, 2);
  Vec2 p(4, -4);
  ApproachExp(p, Vec2(0, 0), 0.25f, 0.5f);
  EXPECT_EQ(p, Vec2(2, -2));
  Vec q(1, 2, 3);
  ApproachExp(q, Vec(5, 5, 5), 0, 1);
  EXPECT_EQ(q, Vec(5, 5, 5));
}

TEST(ValueStepping, SoftLimitWritesBackLongOffsets) {
  Flt x = 10;
  // The result is max * sin(x / max), with x first cut to max * pi / 2, where the sine peaks. The
  // cut value is written back, so an offset of 10 does not have to unwind before the result moves
  // again.
  EXPECT_FLOAT_EQ(SoftLimit(x, 1), 1);
  EXPECT_FLOAT_EQ(x, PI_2);
  x = 0.1f;
  EXPECT_FLOAT_EQ(SoftLimit(x, 1), 0.0998334f);
  EXPECT_EQ(x, 0.1f);
  x = -10;
  EXPECT_FLOAT_EQ(SoftLimit(x, 1), -1);
  EXPECT_FLOAT_EQ(x, -PI_2);
  x = 0;
  EXPECT_EQ(SoftLimit(x, 1), 0);
  x = 3;
  EXPECT_FLOAT_EQ(SoftLimit(x, 2), 2 * std::sin(1.5f));  // 3 is below 2*pi/2
  EXPECT_EQ(x, 3);

  Vec2 p(30, 40);
  // Length 50 is cut to 2 * pi / 2 = pi and the result has length 2 along (0.6, 0.8), so the
  // direction survives in both.
  Vec2 r = SoftLimit(p, 2);
  EXPECT_NEAR(r.x, 1.2f, 1e-6f);
  EXPECT_NEAR(r.y, 1.6f, 1e-6f);
  EXPECT_NEAR(p.length(), PI, 1e-5f);
  EXPECT_NEAR(p.x / p.y, 0.75f, 1e-6f);
  Vec q(0, 0.1f, 0);
  EXPECT_NEAR(SoftLimit(q, 1).y, 0.0998334f, 1e-7f);
  EXPECT_EQ(q, Vec(0, 0.1f, 0));
  Vec zero(0, 0, 0);
  // A zero vector has no direction, and dividing by its length would give NaN.
  EXPECT_EQ(SoftLimit(zero, 1), Vec(0, 0, 0));
}

TEST(ValueStepping, SoftLimitWithoutRoomAllowsNoOffset) {
  // NaN counts as no room too, and the stored offset is cleared along with the result.
  for (Flt max : {0.0f, -1.0f, NaN}) {
    Flt x = 5;
    EXPECT_EQ(SoftLimit(x, max), 0);
    EXPECT_EQ(x, 0);
    Vec v(1, 2, 3);
    EXPECT_EQ(SoftLimit(v, max), Vec(0, 0, 0));
    EXPECT_EQ(v, Vec(0, 0, 0));
    Vec2 p(1, 2);
    EXPECT_EQ(SoftLimit(p, max), Vec2(0, 0));
  }
}
