#include "graphics/Frustum.h"

#include <gtest/gtest.h>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Shape.h"
#include "graphics/RenderViewport.h"

using namespace XN;

namespace {
const Matrix FrustumTestCamera(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));

// A 90-degree view (tan 1 both ways) from the origin along +z, near 0.5, far 100.
RenderViewport FrustumTestView(Int fov_mode = FOV_XY, Vec2 fov = Vec2(1.5707964f, 1.5707964f)) {
  RenderViewport v;
  v.set(RectI(VecI2(0, 0), VecI2(100, 100)), VecI2(100, 100), 0.5f, 100, fov, fov_mode);
  return v;
}
}  // namespace

TEST(Frustum, BallAndPointCases) {
  FrustumClass f;
  f.setFrom(FrustumTestView(), FrustumTestCamera, 100);
  EXPECT_EQ(f.pointCount, 5);
  EXPECT_EQ(f.edgeCount, 8);
  struct Case {
    Ball ball;
    Bool visible;
  } cases[] = {
      {Ball(0, Vec(0, 0, 100)), true},        // exactly on the far plane
      {Ball(0, Vec(0, 0, 100.01f)), false},   // just beyond it
      {Ball(1, Vec(0, 0, 100.9f)), true},     // beyond but reaching back
      {Ball(1, Vec(0, 0, -0.9f)), true},      // behind the eye within its radius
      {Ball(1, Vec(0, 0, -1.1f)), false},     // behind the eye beyond it
      {Ball(0, Vec(9.9f, 0, 10)), true},      // inside the right edge
      {Ball(0, Vec(10.1f, 0, 10)), false},    // outside it
      {Ball(0.2f, Vec(10.1f, 0, 10)), true},  // outside, reaching in
      {Ball(0, Vec(0, -10.1f, 10)), false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(f(c.ball), c.visible) << c.ball.pos.x << " " << c.ball.pos.y << " " << c.ball.pos.z;
    if (c.ball.r == 0) EXPECT_EQ(f(c.ball.pos), c.visible);
  }
}

TEST(Frustum, TurnedCameraAndBoxes) {
  // The camera at (5, 0, 0) looking along -x.
  Matrix cam(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(5, 0, 0));
  FrustumClass f;
  f.setFrom(FrustumTestView(), cam, 100);
  EXPECT_TRUE(f(Ball(0, Vec(-5, 0, 0))));
  EXPECT_FALSE(f(Ball(0, Vec(6, 0, 0))));

  Box inside(Vec(-6, -1, -1), Vec(-4, 1, 1)), crossing(Vec(-6, -1, 9), Vec(-4, 1, 11)),
      outside(Vec(-6, -1, 12), Vec(-4, 1, 14)), behind(Vec(6, -1, -1), Vec(8, 1, 1));
  Bool full = false;
  EXPECT_TRUE(f(inside, full));
  EXPECT_TRUE(full);
  EXPECT_TRUE(f(crossing, full));
  EXPECT_FALSE(full);
  EXPECT_FALSE(f(outside));
  EXPECT_FALSE(f(behind));

  // The same boxes as oriented boxes under a rotation about their own centre stay consistent.
  Matrix turn(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 0, 0));
  EXPECT_TRUE(f(Box(Vec(-1, -1, -1), Vec(1, 1, 1)), Matrix(turn.x, turn.y, turn.z, Vec(-5, 0, 0))));
  EXPECT_FALSE(f(Box(Vec(-1, -1, -1), Vec(1, 1, 1)), Matrix(turn.x, turn.y, turn.z, Vec(-5, 0, 13))));
  OBox ob;
  ob.box = Box(Vec(-1, -1, -1), Vec(1, 1, 1));
  ob.matrix = Matrix(turn.x, turn.y, turn.z, Vec(-5, 0, 9.5f));
  EXPECT_TRUE(f(ob));
}

TEST(Frustum, CapsulesAndShapes) {
  FrustumClass f;
  f.setFrom(FrustumTestView(), FrustumTestCamera, 100);
  // A long capsule lying across the view in front of the eye: both ends outside different sides.
  Capsule across(0.1f, 100, Vec(0, 0, 10), Vec(1, 0, 0));
  EXPECT_TRUE(f(across));
  Capsule aside(0.1f, 4, Vec(20, 0, 10), Vec(0, 0, 1));
  EXPECT_FALSE(f(aside));

  Shape shapes[3] = {Shape(Vec(0, 0, -5)), Shape(), Shape(Vec(0, 0, 5))};
  EXPECT_FALSE(f(shapes[0]));
  EXPECT_FALSE(f(shapes[1]));  // no shape kind
  EXPECT_TRUE(f(shapes, 3));
  EXPECT_FALSE(f(shapes, 2));
}

TEST(Frustum, OrthographicBoundary) {
  FrustumClass f;
  f.setFrom(FrustumTestView(FOV_ORTHO, Vec2(4, 3)), FrustumTestCamera, 100);
  EXPECT_FALSE(f.perspective);
  EXPECT_EQ(f.pointCount, 8);
  EXPECT_EQ(f.edgeCount, 12);
  EXPECT_TRUE(f(Vec(4, 0, 50)));
  EXPECT_FALSE(f(Vec(4.01f, 0, 50)));
  EXPECT_TRUE(f(Vec(0, -3, 0)));
  EXPECT_FALSE(f(Vec(0, 0, 100.01f)));
  EXPECT_FALSE(f(Box(Vec(4.1f, 0, 1), Vec(5, 1, 2))));
  EXPECT_TRUE(f(Box(Vec(3.9f, 0, 1), Vec(5, 1, 2))));
}

TEST(Frustum, ReflectionPlaneRejectsWhatLiesBelowTheWater) {
  // The camera above water level 0 looking along +z; the reflected view (given the surface with
  // its upward normal) must not draw what is under the surface.
  Plane water{Vec(0, 0, 0), Vec(0, 1, 0)};
  FrustumClass f;
  f.setFrom(FrustumTestView(), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 2, 0)), 100, &water);
  EXPECT_TRUE(f.extraPlane);
  EXPECT_TRUE(f(Ball(0.5f, Vec(0, 1, 10))));
  EXPECT_FALSE(f(Ball(0.5f, Vec(0, -1, 10))));
  EXPECT_FALSE(f(Box(Vec(-1, -3, 9), Vec(1, -1, 11))));
  EXPECT_FALSE(f(Capsule(0.2f, 2, Vec(0, -1, 10), Vec(1, 0, 0))));
  f.setFrom(FrustumTestView(), FrustumTestCamera, 100);
  EXPECT_FALSE(f.extraPlane);
}

TEST(Frustum, ShadowMapRebuildKeepsTheFullAndGrassFrustums) {
  FrustumClass f;
  f.set(FrustumTestView(), FrustumTestCamera, 30, 0);
  EXPECT_EQ(FrustumFull.range, 100);
  EXPECT_EQ(FrustumGrass.range, 30);
  Matrix moved(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(50, 0, 0));
  f.set(FrustumTestView(), moved, 30, 10);
  EXPECT_EQ(f.matrix.pos.x, 50);
  EXPECT_EQ(FrustumFull.matrix.pos.x, 0);
  EXPECT_EQ(FrustumGrass.matrix.pos.x, 0);
}
