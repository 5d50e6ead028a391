/*
 * Checks the angle helpers in radians: wrapping into one turn, signed and interpolated angles,
 * direction angles, a fast approximation, and angles between vectors. Cases cluster at the seam
 * between pi and -pi, where a plain difference would be off by a full turn. Exact comparisons pin
 * results expected to the bit, while tolerances cover rounding, and a seeded sweep backs up the
 * fixed cases for wrapping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/Angles.h"
#include "math/Constants.h"
#include "math/Random.h"

using namespace XN;

TEST(Angles, WrapAngleIntoHalfOpenRange) {
  EXPECT_FLOAT_EQ(WrapAngle(3 * PI / 2), -PI_2);
  EXPECT_NEAR(WrapAngle(PI2), 0, 1e-6f);
  EXPECT_EQ(WrapAngle(0.0f), 0);
  // The Flt nearest pi lies above pi, so it wraps to the other end, and so does its negative.
  EXPECT_FLOAT_EQ(WrapAngle(PI), -3.1415925f);
  EXPECT_FLOAT_EQ(WrapAngle(-PI), -3.1415925f);
  EXPECT_DOUBLE_EQ(WrapAngle(3 * PID / 2), -PID_2);
  EXPECT_EQ(WrapAngle(PID), PID);  // pi itself stays in (-pi, pi]
  EXPECT_NEAR(WrapAngle(-7 * PID2 + 1), 1, 1e-12);
  Random rnd(3, 9);
  for (Int i = 0; i < 10000; i++) {
    // Multiples of 0.001 up to 1000 in magnitude, so an input lies up to about 159 turns from the
    // range.
    Dbl a = (Int(rnd.below(2000001)) - 1000000) * 0.001;
    Dbl w = WrapAngle(a);
    ASSERT_GT(w, -PID - 1e-12) << a;
    ASSERT_LE(w, PID) << a;
    // Wrapping may remove whole turns and nothing else: a = 7 gives w = 0.717 and turns = 1.
    Dbl turns = (a - w) / PID2;
    ASSERT_NEAR(turns, std::round(turns), 1e-9) << a;
    Flt wf = WrapAngle(Flt(a));
    // The remainder measures the distance to the nearest whole turn, so landing on -pi instead of
    // pi still passes. Near 1000 neighbouring Flt values are about 6e-5 apart, hence the wide
    // tolerance.
    ASSERT_NEAR(std::remainder(Dbl(wf) - Flt(a), PID2), 0, 1e-3) << a;
  }
}

TEST(Angles, SignedAndInterpolatedAngles) {
  EXPECT_FLOAT_EQ(SignedAngle(Vec2(1, 0), Vec2(0, 1)), PI_2);
  EXPECT_FLOAT_EQ(SignedAngle(Vec2(0, 1), Vec2(1, 0)), -PI_2);
  EXPECT_NEAR(SignedAngle(VecD2(-1, 0.001), VecD2(-1, -0.001)), 2 * std::atan(0.001), 1e-12);  // across pi
  EXPECT_NEAR(LerpAngle(3, -3, 0.5f), 3.1416f, 1e-4f);  // across pi, not through 0
  EXPECT_FLOAT_EQ(LerpAngle(1, 2, 0.25f), 1.25f);
  // The difference 6 wraps to -0.2832, so the full step ends at -3.2832, below -pi.
  EXPECT_FLOAT_EQ(LerpAngle(-3, 3, 1), -3 - (PI2 - 6));  // not wrapped again
}

TEST(Angles, DirectionAngles) {
  EXPECT_EQ(Angle(Vec2(0, 1)), PI_2);
  EXPECT_EQ(Angle(Vec2(-1, 0)), PI);
  // The expected value is narrowed to Flt after the double atan2, and the exact comparison would
  // catch a less precise calculation.
  EXPECT_EQ(Angle(Vec2(3, 4)), Flt(std::atan2(4.0, 3.0)));  // computed in double
  EXPECT_EQ(Angle(VecD2(-1, -1)), -3 * PID / 4);
  EXPECT_FLOAT_EQ(Angle(Vec(0, 0, 1), Vec(0, 0, 1), Vec(1, 0, 0)), 0);
  // The second and third arguments act as the x and y axes: the vector lies wholly along the
  // third, a quarter turn from the second.
  EXPECT_FLOAT_EQ(Angle(Vec(1, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)), PI_2);
}

TEST(Angles, ApproximateAngle) {
  EXPECT_EQ(AngleApprox(Vec2(1, 1)), Flt(PID / 4));
  EXPECT_EQ(AngleApprox(Vec2(0, -1)), -PI_2);
  EXPECT_EQ(AngleApprox(Vec2(0, 0)), 0);
  EXPECT_EQ(AngleApprox(Vec2(-1, 0)), PI);
  EXPECT_EQ(AngleApprox(Vec2(-2, -2)), Flt(-3 * PID / 4));
  EXPECT_EQ(AngleApprox(Vec(0, 2, 0), Vec(0, 0, 0), Vec(0, 0, 0)), 0);
  EXPECT_EQ(AngleApprox(Vec(0, 5, 0), Vec(0, 0, 1), Vec(0, 1, 0)), PI_2);
  // The loop leaves out both ends, since -pi and pi are the same direction, (-1, 0), whose answer
  // is PI; as a first sample it would break the rising order.
  Flt previous = -PI;
  for (Int i = 1; i < 3600; i++) {  // monotonic over a turn from -pi, within 0.08 of the true angle
    Dbl a = -PID + i * PID2 / 3600;
    Flt approx = AngleApprox(Vec2(Flt(std::cos(a)), Flt(std::sin(a))));
    ASSERT_GE(approx, previous) << a;
    ASSERT_NEAR(approx, a, 0.08) << a;
    previous = approx;
  }
}

TEST(Angles, AnglesBetweenVectors) {
  EXPECT_FLOAT_EQ(AngleBetween(Vec(1, 0, 0), Vec(0, 0, 0)), PI_2);  // the zero vector stays zero
  // X cross Y points along +Z, against the given normal (0, 0, -1), so the angle turns negative;
  // the next line flips the normal and the sign.
  EXPECT_FLOAT_EQ(AngleBetween(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, -1)), -PI_2);
  EXPECT_FLOAT_EQ(AngleBetween(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)), PI_2);
  EXPECT_EQ(AngleBetween(Vec(1, 0, 0), Vec(3, 0, 0)), 0);
  EXPECT_EQ(AngleBetween(VecD(1, 0, 0), VecD(-3, 0, 0)), PID);
  EXPECT_DOUBLE_EQ(AngleBetween(VecD(1, 1, 0), VecD(0, 1, 0)), PID / 4);
  EXPECT_FLOAT_EQ(CosBetween(Vec2(2, 0), Vec2(1, 1)), std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(CosBetween(Vec(0, 0, 2), Vec(0, 0, -1)), -1);
  EXPECT_FLOAT_EQ(SinBetween(Vec2(1, 0), Vec2(0, 3)), 1);
  EXPECT_FLOAT_EQ(SinBetween(Vec2(0, 3), Vec2(1, 0)), -1);
  EXPECT_FLOAT_EQ(SinBetween(Vec(0, 3, 0), Vec(1, 0, 0)), 1);  // the 3-D form is never negative
  EXPECT_DOUBLE_EQ(SinBetween(VecD(1, 0, 0), VecD(1, 1, 0)), std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(CosBetween(VecD2(0, 1), VecD2(0, -5)), -1);
}
