/*
 * Checks the interpolation helpers on scalars and vectors: the four-point curve, the Hermite
 * curve, the tangents that can feed it, and LerpR, which recovers the step from a position. Curve
 * ends and simple weights are compared exactly, while points in between use a tolerance. Several
 * cases run the same numbers through different overloads, so the scalar and vector forms are held
 * to one formula.
 */
#include "math/Interpolation.h"

#include <gtest/gtest.h>

#include "math/Constants.h"

using namespace XN;

TEST(Interpolation, Lerp4WeightsAtHalf) {
  Vec4 w;
  Lerp4Weights(w, 0.5f);
  // At the middle the weights are -1/16, 9/16, 9/16 and -1/16, which add up to 1. All of them are
  // exact in binary, so plain equality is fair.
  EXPECT_EQ(w, Vec4(-0.0625f, 0.5625f, 0.5625f, -0.0625f));
  Lerp4Weights(w, 0);
  EXPECT_EQ(w, Vec4(0, 1, 0, 0));
  Lerp4Weights(w, 1);
  EXPECT_EQ(w, Vec4(0, 0, 1, 0));
}

TEST(Interpolation, Lerp4PassesThroughTheInnerPoints) {
  // The outer points only shape the curve: at steps 0 and 1 their weights are 0, so 10 and -3
  // leave no trace.
  EXPECT_EQ(Lerp4(10.0f, 2.0f, 7.0f, -3.0f, 0), 2);
  EXPECT_EQ(Lerp4(10.0f, 2.0f, 7.0f, -3.0f, 1), 7);
  EXPECT_FLOAT_EQ(Lerp4(0.0f, 1.0f, 2.0f, 3.0f, 0.25f), 1.25f);  // points on a line stay on it
  Vec a(0, 0, 0), b(1, 2, 3), c(3, 2, 1), d(0, 0, 0);
  EXPECT_EQ(Lerp4(a, b, c, d, 0), b);
  EXPECT_EQ(Lerp4(a, b, c, d, 1), c);
  Vec2 m = Lerp4(Vec2(0, 0), Vec2(1, 1), Vec2(2, 1), Vec2(3, 0), 0.5f);
  EXPECT_FLOAT_EQ(m.x, 1.5f);
  EXPECT_FLOAT_EQ(m.y, 1.125f);  // 0.5625*2 - 0.0625*0
  EXPECT_EQ(Lerp4(Vec4(9, 9, 9, 9), Vec4(1, 2, 3, 4), Vec4(0, 0, 0, 0), Vec4(9, 9, 9, 9), 0), Vec4(1, 2, 3, 4));
}

