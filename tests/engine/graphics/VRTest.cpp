/*
 * Runs the VR front end against a simulated headset and checks the values it publishes. Each
 * fixture test begins with the VR application flag cleared and the simulation installed; setting
 * the flag and calling InitOculus connects, and later VR.update calls notice unplugging, a lost
 * connection and new tracking data. VR, the application flag, the projection offsets and the frame
 * time are globals, so what one test changes has to be put back before the next one runs.
 */
#include "graphics/VR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "application/Application.h"
#include "graphics/VrSimHeadset.h"
#include "input/Sensors.h"
#include "math/Quaternion.h"
#include "services/Time.h"

namespace XN {
namespace {
// The simulated headset installed as the headset interface, the VR flag set only by start.
class VrFront : public ::testing::Test {
 protected:
  VrSimHeadset sim;

  void SetUp() override {
    flags_ = App.flag;
    if (CChar8 *env = std::getenv("XN_VR")) {
      // The text is copied before unsetenv, after which the pointer from getenv may no longer be
      // valid.
      env_ = env;
      unsetenv("XN_VR");
    }
    App.flag &= ~AppFlagBit(APP_VR);
    VrHeadset.use(&sim);
  }
  // VR.shut comes first, while the simulation is still installed, so that a held headset is
  // destroyed through it; the pointer to sim is then withdrawn before the fixture and sim go.
  void TearDown() override {
    VR.shut();
    VrHeadset.use(nullptr);
    App.flag = flags_;
    if (!env_.empty()) setenv("XN_VR", env_.c_str(), 1);
  }
  void start() {
    App.flag |= AppFlagBit(APP_VR);
    InitOculus();
  }
  // What the front end must report while it holds no headset, whether it never had one or has
  // dropped it; a value left over from a connection fails here.
  void expectDefaults() {
    EXPECT_FALSE(VR.connected());
    EXPECT_EQ(VR.fov().x, VrClass::DefaultFov);
    EXPECT_EQ(VR.fov().y, VrClass::DefaultFov);
    EXPECT_EQ(VR.density(), 1);
    EXPECT_EQ(VR.eyeDistance(), 0.064f);
    EXPECT_EQ(ProjMatrixEyeOffset[0], 0);
    EXPECT_EQ(ProjMatrixEyeOffset[1], 0);
    EXPECT_EQ(VR.resolution().x, 0);
    EXPECT_EQ(VR.resolution().y, 0);
    EXPECT_EQ(VR.hmdType(), 0);
    for (const Vec *m : {&DeviceMotion1(), &DeviceMotion2(), &DeviceMotion3()}) EXPECT_EQ(*m, Vec(0, 0, 0));
  }

