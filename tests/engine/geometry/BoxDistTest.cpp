/*
 * Checks distances from boxes to points, other boxes, planes and segments against values worked
 * out by hand. The point and segment tables run on the unit box and again on an oriented copy,
 * with the inputs put through the same matrix; it only turns and shifts, so one expected distance
 * serves both runs. Plane distances are signed, while the others stop at 0. The last test compares
 * segment distances with dense sampling through the point distance.
 */
#include "geometry/BoxDist.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MatrixTesting.h"
#include "math/Random.h"

using namespace XN;

namespace {
const Box DistUnitBox(Vec(0, 0, 0), Vec(1, 1, 1));
// The unit box turned a quarter about y and moved: local p lies at p*matrix.
const OBox TurnedDistBox{DistUnitBox, Matrix(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(5, 1, 2))};

// Moving the two ends is enough, because the matrix maps a straight segment to a straight segment.
Edge EdgeToWorld(const Edge &e, const Matrix &m) { return Edge{{e.p[0] * m, e.p[1] * m}}; }
}  // namespace

TEST(BoxDist, PointDistances) {
  struct Case {
    Vec point;
    Flt dist;
  };
  for (const Case &k : {
           // Each axis adds a gap, 0 where the coordinate lies within the box: (4, -3, 4) has gaps
           // 3, 3 and 3, hence the root of 27.
           Case{Vec(0.5f, 0.5f, 0.5f), 0},
           Case{Vec(1, 0.5f, 0), 0},  // on the boundary
           Case{Vec(4, 0.5f, 0.5f), 3},
           Case{Vec(0.5f, -3, 0.5f), 3},
           Case{Vec(4, 4, 0.5f), std::sqrt(18.0f)},
           Case{Vec(4, -3, 4), std::sqrt(27.0f)},
       }) {
    SCOPED_TRACE(testing::Message() << k.point.x << " " << k.point.y << " " << k.point.z);
    EXPECT_FLOAT_EQ(Dist(k.point, DistUnitBox), k.dist);
    EXPECT_FLOAT_EQ(Dist2(k.point, DistUnitBox), k.dist * k.dist);
    EXPECT_NEAR(Dist(k.point * TurnedDistBox.matrix, TurnedDistBox), k.dist, 1e-5f);
    // Squaring enlarges the error, so the tolerance is wider: near root 27, 1e-5 in the distance
    // becomes about 1e-4 here.
    EXPECT_NEAR(Dist2(k.point * TurnedDistBox.matrix, TurnedDistBox), k.dist * k.dist, 1e-4f);
  }
  EXPECT_EQ(Dist(Vec(4, 0.5f, 0.5f), DistUnitBox), 3);  // beyond one face: no square root
  EXPECT_EQ(Dist(Vec(0.3f, 0.7f, -2.9f), DistUnitBox), 2.9f);
}

TEST(BoxDist, BoxesAndPlanes) {
  EXPECT_EQ(Dist(DistUnitBox, Box(Vec(3, 0, 0), Vec(4, 1, 1))), 2);
  EXPECT_EQ(Dist(DistUnitBox, Box(Vec(1, 0, 0), Vec(2, 1, 1))), 0);  // touching
  EXPECT_EQ(Dist(DistUnitBox, Box(Vec(0.5f, -2, 0.5f), Vec(3, 3, 3))), 0);
  EXPECT_FLOAT_EQ(Dist(DistUnitBox, Box(Vec(2, 2, 0), Vec(3, 3, 1))), std::sqrt(2.0f));

  const Box tall(Vec(-1, -2, -1), Vec(1, 2, 1));
  struct Case {
    Plane plane;
    Flt dist;
  };
  // The centre's distance minus the half sizes weighted by the normal's absolute components: for
  // the slanted plane, 0 - (0.6 * 1 + 0 * 2 + 0.8 * 1) = -1.4.
  for (const Case &k : {
           Case{Plane{Vec(0, 0, 0), Vec(0, 1, 0)}, -2},  // through the centre: minus half the height
           Case{Plane{Vec(0, -5, 0), Vec(0, 1, 0)}, 3},
           Case{Plane{Vec(0, 5, 0), Vec(0, -1, 0)}, 3},
           Case{Plane{Vec(0, 0, 0), Vec(-0.6f, 0, 0.8f)}, -1.4f},
       }) {
    EXPECT_FLOAT_EQ(Dist(tall, k.plane), k.dist);
  }
  // Turned a quarter about z and raised: its local x range becomes the world's heights 9 to 11.
  const OBox turned{tall, Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 10, 0))};
  EXPECT_FLOAT_EQ(Dist(turned, Plane{Vec(0, 0, 0), Vec(0, 1, 0)}), 9);
  EXPECT_FLOAT_EQ(Dist(turned, Plane{Vec(0, 20, 0), Vec(0, -1, 0)}), 9);
  EXPECT_FLOAT_EQ(Dist(turned, Plane{Vec(0, 10, 0), Vec(1, 0, 0)}), -2);
}