TEST(Interpolation, HermiteEndsAndTangents) {
  // The arguments are the two end values, the step, then the tangents at the start and at the end.
  EXPECT_EQ(Hermite(2.0f, 5.0f, 0, 1.0f, -1.0f), 2);
  EXPECT_FLOAT_EQ(Hermite(2.0f, 5.0f, 1, 1.0f, -1.0f), 5);
  // With tangents equal to the chord the curve is the straight line.
  EXPECT_FLOAT_EQ(Hermite(2.0f, 5.0f, 0.25f, 3.0f, 3.0f), 2.75f);
  EXPECT_EQ(Hermite(Vec(1, 2, 3), Vec(4, 5, 6), 0, Vec(1, 0, 0), Vec(0, 1, 0)), Vec(1, 2, 3));
  EXPECT_EQ(Hermite(Vec(1, 2, 3), Vec(4, 5, 6), 1, Vec(1, 0, 0), Vec(0, 1, 0)), Vec(4, 5, 6));
  Vec2 h = Hermite(Vec2(0, 0), Vec2(2, 4), 0.5f, Vec2(2, 4), Vec2(2, 4));
  EXPECT_FLOAT_EQ(h.x, 1);
  EXPECT_FLOAT_EQ(h.y, 2);
  // The two forms agree.
  for (Flt s = 0; s <= 1; s += 0.125f) {
    // The step grows by 1/8, which is exact in binary, so the loop also reaches s = 1 itself.
    Vec4 v = Hermite(Vec4(1, 1, 1, 1), Vec4(-2, -2, -2, -2), s, Vec4(3, 3, 3, 3), Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(v.x, Hermite(1.0f, -2.0f, s, 3.0f, 0.5f), 1e-5f) << s;
  }
}

TEST(Interpolation, Tangents) {
  // A tangent is half the distance between the neighbours: (5 - 1) / 2 = 2.
  EXPECT_EQ(Tangent(1.0f, 5.0f), 2);
  EXPECT_EQ(Tangent(1.0f, 100.0f, 5.0f), 2);  // the middle point does not count
  EXPECT_EQ(Tangent(Vec2(0, 0), Vec2(2, 4)), Vec2(1, 2));
  EXPECT_EQ(Tangent(Vec(0, 0, 0), Vec(2, 4, 6)), Vec(1, 2, 3));
  EXPECT_EQ(Tangent(Vec4(0, 0, 0, 0), Vec4(9, 9, 9, 9), Vec4(2, 4, 6, 8)), Vec4(1, 2, 3, 4));
}

TEST(Interpolation, WeightedTangentGrowsWithTheCornerAngle) {
  // A straight line: 0.81753802*(next - prev).
  Vec2 straight = TangentWeighted(Vec2(-1, 0), Vec2(0, 0), Vec2(1, 0));
  EXPECT_NEAR(straight.length(), 2 * 0.81753802f, 1e-5f);
  EXPECT_NEAR(straight.y, 0, 1e-6f);
  Vec line = TangentWeighted(Vec(0, 0, -1), Vec(0, 0, 0), Vec(0, 0, 1));
  EXPECT_NEAR(line.z, 1.635076f, 1e-5f);
  // A right angle: u = 1/2.
  Vec2 corner = TangentWeighted(Vec2(-1, 0), Vec2(0, 1));
  // The factor 0.5 + 0.31753802*u*u fits all three cases: u = 1 gives 0.81753802, u = 1/2 about
  // 0.5794, u = 0 gives 0.5. The two-argument form takes both neighbours relative to the middle
  // point, and here they differ by 1 in x, so the result is the factor itself.
  EXPECT_NEAR(corner.x, 0.5f + 0.31753802f * 0.25f, 1e-6f);
  Vec corner3 = TangentWeighted(Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0));
  EXPECT_NEAR(corner3.y, 0.5f + 0.31753802f * 0.25f, 1e-6f);
  // A sharp reversal: 0.5*(next - prev).
  Vec2 back = TangentWeighted(Vec2(1, 0), Vec2(2, 0.0001f));
  EXPECT_NEAR(back.x, 0.5f, 1e-4f);
}

TEST(Interpolation, LerpRUsesTheLongestAxis) {
  // The segment is longest along x, so only x counts: 1 / 4 = 0.25, and the 7 in y is ignored.
  EXPECT_FLOAT_EQ(LerpR(Vec2(0, 0), Vec2(4, 1), Vec2(1, 7)), 0.25f);
  EXPECT_FLOAT_EQ(LerpR(Vec2(0, 0), Vec2(2, -2), Vec2(1, 100)), 0.5f);   // equal lengths: x decides
  EXPECT_FLOAT_EQ(LerpR(Vec(1, 1, 1), Vec(1, 1, -3), Vec(9, 9, 0)), 0.25f);
  // The step is not clamped: (3 - 0) / 2 = 1.5 lies past the end, and the last case below goes to
  // -1 before the start.
  EXPECT_FLOAT_EQ(LerpR(Vec4(0, 0, 0, 0), Vec4(1, 1, 1, 2), Vec4(5, 5, 5, 3)), 1.5f);
  EXPECT_DOUBLE_EQ(LerpR(VecD2(0, 10), VecD2(0, 20), VecD2(0, 15)), 0.5);
  EXPECT_DOUBLE_EQ(LerpR(VecD(0, 0, 0), VecD(0, -8, 4), VecD(0, -2, 0)), 0.25);
  EXPECT_DOUBLE_EQ(LerpR(VecD4(0, 0, 0, 0), VecD4(0, 0, -1, 0), VecD4(0, 0, 1, 0)), -1);
}

TEST(Interpolation, LerpRWithoutLengthIsZero) {
  // Start and end coincide, so a plain division would be 0 / 0 here; the result has to be 0
  // instead of NaN.
  EXPECT_EQ(LerpR(Vec(1, 2, 3), Vec(1, 2, 3), Vec(5, 5, 5)), 0);
  EXPECT_EQ(LerpR(VecD2(0, 0), VecD2(0, 0), VecD2(0, 0)), 0);
}
