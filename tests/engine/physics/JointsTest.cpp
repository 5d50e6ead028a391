// Joints: what each kind hands the backend and saves, the joint record's bad inputs, and what the
// joints hold over 2 s of simulated steps (limits, axes, breaking, a deleted actor).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "file/File.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "physics/Actor.h"
#include "physics/Joint.h"
#include "physics/backend/Constraint.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Flt LargestFloat = 3.4028235e38f;
constexpr int TwoSeconds = 120;

// A unit-mass ball, undamped, with or without gravity.
void Ball1(Actor &a, const Vec &pos, Bool gravity = false) {
  a.create(Ball(0.25f, pos), 1);
  a.gravity(gravity).damping(0).adamping(0).mass(1);
}

// A plank along x, its centre at pos, hinged or sliding from there.
void Plank(Actor &a, const Vec &pos) {
  a.create(Box(pos - Vec(1, 0.1f, 0.1f), pos + Vec(1, 0.1f, 0.1f)), 1);
  a.gravity(false).damping(0).adamping(0.5f).mass(1);
}

// A plank from the world on a hinge about z at (0, 3, 0) (its left end) or on a slider along x
// from there (its centre), limited to [min, max].
void PlankOnAxis(Actor &a, Joint &j, Bool hinge, Flt min, Flt max) {
  Plank(a, Vec(hinge ? 1 : 0, 3, 0));
  if (hinge)
    j.createHinge(a, nullptr, Vec(0, 3, 0), Vec(0, 0, 1), min, max, false);
  else
    j.createSlider(a, nullptr, Vec(0, 3, 0), Vec(1, 0, 0), min, max, false);
  ASSERT_TRUE(j.created());
}

// f holds the joint's record, read from its start.
void Save(const Joint &j, File &f) {
  f.writeMem();
  EXPECT_TRUE(j.save(f));
  f.pos(0);
}

// The actor's turn about z: the angle of its x axis in the xy plane.
Flt TurnZ(const Actor &a) {
  Matrix m = a.matrix();
  return std::atan2(m.x.y, m.x.x);
}

// A record: version, kind, then raw bytes.
void Record(File &f, UInt version, Byte kind, const std::vector<Byte> &rest) {
  f.writeMem();
  f.putVarUInt(version);
  f.putByte(kind);
  f.put(rest.data(), Int(rest.size()));
  f.pos(0);
}
}  // namespace

