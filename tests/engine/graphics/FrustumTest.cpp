#include "graphics/Frustum.h"

#include <gtest/gtest.h>

#include "engine/graphics/RecordingVtxInd.h"

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Shape.h"
#include "base/Variant.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/RenderViewport.h"
#include "graphics/ShadowLight.h"
#include "graphics/VR.h"
#include "graphics/VirtualRealityApi.h"
#include "image/ImageRT.h"
#include "math/ColorConstants.h"
#include "math/Random.h"

using namespace XN;
using XNTest::RecordingVtxInd;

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
    if (c.ball.r == 0) {
      EXPECT_EQ(f(c.ball.pos), c.visible);
    }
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

TEST(Frustum, BoxAndLightViews) {
  // The box of a directional light's cascade, given in the space of a camera at (5, 0, 0)
  // looking along -x.
  Matrix cam(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(5, 0, 0));
  FrustumClass box;
  box.setBox(Box(Vec(-1, -2, 0), Vec(3, 2, 10)), cam);
  EXPECT_FALSE(box.perspective);
  EXPECT_EQ(box.pointCount, 8);
  EXPECT_EQ(box.edgeCount, 12);
  EXPECT_EQ(box.range, 10);
  EXPECT_EQ(box.matrix.pos, Vec(0, 0, 1));  // the box's centre (1, 0, 5) in the world
  struct Case {
    Vec p;
    Bool in;
  } cases[] = {{Vec(0, 0, 1), true},       {Vec(-4.9f, 1.9f, 2.9f), true}, {Vec(-5.1f, 0, 1), false},
               {Vec(5.1f, 0, 1), false},   {Vec(0, 0, 3.1f), false},       {Vec(0, 0, -1.1f), false},
               {Vec(0, 2.1f, 1), false}};
  for (const Case &c : cases) {
    EXPECT_EQ(box(c.p), c.in) << c.p.x << " " << c.p.y << " " << c.p.z;
    // The planes agree with the point test.
    Bool inside_planes = true;
    for (const Plane &pl : box.planes) inside_planes &= Dot(c.p - pl.pos, pl.normal) <= 0;
    EXPECT_EQ(inside_planes, c.in);
  }
  for (Int i = 0; i < 8; i++)  // every corner lies on three planes
    EXPECT_EQ(box(box.points[i]), true) << i;

  // A 90-degree light view from (0, 10, 0) looking down -y, range 20.
  FrustumClass light;
  light.setLight(Matrix(Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, -1, 0), Vec(0, 10, 0)), 1.5707964f, 20);
  EXPECT_TRUE(light.perspective);
  EXPECT_EQ(light.pointCount, 5);
  EXPECT_TRUE(light(Vec(0, 0, 0)));
  EXPECT_TRUE(light(Vec(9.9f, 0, 0)));
  EXPECT_FALSE(light(Vec(10.1f, 0, 0)));
  EXPECT_FALSE(light(Vec(0, -10.1f, 0)));
  EXPECT_FALSE(light(Vec(0, 11, 0)));
}

