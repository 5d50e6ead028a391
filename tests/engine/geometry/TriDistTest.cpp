/*
 * Checks distances between points, segments and triangles against values worked out by hand. The
 * 3-D cases use one right triangle in the plane z = 0, and points lying in that plane are repeated
 * in 2-D, where distance and feature code must agree with 3-D.
 */
#include "geometry/TriDist.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/TriOps.h"

using namespace XN;

namespace {
const Tri UnitTri = Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));  // normal (0, 0, 1)
}  // namespace

TEST(TriDist, PointWithNearestFeatureCodes) {
  struct Case {
    const char *what;
    Vec point;
    Flt dist;
    Int code;
  };
  // The code names the nearest feature: 1 to 3 a corner, 5 to 7 an edge, 9 the inside. For (0.5,
  // -2, 1) the edge is 2 away in the plane and 1 in height, hence sqrt(4 + 1).
  const Case cases[] = {
      {"above the inside", Vec(0.2f, 0.2f, 3), 3, 9},
      {"below the inside", Vec(0.2f, 0.2f, -2), 2, 9},
      {"beside edge p0-p1", Vec(0.5f, -2, 1), std::sqrt(5.0f), 5},
      {"beside edge p1-p2", Vec(1, 1, 0), std::sqrt(0.5f), 6},
      {"beside edge p2-p0", Vec(-3, 0.5f, 0), 3, 7},
      {"beyond p0", Vec(-1, -1, 0), std::sqrt(2.0f), 1},
      {"beyond p1", Vec(3, -1, 0), std::sqrt(5.0f), 2},
      {"beyond p2 outside both its edges", Vec(-0.5f, 2, 0), std::sqrt(1.25f), 3},
  };
  for (const Case &c : cases) {
    Int code = -7;
    EXPECT_FLOAT_EQ(Dist(c.point, UnitTri, &code), c.dist) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    if (c.point.z == 0) {  // the same in 2-D, both windings
      const Vec2 flat(c.point.x, c.point.y);
      Int code2 = -7;
      EXPECT_FLOAT_EQ(Dist(flat, Tri2(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)), &code2), c.dist) << c.what;
      EXPECT_EQ(code2, c.code) << c.what;
      // This winding swaps p1 and p2, which would change the expected codes, so the distance alone
      // is compared.
      EXPECT_FLOAT_EQ(Dist(flat, Tri2(Vec2(0, 0), Vec2(0, 1), Vec2(1, 0))), c.dist) << c.what;
    }
  }
  Int code = -7;
  EXPECT_EQ(Dist(Vec2(0.25f, 0.25f), Tri2(Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)), &code), 0);
  EXPECT_EQ(code, 9);
}

TEST(TriDist, SegmentsAndTriangles) {
  EXPECT_EQ(Dist(Edge{{Vec(0.2f, 0.2f, -1), Vec(0.2f, 0.2f, 1)}}, UnitTri), 0);  // through the inside
  EXPECT_EQ(Dist(Edge{{Vec(-1, 0.5f, 2), Vec(3, 0.5f, 2)}}, UnitTri), 2);        // parallel above
  EXPECT_EQ(Dist(Edge{{Vec(2, 0, 0), Vec(3, 0, 0)}}, UnitTri), 1);              // in the plane, beyond p1
  EXPECT_FLOAT_EQ(Dist(Edge{{Vec(-1, -1, 5), Vec(-1, -1, -5)}}, UnitTri), std::sqrt(2.0f));  // passing p0
  EXPECT_EQ(Dist(UnitTri, UnitTri + Vec(0, 0, 1)), 1);
  // The nearest point is inside an edge, (3, 0, 0), 2 from p1; comparing corners alone would give
  // sqrt(5).
  EXPECT_EQ(Dist(UnitTri, Tri().set(Vec(3, 0, -1), Vec(3, 0, 1), Vec(3, 1, 0))), 2);
  EXPECT_EQ(Dist(Tri().set(Vec(0.2f, 0.2f, -1), Vec(0.3f, 0.2f, 1), Vec(0.2f, 0.3f, 1)), UnitTri), 0);  // piercing
}
