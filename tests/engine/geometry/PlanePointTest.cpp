#include "geometry/PlanePoint.h"

#include <gtest/gtest.h>

#include "engine/math/MatrixTesting.h"

using namespace XN;

TEST(PlanePoint, SignedDistanceOfPositionAndOfPositionPlusNormal) {
  const Plane planes[] = {{Vec(1, 2, 3), Vec(0, 1, 0)}, {Vec(-4, 0, 7), Vec(0.6f, 0, -0.8f)}, {Vec(0, 0, 0), Vec(0, 0, -1)}};
  for (const Plane &p : planes) {
    EXPECT_EQ(Dist(p.pos, p), 0);
    EXPECT_NEAR(Dist(p.pos + p.normal, p), 1, 1e-6);
    EXPECT_NEAR(Dist(p.pos - p.normal * 2, p), -2, 1e-6);  // behind is negative
  }
  EXPECT_EQ(DistPointPlane(VecD2(5, -3), VecD2(0, 1), VecD2(0, -1)), 4);
}

TEST(PlanePoint, ProjectionOntoThePlane) {
  EXPECT_EQ(PointOnPlane(Vec(3, 5, -2), Vec(0, 1, 0), Vec(0, 1, 0)), Vec(3, 1, -2));
  EXPECT_EQ(PointOnPlane(Vec(3, 5, -2), Vec(0, 0, 1)), Vec(3, 5, 0));
  EXPECT_EQ(PointOnPlane(VecD2(4, 4), VecD2(1, 0), VecD2(-1, 0)), VecD2(1, 4));
  // A zero normal leaves the point where it is.
  EXPECT_EQ(PointOnPlane(Vec(3, 5, -2), Vec(1, 1, 1), Vec(0, 0, 0)), Vec(3, 5, -2));
  EXPECT_EQ(PointOnPlane(Vec2(3, 5), Vec2(0, 0)), Vec2(3, 5));
}

TEST(PlanePoint, RayParameterAndPoint) {
  // From (0, 4, 0) along (1, -2, 0) the plane y = 1 is reached at t = 1.5.
  EXPECT_EQ(DistPointPlaneRay(Vec(0, 4, 0), Vec(7, 1, 7), Vec(0, 1, 0), Vec(1, -2, 0)), 1.5f);
  EXPECT_EQ(PointOnPlaneRay(Vec(0, 4, 0), Vec(7, 1, 7), Vec(0, 1, 0), Vec(1, -2, 0)), Vec(1.5f, 1, 0));
  EXPECT_EQ(DistPointPlaneRay(VecD(0, 0, 6), VecD(0, 0, 1), VecD(0, 0, 3)), -2);  // behind the start
  EXPECT_EQ(PointOnPlaneRay(Vec2(2, 2), Vec2(1, 0), Vec2(-1, 0)), Vec2(0, 2));
  // A ray parallel to the plane gives no finite parameter.
  EXPECT_TRUE(IsNanOrInf(DistPointPlaneRay(Vec(0, 4, 0), Vec(0, 1, 0), Vec(1, 0, 0))));
}

TEST(PlanePoint, SegmentCrossingFromEndDistances) {
  EXPECT_EQ(PointOnPlane(Vec(0, -1, 0), Vec(4, 3, 0), -1.0f, 3.0f), Vec(1, 0, 0));
  EXPECT_EQ(PointOnPlane(VecD2(0, 0), VecD2(10, 0), 2.0, -8.0), VecD2(2, 0));
  // The scalar forms interpolate values attached to the ends at the same crossing.
  EXPECT_EQ(PointOnPlane(10.0f, 30.0f, -1.0f, 3.0f), 15);
  EXPECT_EQ(PointOnPlane(0.0, 1.0, 2.0, -8.0), 0.2);
}