TEST(BoxDist, SegmentDistances) {
  struct Case {
    const char *name;
    Edge edge;
    Flt dist;
  };
  // The segment passing a corner comes nearest at (1.5, 1.5, 2), off the corner (1, 1, 1) by 0.5,
  // 0.5 and 1, so the squared distance is 1.5. The one of no length must give the distance of its
  // point.
  for (const Case &k : {
           Case{"piercing", Edge{{Vec(-1, 0.5f, 0.5f), Vec(2, 0.5f, 0.5f)}}, 0},
           Case{"inside", Edge{{Vec(0.2f, 0.2f, 0.2f), Vec(0.8f, 0.7f, 0.6f)}}, 0},
           Case{"parallel at height 1", Edge{{Vec(-1, 2, 0.5f), Vec(2, 2, 0.5f)}}, 1},
           Case{"beside a face", Edge{{Vec(3, 0.2f, 0.5f), Vec(3, 0.8f, 0.5f)}}, 2},
           Case{"passing a corner", Edge{{Vec(3, 0, 2), Vec(0, 3, 2)}}, std::sqrt(1.5f)},
           Case{"ending short of a corner", Edge{{Vec(4, 4, 4), Vec(2, 2, 2)}}, std::sqrt(3.0f)},
           Case{"of no length", Edge{{Vec(4, 4, 0.5f), Vec(4, 4, 0.5f)}}, std::sqrt(18.0f)},
       }) {
    SCOPED_TRACE(k.name);
    EXPECT_NEAR(Dist(k.edge, DistUnitBox), k.dist, 1e-5f);
    EXPECT_NEAR(Dist(EdgeToWorld(k.edge, TurnedDistBox.matrix), TurnedDistBox), k.dist, 1e-5f);
  }
}

TEST(BoxDist, SegmentDistanceMatchesSampledPoints) {
  // Against the nearest of many points along the segment: never above it, and below it by no
  // more than the spacing of the points.
  Random rnd(7, 11);
  const Box box(Vec(-1, -0.5f, 0), Vec(2, 0.5f, 0.25f));
  for (Int i = 0; i < 200; i++) {
    Edge edge{{Vec(Flt(Uniform(rnd, -4, 4)), Flt(Uniform(rnd, -4, 4)), Flt(Uniform(rnd, -4, 4))),
               Vec(Flt(Uniform(rnd, -4, 4)), Flt(Uniform(rnd, -4, 4)), Flt(Uniform(rnd, -4, 4)))}};
    constexpr Int steps = 2000;
    Flt sampled = 1e30f;
    for (Int s = 0; s <= steps; s++) sampled = std::min(sampled, Dist(edge.p[0] + (edge.p[1] - edge.p[0]) * (Flt(s) / steps), box));
    Flt got = Dist(edge, box);
    EXPECT_LE(got, sampled + 1e-4f) << i;
    // The distance to a box changes by no more than the point moves, so the true minimum lies at
    // most one spacing below the best sample; 1e-4 allows for rounding.
    EXPECT_GE(got, sampled - Dist(edge.p[0], edge.p[1]) / steps - 1e-4f) << i;
  }
}