TEST(Frustum, FrustumsMeet) {
  FrustumClass view;
  view.setFrom(FrustumTestView(), FrustumTestCamera, 100);
  const Matrix ident(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  struct Case {
    Box box;
    Bool meets;
  } cases[] = {
      {Box(Vec(-1, -1, 10), Vec(1, 1, 12)), true},      // wholly inside: its edges lie in the view
      {Box(Vec(-500, -500, -1), Vec(500, 500, 200)), true},  // the view wholly inside it
      {Box(Vec(-100, -1, 50), Vec(100, 1, 51)), true},  // a bar through the view, no corner in it
      {Box(Vec(-1, -1, -20), Vec(1, 1, -10)), false},   // behind the eye
      {Box(Vec(30, -1, 10), Vec(32, 1, 12)), false},    // beside the view
  };
  for (const Case &c : cases) {
    FrustumClass other;
    other.setBox(c.box, ident);
    EXPECT_EQ(view(other), c.meets) << c.box.min.x << " " << c.box.min.z;
    EXPECT_EQ(other(view), c.meets);
  }
  // Two bars crossing like a plus sign: no corner of either lies in the other.
  FrustumClass a, b;
  a.setBox(Box(Vec(-10, -1, -1), Vec(10, 1, 1)), ident);
  b.setBox(Box(Vec(-1, -10, -2), Vec(1, 10, 2)), ident);
  EXPECT_TRUE(a(b));
  b.setBox(Box(Vec(-1, -10, 3), Vec(1, 10, 5)), ident);
  EXPECT_FALSE(a(b));
}

TEST(Frustum, ShadowCasters) {
  FrustumClass f;
  f.setFrom(FrustumTestView(), FrustumTestCamera, 100);
  const Ball above(1, Vec(0, 50, 20)), below(1, Vec(0, -50, 20)), behind(1, Vec(0, 0, -10)), beside(1, Vec(30, 0, 10));
  ShadowLight sun;
  sun.type = LIGHT_DIR;
  sun.dir = Vec(0, -1, 0);  // shining downward
  EXPECT_TRUE(f.castsShadow(above, sun));
  EXPECT_FALSE(f.castsShadow(below, sun));
  EXPECT_TRUE(f.castsShadow(Ball(1, Vec(0, 0, 20)), sun));  // visible itself
  sun.dir = Vec(0, 0, 1);
  EXPECT_TRUE(f.castsShadow(behind, sun));
  sun.dir = Vec(1, 0, 0);
  EXPECT_FALSE(f.castsShadow(beside, sun));
  EXPECT_FALSE(f.castsShadow(Box(Vec(29, -1, 9), Vec(31, 1, 11)), sun));
  EXPECT_FALSE(f.castsShadow(Capsule(1, 4, Vec(30, 0, 10), Vec(0, 1, 0)), sun));
  sun.dir = Vec(-1, 0, 0);
  EXPECT_TRUE(f.castsShadow(beside, sun));
  EXPECT_TRUE(f.castsShadow(Box(Vec(29, -1, 9), Vec(31, 1, 11)), sun));
  const Shape shapes[2] = {Shape(Vec(0, -50, 20)), Shape(Vec(0, 50, 20))};
  sun.dir = Vec(0, -1, 0);
  EXPECT_TRUE(f.castsShadow(shapes, 2, sun));
  EXPECT_FALSE(f.castsShadow(shapes, 1, sun));

  ShadowLight lamp;
  lamp.type = LIGHT_POINT;
  lamp.pos = Vec(0, 20, 10);
  lamp.range = 30;
  const Ball over(1, Vec(0, 12, 10));  // above the top plane, the lamp above it
  EXPECT_TRUE(f.castsShadow(over, lamp));
  lamp.range = 5;  // does not reach the ball (7 away)
  EXPECT_FALSE(f.castsShadow(over, lamp));
  lamp.pos = Vec(0, 0, 10);  // in the view below the ball: its shadow goes up and away
  lamp.range = 100;
  EXPECT_FALSE(f.castsShadow(over, lamp));
  lamp.pos = over.pos;  // inside the shape
  lamp.range = 0.5f;
  EXPECT_TRUE(f.castsShadow(over, lamp));

  // A wall beside a box-shaped view, the lamp beyond it: the wall's point nearest the lamp
  // throws its shadow into the view although the middle of the wall's inner face is farther
  // from the lamp than its range.
  FrustumClass room;
  room.setBox(Box(Vec(-10, -10, 0), Vec(10, 10, 100)), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  ShadowLight near_wall;
  near_wall.type = LIGHT_SQR;
  near_wall.pos = Vec(20, 0, 50);
  near_wall.range = 20;
  const Box wall(Vec(11, 0, 49), Vec(12, 100, 51));
  EXPECT_TRUE(room.castsShadow(wall, near_wall));
  near_wall.range = 9;  // reaches the wall (8 away) but its shadow stops short of x = 10
  EXPECT_FALSE(room.castsShadow(wall, near_wall));
  ShadowLight none;
  EXPECT_TRUE(room.castsShadow(wall, none));
}

TEST(Frustum, CameraOutsideShadow) {
  const Matrix saved = CameraMatrix;
  FrustumClass f;
  ShadowLight lamp;
  lamp.type = LIGHT_CONE;
  const Ball ball(2, Vec(0, 0, 10));  // the lamp at the origin, the ball 10 ahead
  struct Case {
    Vec eye;
    Bool outside;
  } cases[] = {
      {Vec(0, 0, 5), true},    // between the lamp and the ball
      {Vec(0, 0, 20), false},  // right behind the ball
      {Vec(1, 0, 30), false},  // behind it within the shadow's cone
      {Vec(10, 0, 20), true},  // behind it, off to the side
  };
  for (const Case &c : cases) {
    CameraMatrix.pos = c.eye;
    EXPECT_EQ(f.cameraOutsideShadow(ball, lamp), c.outside) << c.eye.x << " " << c.eye.z;
  }
  CameraMatrix.pos = Vec(0, 0, 5);
  EXPECT_FALSE(f.cameraOutsideShadow(Ball(11, Vec(0, 0, 10)), lamp));  // the lamp inside the ball
  lamp.type = LIGHT_DIR;
  EXPECT_FALSE(f.cameraOutsideShadow(ball, lamp));
  CameraMatrix = saved;
}

TEST(Frustum, DrawsItsEdges) {
  FrustumClass f;
  f.setFrom(FrustumTestView(), FrustumTestCamera, 100);
  RecordingVtxInd device;
  f.draw(ORANGE);
  EXPECT_EQ(device.batches, (std::vector<std::string>{"lines 16 255,128,0,255"}));
  ASSERT_EQ(device.lines.size(), 8u);
  for (Int i = 0; i < 8; i++) {
    EXPECT_EQ(device.lines[i][0], f.points[f.edges[i][0]]);
    EXPECT_EQ(device.lines[i][1], f.points[f.edges[i][1]]);
  }
  EXPECT_NEAR(f.points[1].x, -100, 0.01f);  // the first far corner: left, top
  EXPECT_NEAR(f.points[1].y, 100, 0.01f);
}

// Boxes tested under one matrix with the planes brought into its space answer as the box test
// under the matrix, one by one and four at a time (each lane its own box's answer): random
// boxes under turned, scaled and moved matrices, for a perspective view (with and without the
// water plane) and an orthographic one.
TEST(Frustum, BoxesUnderOneMatrixAnswerAsEachBoxUnderIt) {
  Random random(ULong(7), ULong(11));
  const auto value = [&](Flt lo, Flt hi) { return random.range(lo, hi); };
  const Plane water{Vec(0, 0, 0), Vec(0, 1, 0)};
  Int seen = 0, hidden = 0;
  for (Int view = 0; view < 3; view++) {
    FrustumClass f;
    const Matrix camera(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 2, 0));
    if (view == 2) f.setFrom(FrustumTestView(FOV_ORTHO, Vec2(4, 3)), camera, 40);
    else f.setFrom(FrustumTestView(), camera, 40, view ? &water : nullptr);
    for (Int round = 0; round < 20; round++) {
      Matrix m(Vec(value(-1, 1), value(-1, 1), value(-1, 1)), Vec(value(-1, 1), value(-1, 1), value(-1, 1)),
               Vec(value(-1, 1), value(-1, 1), value(-1, 1)), Vec(value(-10, 10), value(-5, 5), value(-5, 45)));
      const FrustumClass::BoxesUnder under(f, m);
      Box boxes[4];
      UInt expected_four = 0;
      for (Int i = 0; i < 52; i++) {
        const Vec a(value(-8, 8), value(-8, 8), value(-8, 8)), size(value(0, 3), value(0, 3), value(0, 3));
        const Box box(a, a + size);
        const Bool expected = f(box, m);
        ASSERT_EQ(under(box), expected) << view << " " << round << " " << i;
        (expected ? seen : hidden)++;
        boxes[i % 4] = box;
        expected_four |= UInt(expected) << (i % 4);
        if (i % 4 < 3) continue;
        const Box *const four[4] = {&boxes[0], &boxes[1], &boxes[2], &boxes[3]};
        ASSERT_EQ(under.four(four), expected_four) << view << " " << round << " " << i;
        expected_four = 0;
      }
    }
  }
  EXPECT_GT(seen, 100);
  EXPECT_GT(hidden, 100);
}

namespace {
// A VR interface with an image to render into, active as set.
struct FrustumVrApi : VirtualRealityApi {
  Bool on = true;
  ImageRT view;
  Bool active() override { return on; }
  ImageRT *image() override { return &view; }
};
}  // namespace

// In the editor an active VR interface widens the culling frustum to hold both eyes: the side
// planes moved out by half the eye distance (0.032) and the tangent 1 widened by the first eye's
// centre offset 0.25 to 1.25, so a point at depth 10 and 12.4 to the side, outside the plain
// view's edge at 10, is inside. The default interface, an inactive one, the tutorial and
// orthographic views keep the plain frustum.
TEST(FrustumVariants, AnActiveVrInterfaceWidensTheViewInTheEditor) {
  FrustumVrApi api;
  const Flt eye_offset_was = ProjMatrixEyeOffset[0];
  ProjMatrixEyeOffset[0] = 0.25f;
  struct Case {
    const char *name;
    VirtualRealityApi *api;
    Bool on;
    Int fov_mode;
    Bool widened;
  };
  const Case cases[] = {
      {"default interface", &DefaultVirtualRealityApi(), true, FOV_XY, false},
      {"active interface", &api, true, FOV_XY, EditorBuild()},
      {"inactive interface", &api, false, FOV_XY, false},
      {"orthographic", &api, true, FOV_ORTHO_Y, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VR.api = c.api;
    api.on = c.on;
    FrustumClass f;
    f.set(FrustumTestView(c.fov_mode, c.fov_mode == FOV_XY ? Vec2(1.5707964f, 1.5707964f) : Vec2(20, 20)), FrustumTestCamera, 50, 0);
    EXPECT_FLOAT_EQ(f.eyeOffset, c.widened ? D.eyeDistance() / 2 : 0);
    if (c.fov_mode != FOV_XY) continue;
    EXPECT_EQ(f(Vec(9.9f, 0, 10)), true);
    EXPECT_EQ(f(Vec(12.4f, 0, 10)), c.widened);
    EXPECT_EQ(f(Vec(-12.4f, 0, 10)), c.widened);
    EXPECT_EQ(f(Vec(13.2f, 0, 10)), false);
    EXPECT_EQ(f(Vec(0, 10.5f, 10)), false);  // the vertical extent stays
    EXPECT_EQ(FrustumGrass(Vec(12.4f, 0, 10)), c.widened);
  }
  VR.api = &DefaultVirtualRealityApi();
  ProjMatrixEyeOffset[0] = eye_offset_was;
}