 private:
  UInt flags_ = 0;
  std::string env_;
};

TEST_F(VrFront, WithoutTheApplicationFlagTheHeadsetIsNeverCalled) {
  InitOculus();
  VR.connect();
  VR.update();
  VR.endFrame();
  VR.poseNow();
  VR.recenter();
  VR.shut();
  EXPECT_FALSE(VR.initialised());
  const VrSimHeadset::Counts &c = sim.counts;
  EXPECT_EQ(c.detect + c.create + c.destroy + c.tracking + c.meshes + c.beginFrame + c.endFrame + c.recenter, 0);
  expectDefaults();
}

TEST_F(VrFront, TheSimulatedHeadsetGivesTheStereoValues) {
  start();
  ASSERT_TRUE(VR.connected());
  const VrFov &f = sim.eye0Fov;
  // The tangents belong to the angles on either side of the view axis, so each goes through atan
  // before the sum: tangents of 1 and 1 would give 45 + 45 = 90 degrees.
  EXPECT_FLOAT_EQ(VR.fov().x, std::atan(f.left) + std::atan(f.right));
  EXPECT_FLOAT_EQ(VR.fov().y, std::atan(f.up) + std::atan(f.down));
  Flt texture_h = std::ceil((f.up + f.down) * VrSimHeadset::PixelsPerTangent);
  EXPECT_FLOAT_EQ(VR.density(), texture_h / 1200);
  EXPECT_FLOAT_EQ(VR.eyeDistance(), 0.064f);
  // The left share of the width, mapped from 0..1 to -1..1: left 1 and right 0.6 would give 0.625
  // * 2 - 1 = 0.25. The check against 0 keeps the simulated view lopsided, since with equal sides
  // a wrong sign would go unnoticed.
  Flt t = f.left / (f.left + f.right) * 2 - 1;
  EXPECT_NE(t, 0);
  EXPECT_FLOAT_EQ(ProjMatrixEyeOffset[0], t);
  EXPECT_FLOAT_EQ(ProjMatrixEyeOffset[1], -t);
  EXPECT_EQ(VR.resolution().x, 2160);
  EXPECT_EQ(VR.resolution().y, 1200);
  EXPECT_EQ(VR.hmdType(), 1);
  // Shutting down leaves nothing of the headset behind.
  VR.shut();
  EXPECT_EQ(sim.counts.destroy, 1);
  expectDefaults();
}

// Values no projection can be made from: the headset is dropped, the values stay at their
// defaults.
TEST_F(VrFront, AHeadsetWithUnusableValuesCountsAsNotConnected) {
  struct Case {
    CChar8 *name;
    VrFov fov;
    VecI2 display;
  };
  const Flt nan = std::nanf(""), inf = INFINITY;
  const Case cases[] = {
      {"NaN tangent", {1.19f, 1.19f, nan, 0.84f}, {2160, 1200}},  {"infinite tangent", {inf, 1.19f, 1.06f, 0.84f}, {2160, 1200}},
      {"zero tangent", {1.19f, 0, 1.06f, 0.84f}, {2160, 1200}},   {"negative tangent", {1.19f, 1.19f, 1.06f, -0.84f}, {2160, 1200}},
      {"zero display width", {1.19f, 1.19f, 1.06f, 0.84f}, {0, 1200}}, {"zero display height", {1.19f, 1.19f, 1.06f, 0.84f}, {2160, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim.eye0Fov = c.fov;
    sim.displaySize = c.display;
    // The cases share one simulation, so its counts start again; one create and one destroy then
    // show that the headset was made before its values were refused.
    sim.counts = {};
    start();
    EXPECT_EQ(sim.counts.create, 1);
    EXPECT_EQ(sim.counts.destroy, 1);
    expectDefaults();
    VR.shut();
  }
}

TEST_F(VrFront, UnpluggingDropsTheHeadsetOnTheNextUpdateAndPluggingReconnects) {
  start();
  VR.update();
  ASSERT_TRUE(VR.connected());
  // Unplugging alone changes nothing in the front end, which learns of it in the next update.
  sim.plugged = false;
  EXPECT_TRUE(VR.connected());
  VR.update();
  EXPECT_EQ(sim.counts.destroy, 1);
  expectDefaults();
  VR.update();  // still unplugged: nothing to create
  EXPECT_EQ(sim.counts.create, 1);
  sim.plugged = true;
  VR.update();
  EXPECT_TRUE(VR.connected());
  EXPECT_EQ(sim.counts.create, 2);
  EXPECT_NE(ProjMatrixEyeOffset[0], 0);
}

TEST_F(VrFront, ATrackingStateWithoutTheConnectedBitDropsTheHeadset) {
  start();
  sim.status = VR_ORIENTATION_TRACKED | VR_POSITION_TRACKED;
  VR.update();
  EXPECT_EQ(sim.counts.destroy, 1);
  expectDefaults();
}

TEST_F(VrFront, TheSensorsFillTheMotionVectorsWithFourSignsTurned) {
  start();
  VR.update();
  const Flt *s = sim.sensors;
  // The nine sensor numbers fill the three vectors in order, three each; the turned signs are
  // those of numbers 0, 1, 5 and 8.
  EXPECT_EQ(DeviceMotion1(), Vec(-s[0], -s[1], s[2]));
  EXPECT_EQ(DeviceMotion2(), Vec(s[3], s[4], -s[5]));
  EXPECT_EQ(DeviceMotion3(), Vec(s[6], s[7], -s[8]));
  sim.plugged = false;
  VR.update();
  for (const Vec *m : {&DeviceMotion1(), &DeviceMotion2(), &DeviceMotion3()}) EXPECT_EQ(*m, Vec(0, 0, 0));
}

void ExpectMatrixNear(const Matrix &a, const Matrix &b) {
  for (auto [u, v] : {std::pair{&a.x, &b.x}, {&a.y, &b.y}, {&a.z, &b.z}, {&a.pos, &b.pos}}) {
    EXPECT_NEAR(u->x, v->x, 1e-5f);
    EXPECT_NEAR(u->y, v->y, 1e-5f);
    EXPECT_NEAR(u->z, v->z, 1e-5f);
  }
}

// The headset's space has z the other way round: a turn about z becomes the opposite turn, one
// about x or y stays the same; the position is kept.
TEST(VrPose, PoseToMatrixTurnsZRotationsRound) {
  const Flt a = 0.4f;
  Quaternion z, x, y, minus_z;
  z.setRotateZ(a);
  x.setRotateX(a);
  y.setRotateY(a);
  minus_z.setRotateZ(-a);
  VrPose pose{z, Vec(1, 2, 3)};
  Matrix expected{Matrix3(minus_z)};
  expected.pos = Vec(1, 2, 3);
  ExpectMatrixNear(VrClass::poseToMatrix(pose), expected);
  for (const Quaternion &q : {x, y}) {
    Matrix same{Matrix3(q)};
    same.pos = Vec(0, 0, 0);
    ExpectMatrixNear(VrClass::poseToMatrix(VrPose{q, Vec(0, 0, 0)}), same);
  }
}

TEST_F(VrFront, TheTrackedPoseIsTakenOnlyWhileTracked) {
  start();
  Dbl time = Time.frameTime.load();
  Time.frameTime = 2.5;
  VR.update();
  Matrix tracked = VrClass::poseToMatrix(VrSimHeadset::scriptedPose(2.5));
  ExpectMatrixNear(VR.poseMatrix(), tracked);
  ExpectMatrixNear(VR.poseNow(), tracked);
  // Connected but tracking nothing: the last pose stays.
  sim.status = VR_HMD_CONNECTED;
  // The time moves on so that a pose taken for 4 can be told from the one kept from 2.5.
  Time.frameTime = 4;
  VR.update();
  ExpectMatrixNear(VR.poseMatrix(), tracked);
  ExpectMatrixNear(VR.poseNow(), tracked);
  Time.frameTime = time;
}
}  // namespace
}  // namespace XN