// The joints' edge cases: static pairs, the limit pairs handed over and saved back, the swing
// caps, unbreakable values, a broken joint's record, records that fail.
TEST(Joints, EdgeCaseTable) {
  PhysicsWorld world;
  Actor s0, s1, a, b;
  s0.create(Ball(0.5f, Vec(0, 0, 0)), 0);
  s1.create(Ball(0.5f, Vec(2, 0, 0)), 0);
  Ball1(a, Vec(0, 5, 0));
  Ball1(b, Vec(2, 5, 0));
  Joint j;

  j.createFixed(s0, &s1);
  EXPECT_FALSE(j.created());
  EXPECT_TRUE(j.broken());
  j.createHinge(s0, nullptr, Vec(0, 0, 0), Vec(0, 0, 1), false);
  EXPECT_FALSE(j.created());

  {
    SCOPED_TRACE("hinge limits");
    j.createHinge(a, &b, Vec(1, 5, 0), Vec(0, 0, 1), -0.5f, 1.0f, false);
    ASSERT_TRUE(j.created());
    Flt low, high;
    ASSERT_TRUE(j.constraint->limits(low, high));
    EXPECT_NEAR(low, -1.0f, 1e-6f);
    EXPECT_NEAR(high, 0.5f, 1e-6f);
    File f;
    Save(j, f);
    Joint again;
    ASSERT_TRUE(again.load(f, a, &b));
    ASSERT_TRUE(again.constraint->limits(low, high));
    EXPECT_NEAR(low, -1.0f, 1e-6f);
    EXPECT_NEAR(high, 0.5f, 1e-6f);
    // min and max after the frames and three flags: -0.5 and 1.0 as they were given.
    File f2;
    Save(again, f2);
    f2.pos(2 + 72 + 3);
    Flt min = 0, max = 0;
    f2.get(min);
    f2.get(max);
    EXPECT_EQ(min, -0.5f);
    EXPECT_EQ(max, 1.0f);
  }
  {
    SCOPED_TRACE("spherical swing caps");
    j.createPairSpherical(a, b, Vec(1, 5, 0), Vec(1, 0, 0), 2.0f, 0.5f);
    ASSERT_TRUE(j.created());
    EXPECT_FLOAT_EQ(j.constraint->desc().swing, 1.2566371f);
    EXPECT_TRUE(j.constraint->desc().bounce);
    Flt zero = 0;
    j.createSpherical(a, nullptr, Vec(0, 5, 0), Vec(1, 0, 0), &zero, nullptr, false);
    ASSERT_TRUE(j.created());
    EXPECT_FLOAT_EQ(j.constraint->desc().swing, 3.5e-5f);
    EXPECT_EQ(j.hingeAngle(), 0);
  }
  {
    SCOPED_TRACE("unbreakable");
    j.createDistance(a, &b, Vec(0, 0, 0), Vec(0, 0, 0), 1, 3, nullptr, false);
    EXPECT_EQ(j.hingeAngle(), 0);
    EXPECT_EQ(j.hingeVelocity(), 0);
    j.breakable(10, 20).breakable(-1, -1);
    File f;
    Save(j, f);
    f.pos(f.size() - 8);
    Flt force = 0, torque = 0;
    f.get(force);
    f.get(torque);
    EXPECT_EQ(force, LargestFloat);
    EXPECT_EQ(torque, LargestFloat);
    f.pos(0);
    Joint again;
    ASSERT_TRUE(again.load(f, a, &b));
    EXPECT_EQ(again.constraint->breakForce(), LargestFloat);
    EXPECT_EQ(again.constraint->breakTorque(), LargestFloat);
  }
  {
    SCOPED_TRACE("records that fail leave no joint");
    struct Case {
      const char *what;
      UInt version;
      Byte kind;
      std::vector<Byte> rest;
      Bool ok;
    } cases[] = {
        {"kind 0", 0, 0, {}, true},
        {"version 1", 1, 0, {}, false},
        {"kind 6", 0, 6, std::vector<Byte>(64, 0), false},
        {"short fixed", 0, 1, {0, 0, 0x80}, false},
        {"short distance", 0, 5, std::vector<Byte>(20, 0), false},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      j.createFixed(a, &b);
      File f;
      Record(f, c.version, c.kind, c.rest);
      EXPECT_EQ(j.load(f, a, &b), c.ok);
      EXPECT_FALSE(j.created());
    }
    // A non-finite value in an otherwise good record.
    j.createDistance(a, &b, Vec(0, 0, 0), Vec(0, 0, 0), 1, 3, nullptr, false);
    File good;
    Save(j, good);
    std::vector<Byte> bytes(size_t(good.size()));
    good.get(bytes.data(), Int(bytes.size()));
    Flt nan = std::nanf("");
    std::memcpy(bytes.data() + 2 + 24, &nan, 4);  // the minimum distance
    File bad(bytes.data(), Int(bytes.size()));
    EXPECT_FALSE(j.load(bad, a, &b));
    EXPECT_FALSE(j.created());
  }
  {
    SCOPED_TRACE("a joint whose actor went saves kind 0");
    j.createHinge(a, &b, Vec(1, 5, 0), Vec(0, 0, 1), false);
    ASSERT_FALSE(j.broken());
    b.del();
    EXPECT_TRUE(j.broken());
    EXPECT_TRUE(j.created());
    File f;
    Save(j, f);
    EXPECT_EQ(f.size(), 2);
    Joint again;
    EXPECT_TRUE(again.load(f, a, nullptr));
    EXPECT_FALSE(again.created());
    PhysicsWorld::Run(10);  // the remaining actor steps alone
    j.del();
  }
}

