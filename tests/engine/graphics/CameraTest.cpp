/*
 * Checks how Camera turns angles, look-at points, directions and matrices into one consistent
 * state, how that state is saved and loaded, and how it reaches the renderer's globals. The
 * setters only change the object; set() copies it to ActiveCamera and derives the camera, view and
 * eye matrices and the frustum from it. Velocities come from the difference between matrix and
 * matrixPrev, so code that makes the camera jump has to bring both into line. Tests that touch the
 * global mouse, time, display or active camera use the CameraState fixture, which puts them back.
 */
#include "graphics/Camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "services/Time.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "input/Mouse.h"
#include "math/Vec.h"

using namespace XN;

namespace {
void CameraNear(const Vec &a, const Vec &b, Flt eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
void CameraMatrixNear(const Matrix &a, const Matrix &b) {
  CameraNear(a.x, b.x);
  CameraNear(a.y, b.y);
  CameraNear(a.z, b.z);
  CameraNear(a.pos, b.pos);
}
// Copies the whole object, so a comparison covers every field, including matrixPrev and the
// velocities, and is exact to the bit.
std::vector<Byte> CameraBytes(const Camera &c) {
  std::vector<Byte> b(sizeof(Camera));
  std::memcpy(b.data(), &c, sizeof(Camera));
  return b;
}
// A camera with every stored field distinct.
Camera CameraSample() {
  Camera c;
  c.setSpherical(Vec(1, 2, 3), 0.5f, -0.25f, 0.125f, 4);
  c.vel = Vec(7, 8, 9);
  c.angVel = Vec(-1, -2, -3);
  return c;
}

// Restores the globals these tests change, so that a later test does not inherit a wheel step, a
// display scale or an active camera.
class CameraState : public testing::Test {
 protected:
  void TearDown() override {
    Mouse.wheel = 0;
    Mouse.delta = Vec2(0, 0);
    Time.delta = 0;
    D.projScale = Vec2(1, 1);
    D.scale(1);
    Camera().set();
    // These resets must follow set(), which writes both matrices itself: the default camera sits
    // at z = -1, so they would not be left as identity.
    CameraMatrix.identity();
    ViewMatrix.identity();
  }
};
}  // namespace

TEST(Camera, DefaultsLookAlongZFromOneUnitBack) {
  Camera c;
  EXPECT_EQ(c.dist, 1);
  EXPECT_EQ(c.matrix.pos, Vec(0, 0, -1));
  EXPECT_EQ(c.matrix.z, Vec(0, 0, 1));
  CameraMatrixNear(Camera(c).setSpherical().matrix, c.matrix);  // the spherical form of the defaults
}

TEST(Camera, PlacementsAgreeOnAnglesAndAxes) {
  // A look-at pair gives the angles that setAngle turns back into the same axes.
  Camera a;
  // The offset is (3, 4, 12), whose length is 13. The roll of 0.3 turns x and y about the view
  // direction but leaves z alone.
  a.setFromAt(Vec(1, 1, 1), Vec(4, 5, 1 + 12), 0.3f);
  EXPECT_FLOAT_EQ(a.dist, 13);
  Camera b;
  b.setAngle(Vec(1, 1, 1), a.yaw, a.pitch, 0.3f);
  CameraMatrixNear(a.matrix, b.matrix);
  // setAngle has no target to work from, so it places at one unit ahead of the eye.
  CameraNear(b.at, Vec(1, 1, 1) + b.matrix.z);
  Vec dir(3, 4, 12);
  dir.normalize();
  CameraNear(a.matrix.z, dir);
  EXPECT_NEAR(Dot(a.matrix.x, a.matrix.y), 0, 1e-6f);
  // Spherical: the eye orbits at at distance dist.
  Camera s;
  s.setSpherical(Vec(1, 2, 3), a.yaw, a.pitch, 0, 5);
  CameraNear(s.matrix.pos, Vec(1, 2, 3) - dir * 5);
  // Straight up has no defined yaw: the identity axes.
  Camera up;
  up.setFromAt(Vec(0, 0, 0), Vec(0, 3, 0));
  EXPECT_EQ(up.matrix.z, Vec(0, 0, 1));
  // Position and direction: up made perpendicular, a parallel up replaced, a zero dir is +z.
  Camera p;
  // The up vector (0, 1, 1) loses its part along +z and becomes (0, 1, 0). The length of the
  // direction becomes dist, so at lies at its end.
  p.setPosDir(Vec(0, 0, 0), Vec(0, 0, 2), Vec(0, 1, 1));
  EXPECT_FLOAT_EQ(p.dist, 2);
  CameraNear(p.matrix.y, Vec(0, 1, 0));
  CameraNear(p.at, Vec(0, 0, 2));
  // Unlike setFromAt above, setPosDir keeps a vertical direction: pitch becomes half pi and only
  // the up vector is replaced.
  p.setPosDir(Vec(0, 0, 0), Vec(0, 3, 0), Vec(0, 1, 0));
  EXPECT_NEAR(Dot(p.matrix.y, p.matrix.z), 0, 1e-6f);
  EXPECT_NEAR(p.pitch, 1.5707964f, 1e-5f);
  p.setPosDir(Vec(0, 0, 0), Vec(0, 0, 0));
  EXPECT_EQ(p.matrix.z, Vec(0, 0, 1));
  EXPECT_EQ(p.dist, 1);
  Camera m;
  m.setMatrix(a.matrix);
  EXPECT_NEAR(m.yaw, a.yaw, 1e-5f);
  EXPECT_NEAR(m.pitch, a.pitch, 1e-5f);
  CameraNear(m.at, a.matrix.pos + a.matrix.z);
}

TEST(Camera, BlockIsVersionZeroAndTwentyFiveFloats) {
  Camera c = CameraSample();
  File f;
  f.writeMem();
  ASSERT_TRUE(c.save(f));
  // One version byte plus 25 floats of 4 bytes makes 101. matrixPrev is not part of the block.
  ASSERT_EQ(f.size(), 101);
  std::vector<Byte> expected(101, 0);
  const Flt fields[25] = {c.yaw, c.pitch, c.roll, c.dist, c.at.x, c.at.y, c.at.z,
                          c.matrix.x.x, c.matrix.x.y, c.matrix.x.z, c.matrix.y.x, c.matrix.y.y, c.matrix.y.z,
                          c.matrix.z.x, c.matrix.z.y, c.matrix.z.z, c.matrix.pos.x, c.matrix.pos.y, c.matrix.pos.z,
                          7, 8, 9, -1, -2, -3};
  std::memcpy(expected.data() + 1, fields, 100);
  EXPECT_EQ(std::vector<Byte>(f.memData(), f.memData() + 101), expected);

  Camera loaded;
  // A stale matrixPrev must not survive loading. It has to equal the loaded matrix, or the next
  // velocity update would count the load as a movement.
  loaded.matrixPrev.pos = Vec(50, 50, 50);
  File r(f.memData(), 101);
  ASSERT_TRUE(loaded.load(r));
  Camera want = c;
  want.matrixPrev = c.matrix;
  EXPECT_EQ(CameraBytes(loaded), CameraBytes(want));
}

// Loading is all or nothing: a block that ends inside the last float must not leave the earlier
// fields assigned. The size 97 is the version byte plus 24 floats.
TEST(Camera, OtherVersionsAndShortBlocksLeaveTheCameraAlone) {
  File f;
  f.writeMem();
  CameraSample().save(f);
  std::vector<Byte> block(f.memData(), f.memData() + 101);
  const Camera before;
  struct Case {
    const char *name;
    Byte first;
    Int size;
  } cases[] = {{"version 1", 1, 101}, {"empty", 0, 0}, {"version only", 0, 1}, {"one float short", 0, 97}, {"one byte short", 0, 100}};
  for (const Case &c : cases) {
    block[0] = c.first;
    File r(block.data(), c.size);
    Camera cam;
    EXPECT_FALSE(cam.load(r)) << c.name;
    EXPECT_EQ(CameraBytes(cam), CameraBytes(before)) << c.name;
  }
}

TEST_F(CameraState, SetPublishesTheMatrices) {
  Camera c;
  c.setFromAt(Vec(1, 2, 3), Vec(5, 2, 3));
  c.angVel = Vec(0, 2, 0);
  // The eye distance must be set before set(), which places each eye half of it, 0.25, to the
  // side. TearDown does not reset it, so it is changed back right after; the eye matrices checked
  // below keep the offset they got in set().
  D.eyeDistance(0.5f);
  c.set();
  D.eyeDistance(0.064f);
  EXPECT_EQ(CameraBytes(ActiveCamera), CameraBytes(c));
  CameraMatrixNear(CameraMatrix, c.matrix);
  CameraMatrixNear(CenterCameraMatrix, c.matrix);
  CameraNear(Vec(1, 2, 3) * ViewMatrix, Vec(0, 0, 0));
  // The look-at point is 4 units from the eye, so in view space it lies at z = 4.
  CameraNear(Vec(5, 2, 3) * ViewMatrix, Vec(0, 0, 4));
  CameraNear(EyeMatrix[0].pos, Vec(1, 2, 3) - c.matrix.x * 0.25f);
  CameraNear(EyeMatrix[1].pos, Vec(1, 2, 3) + c.matrix.x * 0.25f);
  // The frustum follows the camera: a point ahead along +x is inside, one behind is not.
  EXPECT_TRUE(Frustum(Vec(10, 2, 3)));
  EXPECT_FALSE(Frustum(Vec(-10, 2, 3)));
}

TEST_F(CameraState, ZoomByTheWheelIsClamped) {
  struct Case {
    // One wheel step divides or multiplies dist by 1.3, and the result is then clamped to 1 to 20:
    // 1.1 / 1.3 is about 0.85 and becomes 1, while 19 * 1.3 = 24.7 becomes 20.
    Flt wheel, dist, expected;
  } cases[] = {{1, 10, 10 / 1.3f}, {-1, 10, 13}, {1, 1.1f, 1}, {-1, 19, 20}, {0, 5, 5}};
  for (const Case &c : cases) {
    Camera cam;
    cam.dist = c.dist;
    Mouse.wheel = c.wheel;
    cam.transformByMouse(1, 20, Camera::MOUSE_ZOOM | Camera::MOUSE_KEEP_VELOCITIES | Camera::MOUSE_KEEP_ACTIVE);
    EXPECT_FLOAT_EQ(cam.dist, c.expected) << c.wheel << " " << c.dist;
  }
}

TEST_F(CameraState, MouseTurnsPansAndMoves) {
  Mouse.delta = Vec2(0.25f, 0.5f);
  Camera cam;
  cam.transformByMouse(0.01f, 50, Camera::MOUSE_ROTATE | Camera::MOUSE_KEEP_VELOCITIES | Camera::MOUSE_KEEP_ACTIVE);
  EXPECT_FLOAT_EQ(cam.yaw, -0.25f);
  EXPECT_FLOAT_EQ(cam.pitch, 0.5f);
  CameraNear(cam.matrix.pos, cam.at - cam.matrix.z);  // rebuilt spherically

  // Pan: along the active camera's axes, scaled by 1 / scale, the active dist and projScale.
  Camera active;
  // The active camera's dist of 4 differs from the panned camera's own 1, so using the wrong one
  // would show. The expected shift works out to (-0.25, -1, 0).
  active.setSpherical(Vec(0, 0, 0), 0, 0, 0, 4).set();
  D.scale(2);
  D.projScale = Vec2(0.5f, 1);
  Camera pan;
  pan.transformByMouse(0.01f, 50, Camera::MOUSE_PAN | Camera::MOUSE_KEEP_VELOCITIES | Camera::MOUSE_KEEP_ACTIVE);
  CameraNear(pan.at, Vec(-0.25f * 0.5f * 4 * 0.5f, -0.5f * 0.5f * 4 * 1, 0));

  // Ground move: x and z only, scaled by this camera's dist.
  Camera ground;
  ground.dist = 2;
  ground.transformByMouse(0.01f, 50, Camera::MOUSE_MOVE_ON_GROUND | Camera::MOUSE_KEEP_VELOCITIES | Camera::MOUSE_KEEP_ACTIVE);
  // This gives (-0.125, 0, -0.5): vertical mouse movement goes into z, and the dist used is this
  // camera's 2, not the active camera's 4.
  CameraNear(ground.at, Vec(-0.25f * 0.5f * 2 * 0.5f, 0, -0.5f * 0.5f * 2 * 1));
}

TEST_F(CameraState, VelocitiesComeFromTheFrameStep) {
  Time.delta = 0.5;
  Camera cam;
  cam.setAngle(Vec(0, 0, 0), 0, 0, 0);
  // setAngle leaves matrixPrev alone, so the starting point of the step is stored by hand. Moving
  // by (1, 2, 3) in 0.5 seconds then gives (2, 4, 6), and a roll of 0.1 gives -0.2 about z.
  cam.matrixPrev = cam.matrix;
  cam.setAngle(Vec(1, 2, 3), 0, 0, 0.1f);
  cam.updateVelocities();
  CameraNear(cam.vel, Vec(2, 4, 6));
  CameraNear(cam.angVel, Vec(0, 0, -0.2f));
  CameraMatrixNear(cam.matrixPrev, cam.matrix);
  // transformByMouse updates them and makes the camera active unless told not to.
  cam.transformByMouse(0.01f, 50, 0);
  // The byte comparison includes the velocities, so the camera has to be made active after they
  // are updated.
  EXPECT_EQ(CameraBytes(ActiveCamera), CameraBytes(cam));
}

TEST_F(CameraState, ResetMakesTheSphericalActiveCameraActive) {
  ActiveCamera.setSpherical(Vec(0, 0, 5), 0, 0, 0, 2);
  // This position contradicts at and dist, and the reset must discard it: the eye is rebuilt 2
  // units behind (0, 0, 5), at z = 3. matrixPrev follows, so the jump adds no velocity.
  ActiveCamera.matrix.pos = Vec(9, 9, 9);
  CameraReset();
  CameraNear(ActiveCamera.matrix.pos, Vec(0, 0, 3));
  CameraMatrixNear(ActiveCamera.matrixPrev, ActiveCamera.matrix);
  CameraMatrixNear(CameraMatrix, ActiveCamera.matrix);
}
