/*
 * Checks the conversions between world or object space and the screen against a fixed camera. In
 * perspective a screen coordinate is view / (projScale * depth) + viewCenter; in orthographic mode
 * the depth drops out. The functions take no camera or view argument and read global state, so the
 * fixture sets it before each test and puts plain values back afterwards.
 */
#include "graphics/ScreenProjection.h"

#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "math/Vec.h"
#include "math/Vec2.h"

using namespace XN;

namespace {
// A camera at (1, 2, -5) looking along +z, projection scale (0.5, 0.25), view centre (0.1, -0.2).
class ScreenProjection : public testing::Test {
 protected:
  void SetUp() override {
    D.view.fovMode = FOV_Y;
    D.view.from = 0.5f;
    D.projScale = Vec2(0.5f, 0.25f);
    D.viewCenter = Vec2(0.1f, -0.2f);
    Camera().setPosDir(Vec(1, 2, -5), Vec(0, 0, 1)).set();
  }
  void TearDown() override {
    D.view.fovMode = FOV_Y;
    D.view.from = 0.05f;
    D.projScale = Vec2(1, 1);
    D.viewCenter = Vec2(0, 0);
    ObjMatrix.identity();
    Camera().set();
    CameraMatrix.identity();
    ViewMatrix.identity();
  }
};
void ProjectionNear(const Vec &a, const Vec &b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

TEST_F(ScreenProjection, PerspectiveDividesByDepthAndRejectsTheNearDistance) {
  Vec2 s;
  // x is 1 / (0.5 * 2) + 0.1 = 1.1 and y is 1 / (0.25 * 2) - 0.2 = 1.8.
  EXPECT_TRUE(WorldToScreen(Vec(2, 3, -3), s));  // view (1, 1, 2)
  EXPECT_FLOAT_EQ(s.x, 1 / (0.5f * 2) + 0.1f);
  EXPECT_FLOAT_EQ(s.y, 1 / (0.25f * 2) - 0.2f);
  EXPECT_FALSE(WorldToScreen(Vec(1, 2, -4.5f), s));  // exactly at the near distance
  EXPECT_FALSE(WorldToScreen(Vec(1, 2, -6), s));     // behind
  // Object space goes through ObjMatrix first.
  ObjMatrix.pos = Vec(1, 1, 2);
  // The offset gives (2, 3, -3), the world point used above.
  EXPECT_TRUE(PosToScreen(Vec(1, 2, -5), s));
  EXPECT_FLOAT_EQ(s.x, 1 / (0.5f * 2) + 0.1f);
}

TEST_F(ScreenProjection, OrthographicScalesWithoutDepth) {
  D.view.fovMode = FOV_ORTHO_Y;
  Vec2 s;
  EXPECT_TRUE(WorldToScreen(Vec(2, 3, 5), s));
  EXPECT_FLOAT_EQ(s.x, 1 / 0.5f + 0.1f);
  EXPECT_FLOAT_EQ(s.y, 1 / 0.25f - 0.2f);
  Vec pos, dir;
  ScreenToPosDir(s, pos, dir);
  ProjectionNear(dir, Vec(0, 0, 1));
  // The point returned lies in the camera's plane at z -5, as the screen position carries no
  // depth.
  ProjectionNear(pos, Vec(2, 3, -5));
  ProjectionNear(ScreenToDir(Vec2(7, 7)), Vec(0, 0, 1));
  // 2 * 0.5 and 4 * 0.25; the depth of 100 has no effect.
  ProjectionNear(ScreenToPosDelta(Vec2(2, 4), 100), Vec(1, 1, 0));
}

TEST_F(ScreenProjection, InverseHelpersUndoTheProjection) {
  const Vec points[] = {Vec(2, 3, -3), Vec(-4, 0.5f, 10), Vec(1, 2, 0)};
  for (const Vec &p : points) {
    Vec2 s;
    WorldToScreen(p, s);
    // The depth is measured along the view axis from the camera at z -5, not along the ray to the
    // point.
    Flt z = p.z + 5;
    ProjectionNear(ScreenToPos(s, z), p);
    Vec pos, dir;
    ScreenToPosDir(s, pos, dir);
    ProjectionNear(pos, Vec(1, 2, -5));
    Vec expected = p - pos;
    expected.normalize();
    ProjectionNear(dir, expected);
    ProjectionNear(ScreenToDir(s), expected);
  }
  // A delta leaves out the view centre: 1 * 0.5 * 2 = 1 and 1 * 0.25 * 2 = 0.5.
  ProjectionNear(ScreenToPosDelta(Vec2(1, 1), 2), Vec(1, 0.5f, 0));
  ObjMatrix = Matrix(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(1, 0, 0));
  Vec2 s;
  PosToScreen(Vec(1, 1, 1), s);
  // The object point lands at (3, 2, 2) in the world, so its depth is 2 + 5.
  ProjectionNear(ScreenToPosM(s, 2 + 5), Vec(1, 1, 1));
  // The world delta (1, 0.5, 0) is halved by the scale of 2, and the matrix position does not
  // enter.
  ProjectionNear(ScreenToPosDeltaM(Vec2(1, 1), 2), Vec(0.5f, 0.25f, 0));
}

TEST_F(ScreenProjection, ComparatorsOrderByDepthAndDistance) {
  EXPECT_EQ(CompareDepth(Vec(0, 0, 1), Vec(5, 5, 0)), 1);
  // Equal depth gives 0 however far apart the points are sideways.
  EXPECT_EQ(CompareDepth(Vec(9, 0, 1), Vec(0, 9, 1)), 0);
  EXPECT_EQ(CompareDepth(Vec(0, 0, -1), Vec(0, 0, 0)), -1);
  EXPECT_EQ(CompareDistance(Vec(1, 2, -4), Vec(1, 2, -7)), -1);  // 1 against 4 (squared)
  EXPECT_EQ(CompareDistance(Vec(1, 2, -3), Vec(1, 2, -7)), 0);
  // 7 * 7 = 49 against 4, although the first point has no depth at all.
  EXPECT_EQ(CompareDistance(Vec(1, 9, -5), Vec(1, 2, -7)), 1);
}