// Each kind saves and loads back to the same description and drive.
TEST(Joints, RecordRoundTrips) {
  PhysicsWorld world;
  Actor a, b;
  Ball1(a, Vec(0, 5, 0));
  Ball1(b, Vec(2, 5.5f, 0.5f));
  Matrix turned;
  turned.setRotateZ(0.3f);
  turned.pos = Vec(2, 5.5f, 0.5f);
  b.matrix(turned);
  Flt swing = 0.7f, twist = 0.2f, spring[2] = {50, 2};
  Joint joints[6];
  joints[0].createFixed(a, &b);
  joints[1].createHinge(a, &b, Vec(1, 5, 0), Vec(0, 1, 1), -0.5f, 1.0f, true);
  joints[1].hingeDriveEnabled(true).hingeDriveFreeSpin(true).hingeDriveVelocity(2).hingeDriveForceLimit(30).hingeDriveGearRatio(1.5f);
  joints[2].createSpherical(a, &b, Vec(1, 5, 0), Vec(1, 0, 0), &swing, &twist, true);
  joints[3].createSlider(a, nullptr, Vec(0, 5, 0), Vec(0, 0, 2), -0.25f, 0.75f, false);
  joints[4].createDistance(a, &b, Vec(0.1f, 0, 0), Vec(0, 0.2f, 0), 1, 3, spring, true);
  joints[5].createSpherical(a, &b, Vec(1, 5, 0), Vec(1, 0, 0), nullptr, nullptr, false);
  for (Joint &j : joints) {
    ASSERT_TRUE(j.created());
    j.breakable(100, 40);
    SCOPED_TRACE(int(j.constraint->kind()));
    File f;
    Save(j, f);
    Joint again;
    ASSERT_TRUE(again.load(f, a, &b));
    ASSERT_TRUE(again.created());
    const Backend::JointDesc &d0 = j.constraint->desc(), &d1 = again.constraint->desc();
    EXPECT_EQ(d1.kind, d0.kind);
    for (Bool second : {false, true}) {
      Matrix m0 = j.localMatrix(second), m1 = again.localMatrix(second);
      for (const Vec *v : {&m0.x, &m0.y, &m0.z, &m0.pos}) {
        const Vec &w = *(&m1.x + (v - &m0.x));
        EXPECT_NEAR((*v - w).length(), 0, 1e-5f);
      }
    }
    EXPECT_EQ(d1.collision, d0.collision);
    EXPECT_EQ(d1.limit, d0.limit);
    EXPECT_EQ(d1.low, d0.low);
    EXPECT_EQ(d1.high, d0.high);
    EXPECT_EQ(d1.swing_limit, d0.swing_limit);
    EXPECT_EQ(d1.twist_limit, d0.twist_limit);
    EXPECT_EQ(d1.swing, d0.swing);
    EXPECT_EQ(d1.twist, d0.twist);
    EXPECT_EQ(d1.min, d0.min);
    EXPECT_EQ(d1.max, d0.max);
    EXPECT_EQ(d1.spring, d0.spring);
    EXPECT_EQ(d1.stiffness, d0.stiffness);
    EXPECT_EQ(d1.damping, d0.damping);
    EXPECT_EQ(again.constraint->breakForce(), 100);
    EXPECT_EQ(again.constraint->breakTorque(), 40);
    const Backend::HingeDrive &e0 = j.constraint->drive(), &e1 = again.constraint->drive();
    EXPECT_EQ(e1.enabled, e0.enabled);
    EXPECT_EQ(e1.free_spin, e0.free_spin);
    EXPECT_EQ(e1.velocity, e0.velocity);
    EXPECT_EQ(e1.force_limit, e0.force_limit);
    EXPECT_EQ(e1.gear_ratio, e0.gear_ratio);
  }
  EXPECT_EQ(joints[1].hingeDriveGearRatio(), 1.5f);
  EXPECT_TRUE(joints[1].hingeDriveFreeSpin());
}

// A plank hinged to the world about z at its left end, driven one way then the other for 2 s:
// its turn stays within [min, max] and reaches the end the drive pushes to; hingeAngle is the
// turn's opposite and hingeVelocity follows the drive. Pushes across the axis do not tilt it.
TEST(Joints, DrivenHingeStaysWithinItsLimits) {
  PhysicsWorld world;
  Actor a;
  Joint j;
  const Flt min = -0.3f, max = 0.9f;
  PlankOnAxis(a, j, true, min, max);
  j.hingeDriveForceLimit(50).hingeDriveVelocity(1).hingeDriveEnabled(true);
  Bool velocity_seen = false;
  for (Flt drive : {1.0f, -1.0f}) {
    SCOPED_TRACE(drive);
    j.hingeDriveVelocity(drive);
    for (int i = 0; i < TwoSeconds; i++) {
      a.addForce(Vec(0, 0, 20), Vec(2, 3, 0));  // across the axis
      PhysicsWorld::Run(1);
      Flt turn = TurnZ(a);
      EXPECT_GE(turn, min - 0.05f);
      EXPECT_LE(turn, max + 0.05f);
      EXPECT_NEAR(j.hingeAngle(), -turn, 1e-3f);
      if (i == 10 && std::fabs(j.hingeVelocity() - drive) < 0.1f) velocity_seen = true;
    }
    EXPECT_NEAR(TurnZ(a), drive > 0 ? min : max, 0.05f);
    EXPECT_NEAR(a.matrix().z.z, 1, 1e-3f);  // the axis kept
    EXPECT_NEAR((Vec(0, 3, 0) - (a.pos() - a.matrix().x)).length(), 0, 0.02f);
  }
  EXPECT_TRUE(velocity_seen);
}

