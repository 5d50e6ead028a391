/*
 * Checks distances and nearest points between points, segments, lines and planes, in 2-D and 3-D,
 * with some of the point cases repeated in double precision. Inputs sit on or beside the axes, or
 * form 3-4-5 triangles, so most results are exact and can be compared with EXPECT_EQ; tolerant
 * checks remain where a square root is irrational. Segments are given by two ends, while lines
 * take a point and a direction. Segment pairs run in both argument orders, since the distance must
 * not depend on which comes first.
 */
#include "geometry/EdgeDist.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace XN;

namespace {
// Differs from the codes the tables expect (1, 2 and 5), so a call that never wrote its code would
// fail the comparison.
constexpr Int NoCode = -7;
}  // namespace

TEST(EdgeDist, PointToSegmentWithNearestFeatureCodes) {
  struct Case {
    Vec2 point;
    Flt dist;
    Int code;
  };
  const Case cases[] = {
      {Vec2(1, 1), 1, 5},      // beside the inside
      {Vec2(3, 0), 1, 2},      // beyond b
      {Vec2(-1, 0), 1, 1},     // before a
      {Vec2(0, 1), 1, 1},      // exactly beside a: the tie goes to a
      {Vec2(2, -3), 3, 2},     // exactly beside b
      {Vec2(0.5f, -2), 2, 5},  // the other side
  };
  const Vec2 a(0, 0), b(2, 0);
  for (const Case &c : cases) {
    Int code = NoCode;
    EXPECT_EQ(DistPointEdge(c.point, a, b, &code), c.dist) << c.point.x << "," << c.point.y;
    EXPECT_EQ(code, c.code) << c.point.x << "," << c.point.y;
    // The 3-D and double forms agree on the same points.
    Int code3 = NoCode, code_d = NoCode;
    // The 2-D y goes into z here, so the segment lies in the xz plane and the expected distances
    // and codes carry over unchanged.
    EXPECT_EQ(DistPointEdge(Vec(c.point.x, 0, c.point.y), Vec(0, 0, 0), Vec(2, 0, 0), &code3), c.dist);
    EXPECT_EQ(DistPointEdge(VecD2(c.point), VecD2(a), VecD2(b), &code_d), c.dist);
    EXPECT_EQ(code3, c.code);
    EXPECT_EQ(code_d, c.code);
  }
  // The code pointer may be left out. The point is 1 away in both y and z, hence the square root
  // of 2.
  EXPECT_NEAR(DistPointEdge(VecD(1, 1, 1), VecD(0, 0, 0), VecD(2, 0, 0)), std::sqrt(2.0), 1e-15);
}

TEST(EdgeDist, ZeroLengthSegmentActsAsItsPoint) {
  Int code = NoCode;
  // The offset is (3, 4), so the distance is 5; with both ends equal, the code names the first.
  EXPECT_EQ(DistPointEdge(Vec2(4, 5), Vec2(1, 1), Vec2(1, 1), &code), 5);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(DistPointEdge(Vec(1, 1, 1), Vec(1, 1, 1), Vec(1, 1, 1), &code), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Dist(Edge2{{Vec2(0, 0), Vec2(0, 0)}}, Edge2{{Vec2(3, 4), Vec2(3, 4)}}), 5);
  EXPECT_EQ(Dist(Edge{{Vec(0, 0, 0), Vec(0, 0, 0)}}, Edge{{Vec(-1, 2, 0), Vec(1, 2, 0)}}), 2);
  EXPECT_EQ(NearestPointOnEdge(Vec2(7, 7), Vec2(1, 2), Vec2(1, 2)), Vec2(1, 2));
}

TEST(EdgeDist, PointToLineAndLineToLine) {
  EXPECT_EQ(DistPointLine(Vec2(1, 5), Vec2(-3, 0), Vec2(1, 0)), 5);
  EXPECT_EQ(DistPointLine(VecD2(1, -5), VecD2(-3, 0), VecD2(1, 0)), 5);
  // The 9 along the line's direction must drop out, leaving the offset (3, 4) and so 5.
  EXPECT_EQ(DistPointLine(Vec(9, 3, 4), Vec(0, 0, 0), Vec(1, 0, 0)), 5);
  EXPECT_EQ(DistPointLine(VecD(-9, 3, 4), VecD(0, 0, 0), VecD(1, 0, 0)), 5);
  // Skew lines: along their common normal; parallel ones: the gap between them.
  EXPECT_EQ(DistLineLine(Vec(5, 0, 0), Vec(1, 0, 0), Vec(0, 7, 3), Vec(0, 1, 0)), 3);
  // Opposite directions still count as parallel, and the 9 along them adds nothing to the gap of 2
  // in y.
  EXPECT_EQ(DistLineLine(Vec(0, 0, 0), Vec(1, 0, 0), Vec(9, 2, 0), Vec(-1, 0, 0)), 2);
}

