/*
 * Checks a pyramid's corners, bounds, measures, inside test, transforms and drawing against fixed
 * values. The tests share one constant pyramid, whose half base side is scale times h, and copy it
 * before changing a field. With scale 0 the copy shrinks to its axis, which covers the degenerate
 * case. The drawing test reads back what draw emitted through a recorder that must exist before
 * the call, since draw is not handed one.
 */
#include "geometry/Pyramid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/math/MatrixTesting.h"
#include "geometry/Box.h"
#include "math/ColorConstants.h"
#include "math/Matrix.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
// Apex at the origin, the base at z = 1 with corners at x, y = +-1.
const Pyramid UnitPyramid(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 0)), 1, 1);
}  // namespace

TEST(Pyramid, CornersBoundsAndMeasures) {
  Vec c[5];
  UnitPyramid.toCorners(c);
  const Vec expected[5] = {Vec(0, 0, 0), Vec(-1, 1, 1), Vec(1, 1, 1), Vec(1, -1, 1), Vec(-1, -1, 1)};
  for (Int i = 0; i < 5; i++) EXPECT_EQ(c[i], expected[i]) << i;
  Box box;
  box.from(UnitPyramid);
  EXPECT_EQ(box.min, Vec(-1, -1, 0));
  EXPECT_EQ(box.max, Vec(1, 1, 1));
  // Base 2 by 2 and four sides of base 2, slant sqrt(2).
  EXPECT_NEAR(UnitPyramid.area(), 4 + 4 * std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(UnitPyramid.volume(), 4.0f / 3, 1e-6f);
  Pyramid segment = UnitPyramid;
  segment.scale = 0;
  EXPECT_EQ(segment.area(), 0);
  EXPECT_EQ(segment.volume(), 0);
}

TEST(Pyramid, PointsOnTheSurfaceAreInside) {
  Pyramid segment = UnitPyramid;
  segment.scale = 0;
  struct Case {
    const char *name;
    Vec point;
    Bool in_unit, in_segment;
  };
  // At height z a point may lie up to z * scale from the axis on x and on y: at z = 0.5 the limit
  // is 0.5, so 0.5 passes and 0.51 fails. With scale 0 the limit is 0 and only points on the axis
  // remain.
  for (const Case &k : {
           Case{"apex", Vec(0, 0, 0), true, true},
           Case{"base centre", Vec(0, 0, 1), true, true},
           Case{"base corner", Vec(1, -1, 1), true, false},
           Case{"on a face", Vec(0.5f, 0, 0.5f), true, false},
           Case{"beyond the base", Vec(0, 0, 1.001f), false, false},
           Case{"behind the apex", Vec(0, 0, -0.001f), false, false},
           Case{"outside a face", Vec(0.51f, 0, 0.5f), false, false},
           Case{"on the axis", Vec(0, 0, 0.3f), true, true},
       }) {
    EXPECT_EQ(Cuts(k.point, UnitPyramid), k.in_unit) << k.name;
    EXPECT_EQ(Cuts(k.point, segment), k.in_segment) << k.name;
  }
}

TEST(Pyramid, Transforms) {
  // Doubling all axes doubles h and keeps scale, so the base side doubles too.
  const Matrix3 twice(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2));
  Pyramid p = UnitPyramid * twice;
  EXPECT_EQ(p.h, 2);
  EXPECT_EQ(p.scale, 1);
  EXPECT_EQ(p.dir, Vec(0, 0, 1));
  EXPECT_EQ(p.perp, Vec(0, 1, 0));
  // A turn and a move: apex moved, axes turned and still unit.
  const Matrix turn(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(5, 0, 0));
  Pyramid moved = UnitPyramid;
  moved.pos = Vec(1, 0, 0);
  // The shift applies to pos only: (1, 0, 0) turns to (0, 0, -1) and then moves to (5, 0, -1),
  // while dir takes the turn alone.
  p = moved * turn;
  EXPECT_LE(MaxDifference(p.pos, Vec(5, 0, -1)), 1e-6);
  EXPECT_LE(MaxDifference(p.dir, Vec(1, 0, 0)), 1e-6);
  EXPECT_EQ(p.h, 1);
  p = UnitPyramid * 3.0f / 2.0f;
  EXPECT_FLOAT_EQ(p.h, 1.5f);
  EXPECT_EQ(p.scale, 1);
}

TEST(PyramidDraw, FacesAndEdges) {
  RecordingVtxInd filled;
  UnitPyramid.draw(RED, true);
  ASSERT_EQ(filled.tris.size(), 6u);
  // The four sides face outward; the base is the triangles (1, 2, 4) and (4, 2, 3).
  for (size_t i = 0; i < 4; i++) {
    const auto &t = filled.tris[i];
    // For the side y = z the centre is (0, 2/3, 2/3) and an outward normal runs along (0, 1, -1).
    // Its dot product with the offset from the inner point (0, 0, 0.6) is positive; reversed
    // vertices would flip the sign.
    Vec normal = Cross(t[1] - t[0], t[2] - t[1]), centre = (t[0] + t[1] + t[2]) / 3.0f;
    EXPECT_GT(Dot(normal, centre - Vec(0, 0, 0.6f)), 0);
  }
  EXPECT_EQ(filled.tris[4], (std::vector<Vec>{Vec(-1, 1, 1), Vec(1, 1, 1), Vec(-1, -1, 1)}));
  EXPECT_EQ(filled.tris[5], (std::vector<Vec>{Vec(-1, -1, 1), Vec(1, 1, 1), Vec(1, -1, 1)}));
  RecordingVtxInd outline;
  UnitPyramid.draw(RED, false);
  ASSERT_EQ(outline.lines.size(), 8u);
  EXPECT_EQ(outline.lines[0][1], Vec(-1, 1, 1));
  // The last line closes the base loop from corner 4 to corner 1.
  EXPECT_EQ(outline.lines[7][0], Vec(-1, -1, 1));
  EXPECT_EQ(outline.lines[7][1], Vec(-1, 1, 1));
}