// A hinge spun faster than its drive's velocity keeps its speed with free spin and is braked to
// the velocity without it.
TEST(Joints, FreeSpinDriveOnlySpeedsUp) {
  PhysicsWorld world;
  for (Bool free_spin : {true, false}) {
    SCOPED_TRACE(free_spin);
    Actor a;
    Plank(a, Vec(0, 3, 0));
    a.adamping(0);
    Joint j;
    j.createHinge(a, nullptr, Vec(0, 3, 0), Vec(0, 0, 1), false);
    j.hingeDriveForceLimit(100).hingeDriveVelocity(1).hingeDriveFreeSpin(free_spin).hingeDriveEnabled(true);
    a.angVel(Vec(0, 0, -5));  // hingeAngle grows at 5 a second
    PhysicsWorld::Run(30);
    EXPECT_NEAR(j.hingeVelocity(), free_spin ? 5 : 1, 0.05f);
  }
}

// A slider along x from the world, pushed both ways for 2 s: its position stays within [min,
// max] and reaches each end; it neither turns nor leaves its line.
TEST(Joints, SliderStaysWithinItsLimits) {
  PhysicsWorld world;
  Actor a;
  Joint j;
  const Flt min = -0.5f, max = 1.0f;
  PlankOnAxis(a, j, false, min, max);
  for (Flt push : {10.0f, -10.0f}) {
    SCOPED_TRACE(push);
    for (int i = 0; i < TwoSeconds; i++) {
      a.addForce(Vec(push, 5, 0), Vec(1, 3, 0));
      PhysicsWorld::Run(1);
      EXPECT_GE(a.pos().x, min - 0.1f);
      EXPECT_LE(a.pos().x, max + 0.1f);
    }
    EXPECT_NEAR(a.pos().x, push > 0 ? max : min, 0.05f);
    EXPECT_NEAR(a.pos().y, 3, 0.02f);
    EXPECT_NEAR(a.matrix().x.x, 1, 1e-3f);
  }
}

// A ball on a distance joint to a world anchor: thrown in and out it stays within [min, max];
// with a spring it hangs past max by about weight / stiffness.
TEST(Joints, DistanceStaysWithinItsRange) {
  PhysicsWorld world;
  const Vec anchor(0, 10, 0);
  Actor a;
  Ball1(a, Vec(0, 8.5f, 0), true);
  Joint j;
  j.createDistance(a, nullptr, Vec(0, 0, 0), anchor, 1, 2, nullptr, false);
  ASSERT_TRUE(j.created());
  for (Vec throw_vel : {Vec(0, 8, 0), Vec(3, -8, 0), Vec(0, 12, 0)}) {
    a.vel(throw_vel);
    for (int i = 0; i < TwoSeconds / 3; i++) {
      PhysicsWorld::Run(1);
      Flt d = (a.pos() - anchor).length();
      EXPECT_GE(d, 1 - 0.05f);
      EXPECT_LE(d, 2 + 0.05f);
    }
  }
  Flt spring[2] = {200, 20};
  a.pos(Vec(0, 8, 0)).vel(Vec(0, 0, 0));
  j.createDistance(a, nullptr, Vec(0, 0, 0), anchor, 1, 2, spring, false);
  PhysicsWorld::Run(TwoSeconds);
  EXPECT_NEAR((a.pos() - anchor).length(), 2 + 9.8f / 200, 0.01f);
}

// A ball hanging from a world joint of each kind breaks when its weight needs more than the
// break force and holds when it needs less; a broken joint lets the ball fall.
TEST(Joints, BreaksAboveItsThreshold) {
  PhysicsWorld world;
  for (Flt force : {20.0f, 5.0f}) {
    for (Backend::JOINT_KIND kind : {Backend::JOINT_FIXED, Backend::JOINT_HINGE, Backend::JOINT_SPHERICAL, Backend::JOINT_DISTANCE}) {
      SCOPED_TRACE(testing::Message() << "force " << force << " kind " << int(kind));
      Actor a;
      Ball1(a, Vec(0, 5, 0), true);
      Joint j;
      const Vec anchor(0, 6, 0);
      if (kind == Backend::JOINT_FIXED) j.createFixed(a, nullptr);
      if (kind == Backend::JOINT_HINGE) j.createHinge(a, nullptr, anchor, Vec(0, 0, 1), false);
      if (kind == Backend::JOINT_SPHERICAL) j.createSpherical(a, nullptr, anchor, Vec(0, -1, 0), nullptr, nullptr, false);
      if (kind == Backend::JOINT_DISTANCE) j.createDistance(a, nullptr, Vec(0, 0, 0), anchor, 0, 1, nullptr, false);
      ASSERT_TRUE(j.created());
      j.breakable(force, force);
      PhysicsWorld::Run(TwoSeconds);
      Bool breaks = force < 9.8f;
      EXPECT_EQ(j.broken(), breaks);
      if (breaks)
        EXPECT_LT(a.pos().y, 0);
      else
        EXPECT_NEAR(a.pos().y, 5, 0.05f);
      File f;
      Save(j, f);
      if (breaks) {
        EXPECT_EQ(f.size(), 2);  // kind 0
      }
    }
  }
}