TEST(EdgeDist, SegmentPairs2D) {
  struct Case {
    const char *what;
    Edge2 a, b;
    Flt dist;
  };
  // In the last row the second segment crosses y = 0 at x = 5, but the first one ends at x = 2, so
  // the answer is 3 and not 0.
  const Case cases[] = {
      {"crossing diagonals", {{Vec2(0, 0), Vec2(2, 2)}}, {{Vec2(0, 2), Vec2(2, 0)}}, 0},
      {"parallel one apart", {{Vec2(0, 0), Vec2(2, 0)}}, {{Vec2(0, 1), Vec2(2, 1)}}, 1},
      {"collinear overlapping", {{Vec2(0, 0), Vec2(2, 0)}}, {{Vec2(1, 0), Vec2(3, 0)}}, 0},
      {"collinear apart", {{Vec2(0, 0), Vec2(1, 0)}}, {{Vec2(3, 0), Vec2(4, 0)}}, 2},
      {"an end on the other", {{Vec2(0, 0), Vec2(2, 0)}}, {{Vec2(1, 0), Vec2(1, 5)}}, 0},
      {"crossing the line beyond the end", {{Vec2(0, 0), Vec2(2, 0)}}, {{Vec2(5, -1), Vec2(5, 1)}}, 3},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Dist(c.a, c.b), c.dist) << c.what;
    EXPECT_EQ(Dist(c.b, c.a), c.dist) << c.what;
  }
}

TEST(EdgeDist, SegmentPairs3D) {
  struct Case {
    const char *what;
    Edge a, b;
    Flt dist;
  };
  // Despite the name this is a segment from x = -1 to 1. The row beyond an end therefore measures
  // from (1, 0, 0) to (5, 0, 2): 16 + 4 = 20 under the root.
  const Edge x_axis{{Vec(-1, 0, 0), Vec(1, 0, 0)}};
  const Case cases[] = {
      {"skew, nearest points inside both", x_axis, {{Vec(0, -1, 2), Vec(0, 1, 2)}}, 2},
      {"skew, nearest point beyond an end", x_axis, {{Vec(5, -1, 2), Vec(5, 1, 2)}}, std::sqrt(20.0f)},
      {"crossing", x_axis, {{Vec(0.5f, -1, 0), Vec(0.5f, 1, 0)}}, 0},
      {"parallel", x_axis, {{Vec(0, 1, 0), Vec(3, 1, 0)}}, 1},
      {"collinear apart", x_axis, {{Vec(3, 0, 0), Vec(4, 0, 0)}}, 2},
  };
  for (const Case &c : cases) {
    EXPECT_FLOAT_EQ(Dist(c.a, c.b), c.dist) << c.what;
    EXPECT_FLOAT_EQ(Dist(c.b, c.a), c.dist) << c.what;
  }
}

TEST(EdgeDist, NearestPoints) {
  EXPECT_EQ(NearestPointOnEdge(Vec2(1, 4), Vec2(0, 0), Vec2(2, 0)), Vec2(1, 0));
  EXPECT_EQ(NearestPointOnEdge(Vec2(-1, 4), Vec2(0, 0), Vec2(2, 0)), Vec2(0, 0));
  EXPECT_EQ(NearestPointOnEdge(Vec(5, 1, 1), Vec(0, 0, 0), Vec(0, 0, 2)), Vec(0, 0, 1));
  // The segment form clamps z = 9 to the end at 2; the line form below keeps the 9.
  EXPECT_EQ(NearestPointOnEdge(Vec(5, 1, 9), Vec(0, 0, 0), Vec(0, 0, 2)), Vec(0, 0, 2));
  EXPECT_EQ(NearestPointOnLine(Vec(5, 1, 9), Vec(0, 0, 0), Vec(0, 0, 1)), Vec(0, 0, 9));

  // The sevens match no expected result, so they show whether the call wrote to out.
  Edge out{{Vec(7, 7, 7), Vec(7, 7, 7)}};
  ASSERT_TRUE(NearestPointsOnLines(Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 5, 3), Vec(0, 1, 0), out));
  EXPECT_EQ(out.p[0], Vec(2, 0, 0));
  EXPECT_EQ(out.p[1], Vec(2, 0, 3));
  // Parallel lines: false and out untouched.
  out = Edge{{Vec(7, 7, 7), Vec(7, 7, 7)}};
  EXPECT_FALSE(NearestPointsOnLines(Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 5, 3), Vec(-1, 0, 0), out));
  EXPECT_EQ(out.p[0], Vec(7, 7, 7));
  EXPECT_EQ(out.p[1], Vec(7, 7, 7));
}

TEST(EdgeDist, SegmentToPlaneIsTheLowerEnd) {
  const Plane floor{Vec(0, 0, 0), Vec(0, 1, 0)};
  // The ends lie at heights -1 and 2. The distance is signed and the lower one wins, so a crossing
  // segment gives -1, not 0.
  EXPECT_EQ(Dist(Edge{{Vec(0, -1, 0), Vec(3, 2, 0)}}, floor), -1);  // crossing gives the negative end
  EXPECT_EQ(Dist(Edge{{Vec(0, 4, 0), Vec(3, 2, 0)}}, floor), 2);
  EXPECT_EQ(Dist(Edge{{Vec(0, 4, 0), Vec(3, 2, 0)}}, Plane{Vec(0, 0, 0), Vec(0, 0, 0)}), 0);  // zero normal
}
