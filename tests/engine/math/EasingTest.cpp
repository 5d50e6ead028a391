/*
 * Checks easing curves from 0 to 1, falloff weights that drop from 1 to 0, and the mapping between
 * signed steps and scale factors. Shared properties are tested over a table of curves; the
 * remaining tests pin single values, many of them exact in binary and therefore compared without
 * tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/Easing.h"

using namespace XN;

TEST(Easing, CurvesClampAndMeetInTheMiddle) {
  // Plain function pointers suffice: the lambdas capture nothing and fix the second argument of
  // the curves that take two.
  struct Curve {
    const char *name;
    Flt (*f)(Flt);
  } curves[] = {{"SmoothSqr", SmoothSqr},
                {"SmoothCube", SmoothCube},
                {"SmoothCube2", SmoothCube2},
                {"SmoothSextic", SmoothSextic},
                {"SmoothSin", SmoothSin},
                {"SmoothPow 3", [](Flt x) { return SmoothPow(x, 3); }},
                {"SmoothPinch 4", [](Flt x) { return SmoothPinch(x, 4); }}};
  for (const Curve &c : curves) {
    EXPECT_EQ(c.f(-1), 0) << c.name;
    EXPECT_EQ(c.f(2), 1) << c.name;
    EXPECT_FLOAT_EQ(c.f(0), 0) << c.name;
    EXPECT_FLOAT_EQ(c.f(0.5f), 0.5f) << c.name;
    EXPECT_FLOAT_EQ(c.f(1), 1) << c.name;
    // A step of 1/64 is exact in binary, so x does not drift and the last comparison reaches
    // exactly 1.
    for (Flt x = 0; x < 1; x += 1.0f / 64) EXPECT_LE(c.f(x), c.f(x + 1.0f / 64)) << c.name << " at " << x;
  }
}

TEST(Easing, CurveValues) {
  // 2 * 0.25^2 = 0.125, and by symmetry 1 - 2 * 0.25^2 = 0.875 at 0.75.
  EXPECT_EQ(SmoothSqr(0.25f), 0.125f);
  EXPECT_EQ(SmoothSqr(0.75f), 0.875f);
  EXPECT_EQ(SmoothCube2(0.25f), 0.0625f);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125.
  EXPECT_EQ(SmoothCube(0.25f), 0.15625f);
  EXPECT_EQ(SmoothPow(0.25f, 2), 0.125f);
  for (Flt x : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) EXPECT_FLOAT_EQ(SmoothPinch(x, 1), x);
  EXPECT_EQ(Pinch(0.5f, 3), 0.75f);
  EXPECT_EQ(Pinch(0.5f, 1), 0.5f);
  EXPECT_EQ(Pinch(2, 3), 1.2f);  // no clamping
  // The sextic has zero slope at both ends.
  EXPECT_NEAR((SmoothSextic(1e-3f) - SmoothSextic(0)) / 1e-3f, 0, 1e-2f);
  EXPECT_NEAR((SmoothSextic(1) - SmoothSextic(1 - 1e-3f)) / 1e-3f, 0, 1e-2f);
}

TEST(Easing, FalloffWeights) {
  EXPECT_EQ(BlendSqr(1), 0);
  EXPECT_EQ(BlendSqr(0.5f), 0.75f);
  EXPECT_EQ(BlendSqr(-3), 0);
  // Weights depend on the distance from 0, so -0.5 counts like 0.5.
  EXPECT_EQ(BlendSmoothCube(-0.5f), 0.5f);
  EXPECT_EQ(BlendSmoothCube(0), 1);
  EXPECT_EQ(BlendSmoothCube(1), 0);
  EXPECT_EQ(BlendSmoothSextic(0), 1);
  EXPECT_EQ(BlendSmoothSextic(1), 0);
  EXPECT_EQ(BlendSmoothSextic(-2), 0);
  EXPECT_NEAR(BlendSmoothSextic(0.5f), 1 - SmoothSextic(0.5f), 1e-6f);
  EXPECT_NEAR(BlendSmoothCube(0.3f), 1 - SmoothCube(0.3f), 1e-6f);
}

TEST(Easing, ScaleFactors) {
  // Steps up add to 1 and steps down take the reciprocal: 1 becomes 2 and -1 becomes 1/2, so
  // opposite steps cancel as factors. ScaleFactorR undoes this, and a factor of 0 lies infinitely
  // many steps down.
  EXPECT_EQ(ScaleFactor(Vec(0, 1, -1)), Vec(1, 2, 0.5f));
  EXPECT_EQ(ScaleFactorR(Vec(1, 2, 0.5f)), Vec(0, 1, -1));
  EXPECT_EQ(ScaleFactor(Vec2(3, -3)), Vec2(4, 0.25f));
  EXPECT_EQ(ScaleFactorR(Vec4(4, 0.25f, 1, 0.5f)), Vec4(3, -3, 0, -1));
  EXPECT_TRUE(std::isinf(ScaleFactorR(0.0f)) && ScaleFactorR(0.0f) < 0);
}