// A fixed joint saved with the actors one way and loaded after they moved holds them as they
// stand at load time; a fixed joint to the world holds a ball against gravity.
TEST(Joints, FixedReloadsAtTheLoadTimePoses) {
  PhysicsWorld world;
  Actor a, b;
  Ball1(a, Vec(0, 5, 0));
  Ball1(b, Vec(1, 5, 0));
  Joint j;
  j.createFixed(a, &b);
  File f;
    Save(j, f);
  j.del();
  b.pos(Vec(0, 7, 0));
  ASSERT_TRUE(j.load(f, a, &b));
  ASSERT_TRUE(j.created());
  b.vel(Vec(2, 0, 0));
  PhysicsWorld::Run(TwoSeconds);
  // The pair turns as one: a stays where it was in b's frame at load time.
  Vec in_b = a.pos();
  in_b.div(b.matrix(), true);
  EXPECT_NEAR((in_b - Vec(0, -2, 0)).length(), 0, 0.02f);
  EXPECT_GT(a.pos().x, 1);  // carried along

  Actor c;
  Ball1(c, Vec(4, 5, 0), true);
  Joint k;
  k.createFixed(c, nullptr);
  PhysicsWorld::Run(TwoSeconds);
  EXPECT_NEAR(c.pos().y, 5, 0.01f);
}

// Joints outliving their actors and the scene: deleting an actor breaks its joints, and a joint
// deleted after Physics.del only forgets its constraint.
TEST(Joints, ActorsAndSceneGoFirst) {
  Joint j, k;
  {
    PhysicsWorld world;
    Actor a, b;
    Ball1(a, Vec(0, 5, 0));
    Ball1(b, Vec(1, 5, 0));
    j.createSpherical(a, &b, Vec(0.5f, 5, 0), Vec(1, 0, 0), nullptr, nullptr, false);
    k.createHinge(a, &b, Vec(0.5f, 5, 0), Vec(0, 0, 1), false);
    a.del();
    EXPECT_TRUE(j.broken());
    EXPECT_TRUE(k.broken());
    b.vel(Vec(1, 0, 0));
    PhysicsWorld::Run(5);
    EXPECT_GT(b.pos().x, 1);
    j.del();
    a.create(Ball(0.25f, Vec(0, 5, 0)), 1);
    j.createSpherical(a, &b, Vec(0.5f, 5, 0), Vec(1, 0, 0), nullptr, nullptr, false);
    EXPECT_FALSE(j.broken());
  }
  EXPECT_TRUE(j.created());
  j.del();
  k.del();
  EXPECT_FALSE(j.created());
}

// Four threads cast rays while one makes, breaks and releases joints between falling balls.
TEST(JointsThreaded, RaysWhileJointsChange) {
  PhysicsWorld world;
  Backend::RigidActor *floor = PhysicsWorld::Floor(Vec(10, 1, 10), Vec(0, -1, 0));
  std::atomic<int> misses{0};
  std::vector<std::thread> threads;
  threads.emplace_back([] {
    Actor a, b;
    Ball1(a, Vec(0, 3, 0));
    Ball1(b, Vec(1, 3, 0));
    for (int i = 0; i < 100; i++) {
      Joint j;
      if (i % 2)
        j.createHinge(a, &b, Vec(0.5f, 3, 0), Vec(0, 0, 1), -0.5f, 0.5f, false);
      else
        j.createDistance(a, &b, Vec(0, 0, 0), Vec(0, 0, 0), 0.5f, 1.5f, nullptr, false);
      j.breakable(1, 1);
      Physics.startSimulation(1.0f / 60);
      Physics.stopSimulation();
      j.broken();
    }
  });
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&misses, floor, t] {
      for (int i = 0; i < 200; i++) {
        PhysHit hit;
        if (!Physics.ray(Vec(Flt(t) + 3, 10, 5), Vec(0, -20, 0), &hit) || hit.actor != floor) misses++;
      }
    });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(misses.load(), 0);
}
