/*
 * Checks overlap and distance between a capsule and points, balls, segments, capsules, boxes and
 * triangles, then the signed distance to a plane. A shared helper asks both questions of each
 * pair, so a touching pair must both cut and lie at distance 0. The expected values follow from
 * the capsule's inner segment: take the distance to it, subtract the radii, and stop at 0 except
 * for planes.
 */
#include "geometry/CapsuleCuts.h"

#include <gtest/gtest.h>

#include "engine/math/MatrixTesting.h"

using namespace XN;

namespace {
const Capsule TallCapsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0));  // inner segment y -1 to 1
// The height of 4 includes the rounded ends, so the tips are at y - 2 and y + 2.
Capsule StandingAt(Flt y) { return Capsule(1, 4, Vec(0, y, 0), Vec(0, 1, 0)); }

struct CutsCase {
  const char *name;
  Bool cuts;
  Flt dist;
};
// The overlap answer has no tolerance, so the touching rows use coordinates that floats hold
// exactly.
template <typename Shape> void ExpectCutsAndDist(const CutsCase &k, const Shape &shape, const Capsule &capsule) {
  SCOPED_TRACE(k.name);
  EXPECT_EQ(Cuts(shape, capsule), k.cuts);
  EXPECT_NEAR(Dist(shape, capsule), k.dist, 1e-5f);
}
}  // namespace

TEST(CapsuleCuts, PointsBallsAndSegments) {
  ExpectCutsAndDist({"a point 3 beside the axis", false, 2}, Vec(3, 0.5f, 0), TallCapsule);
  ExpectCutsAndDist({"a point on the top tip", true, 0}, Vec(0, 2, 0), TallCapsule);
  ExpectCutsAndDist({"a touching ball", true, 0}, Ball(1, Vec(2, 0, 0)), TallCapsule);
  ExpectCutsAndDist({"a deeper ball", true, 0}, Ball(1, Vec(1, 0.5f, 0)), TallCapsule);
  ExpectCutsAndDist({"a ball 1 away", false, 1}, Ball(1, Vec(3, 0, 0)), TallCapsule);
  // The ball's centre is 3 above the inner segment's end at y 1; taking off both radii leaves 1.
  ExpectCutsAndDist({"a ball above the top", false, 1}, Ball(1, Vec(0, 4, 0)), TallCapsule);
  ExpectCutsAndDist({"a segment across", true, 0}, Edge{{Vec(-3, 0, 0), Vec(3, 0, 0)}}, TallCapsule);
  ExpectCutsAndDist({"a segment touching the side", true, 0}, Edge{{Vec(1, -5, 0), Vec(1, 5, 0)}}, TallCapsule);
  ExpectCutsAndDist({"a parallel segment", false, 1}, Edge{{Vec(2, -5, 0), Vec(2, 5, 0)}}, TallCapsule);
}

TEST(CapsuleCuts, Capsules) {
  ExpectCutsAndDist({"parallel, axes 5 apart", false, 3}, Capsule(1, 4, Vec(5, 0, 0), Vec(0, 1, 0)), TallCapsule);
  ExpectCutsAndDist({"parallel, touching", true, 0}, Capsule(1, 4, Vec(0, 0, 2), Vec(0, 1, 0)), TallCapsule);
  // The axes pass 2 apart, from y 1 to y 3, which equals the two radii together.
  ExpectCutsAndDist({"lying across the top", true, 0}, Capsule(1, 4, Vec(0, 3, 0), Vec(1, 0, 0)), TallCapsule);
  ExpectCutsAndDist({"lying above the top", false, 0.5f}, Capsule(1, 4, Vec(0, 3.5f, 0), Vec(0, 0, 1)), TallCapsule);
}

TEST(CapsuleCuts, BoxesAndTriangles) {
  const Box floor(Vec(-1, -5, -1), Vec(1, 0, 1));  // top face at y 0
  // Turned a quarter about y and moved: local p lies at p*matrix; the capsule goes along.
  const OBox turned{floor, Matrix(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(5, 1, 2))};
  auto turn = [&](const Capsule &c) {
    Capsule t = c;
    t.pos *= turned.matrix;
    // The up vector is a direction and must turn without being shifted; r and h stay as they are
    // because the matrix does not scale.
    t.up *= static_cast<const Matrix3 &>(turned.matrix);
    return t;
  };
  struct Case {
    CutsCase k;
    Flt y;
  };
  for (const Case &c : {
           Case{{"the rounded end in the box", true, 0}, 1.9f},
           Case{{"the end at r", true, 0}, 2},
           Case{{"the end 0.001 beyond r", false, 0.001f}, 2.001f},
           Case{{"well above", false, 3}, 5},
       }) {
    ExpectCutsAndDist(c.k, floor, StandingAt(c.y));
    ExpectCutsAndDist(c.k, turned, turn(StandingAt(c.y)));
  }
  Tri ground;
  ground.set(Vec(-5, -3, -5), Vec(0, -3, 5), Vec(5, -3, -5));
  ExpectCutsAndDist({"above a triangle", false, 1}, ground, TallCapsule);
  // Its lower tip is at -1 - 2 = -3, the triangle's own height.
  ExpectCutsAndDist({"standing on it", true, 0}, ground, StandingAt(-1));
}

TEST(CapsuleCuts, SignedDistanceToAPlane) {
  const Vec origin(0, 0, 0), up(0, 1, 0);
  EXPECT_FLOAT_EQ(Dist(StandingAt(5), origin, up), 3);  // pos.y - h/2
  EXPECT_FLOAT_EQ(Dist(StandingAt(2), origin, up), 0);
  EXPECT_FLOAT_EQ(Dist(StandingAt(1), origin, up), -1);  // the bottom tip below the plane
  // Lying down, the inner segment adds nothing towards the plane, so just r comes off: 5 - 1 = 4.
  EXPECT_FLOAT_EQ(Dist(Capsule(1, 4, Vec(0, 5, 0), Vec(1, 0, 0)), origin, up), 4);  // lying: its side
  // With the plane facing down from y 10, the top tip at 7 is the nearest part.
  EXPECT_FLOAT_EQ(Dist(StandingAt(5), Vec(0, 10, 0), Vec(0, -1, 0)), 3);
}
