/*
 * Checks that drawing a point from a Shape gives the same point, and uses up the same random
 * numbers, as drawing from the concrete kind. Two generators seeded alike run in step, so an extra
 * draw or a kind visited in another order shows in the points or in the final state.
 */
#include <gtest/gtest.h>

#include "geometry/Shape.h"
#include "math/Random.h"

using namespace XN;

namespace {
// Both words are compared, so generators found equal go on to give the same draws.
Bool SameState(const Random &a, const Random &b) { return a.state[0] == b.state[0] && a.state[1] == b.state[1]; }
}  // namespace

TEST(RandomPointShape, DispatchesToTheKindsSampler) {
  const Capsule capsule(0.5f, 3, Vec(1, 2, 3), Vec(0, 1, 0));
  const Pyramid pyramid(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(1, 2, 3)), 0.5f, 2);
  for (Bool inside : {false, true}) {
    SCOPED_TRACE(inside);
    Random a(11, 12), b(11, 12);
    // Each sampler drawn directly from b and through the shape from a: the same points, and the
    // generators stay in step.
    EXPECT_EQ(a.point(Shape(capsule), inside), b.point(capsule, inside));
    EXPECT_EQ(a.point(Shape(pyramid), inside), b.point(pyramid, inside));
    EXPECT_EQ(a.point(Shape(Box(Vec(0, 0, 0), Vec(1, 2, 3))), inside), b.point(Box(Vec(0, 0, 0), Vec(1, 2, 3)), inside));
    const Edge edge{{Vec(0, 0, 0), Vec(4, 0, 0)}};
    EXPECT_EQ(a.point(Shape(edge), inside), b.point(edge));
    // The 2-D kinds come back through the shape as a Vec with z = 0.
    const Vec2 c = b.point(Circle(2, Vec2(1, 1)), inside);
    EXPECT_EQ(a.point(Shape(Circle(2, Vec2(1, 1))), inside), Vec(c.x, c.y, 0));
    const Vec2 r = b.point(Rect(Vec2(0, 0), Vec2(3, 1)), inside);
    EXPECT_EQ(a.point(Shape(Rect(Vec2(0, 0), Vec2(3, 1))), inside), Vec(r.x, r.y, 0));
    EXPECT_EQ(a.point(Shape(Torus(3, 1, Vec(0, 0, 0), Vec(0, 1, 0))), inside), b.point(Torus(3, 1, Vec(0, 0, 0), Vec(0, 1, 0)), inside));
    EXPECT_TRUE(SameState(a, b));
  }
}

TEST(RandomPointShape, KindsWithoutASamplerDrawNothing) {
  Random a(5, 6);
  const Random before = a;
  EXPECT_EQ(a.point(Shape(Vec(1, 2, 3)), true), Vec(1, 2, 3));  // a point is its own sample
  EXPECT_EQ(a.point(Shape(Plane{Vec(1, 2, 3), Vec(0, 1, 0)}), true), Vec(0, 0, 0));
  EXPECT_EQ(a.point(Shape(), false), Vec(0, 0, 0));
  Shape unknown(Ball(1, Vec(1, 1, 1)));
  // Only the type tag changes, to a value without a sampler; the fallback must return zero and
  // leave the generator untouched.
  unknown.type = SHAPE_TYPE(40);
  EXPECT_EQ(a.point(unknown, true), Vec(0, 0, 0));
  EXPECT_TRUE(SameState(a, before));
}
