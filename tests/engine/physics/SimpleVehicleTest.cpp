// The simple four-ray-wheel car: its settings' limits, the wheels' compression and what counts as
// ground, the drive of each wheel set, a wheel's spin in the air, its state record, and whole
// drives on a flat floor (accelerating, steering left, braking to a stop), also while other
// threads query the scene; a vehicle destroyed without del leaves the physics object's list.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "geometry/Box.h"
#include "math/Constants.h"
#include "math/Plane.h"
#include "physics/PhysHit.h"
#include "physics/PhysBody.h"
#include "physics/PhysPart.h"
#include "physics/SimpleVehicle.h"
#include "support/ExactText.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Flt SvRadius = 0.4f, SvStep = 1.0f / 60;

// A chassis box 1.2 x 0.5 x 2.4 about its origin; wheels of radius 0.4 mounted at its bottom
// corners.
PhysBody SvBody() {
  PhysBody body;
  body.parts.setNum(1);
  body.parts[0] = PhysPart(Box(Vec(-0.6f, -0.25f, -1.2f), Vec(0.6f, 0.25f, 1.2f)));
  return body;
}
const VehicleWheel SvWheels[SimpleVehicle::Wheels] = {{SvRadius, 0.2f, Vec(-0.7f, -0.25f, 1)},
                                                      {SvRadius, 0.2f, Vec(0.7f, -0.25f, 1)},
                                                      {SvRadius, 0.2f, Vec(-0.7f, -0.25f, -1)},
                                                      {SvRadius, 0.2f, Vec(0.7f, -0.25f, -1)}};

// A vehicle whose mounting points are height above the floor's top (y = 0), still, without
// gravity, updated once over a frame of SvStep.
void SvPlace(SimpleVehicle &v, Flt height) {
  v.actor.gravity(false).vel(Vec(0, 0, 0)).angVel(Vec(0, 0, 0));
  v.actor.pos(Vec(0, height + 0.25f, 0));
}
void SvUpdate(SimpleVehicle &v) {
  Physics.last_step_time = SvStep;
  v.update();
}
}  // namespace

TEST(SimpleVehicle, SettingsAreClamped) {
  PhysicsWorld world;
  SimpleVehicle v;
  ASSERT_TRUE(v.tryCreate(SvBody(), SvWheels));
  EXPECT_FLOAT_EQ(v.maxAngle(), 1.0471976f);  // the defaults
  EXPECT_FLOAT_EQ(v.brakeRatio(), 0.43f);
  EXPECT_FLOAT_EQ(v.suspCompression(), 0.75f);
  EXPECT_FLOAT_EQ(v.maxAngle(2).maxAngle(), PI_2);
  EXPECT_FLOAT_EQ(v.brakeRatio(1.5f).brakeRatio(), 1);
  EXPECT_FLOAT_EQ(v.accel(-3).accel(), -1);
  EXPECT_FLOAT_EQ(v.brake(-1).brake(), 0);
  EXPECT_FLOAT_EQ(v.angle(4).angle(), 1);
  EXPECT_FLOAT_EQ(v.grip(-2).grip(), 0);
  EXPECT_FLOAT_EQ(v.sideDamping(3).sideDamping(), 1);
  EXPECT_FLOAT_EQ(v.suspCompression(-1).suspCompression(), 0);
  EXPECT_EQ(v.drive(7).drive(), 7);
  // The spread: the mean distance of the wheels from their middle over the square root of 2.
  EXPECT_NEAR(v.spread(), std::sqrt(0.7f * 0.7f + 1.0f) / std::sqrt(2.0f), 1e-5f);
  EXPECT_EQ(v.wheelRadius(4), 0);
  EXPECT_EQ(v.wheelMatrix(-1).pos, Vec(0, 0, 0));
}

// The ray starts half a radius above the mounting point: ground at a ray distance d below 1.5 x
// radius compresses the wheel by (1.5r - d) / (0.75r), at most 1; ground one radius below the
// mounting point (d = 1.5r) compresses it by nothing, and ground further down does not touch it.
TEST(SimpleVehicle, CompressionFollowsTheGroundsDistance) {
  PhysicsWorld world;
  Actor floor;  // a plane: rays meet it exactly (a box's surface only within about 1e-4)
  floor.create(Plane(Vec(0, 0, 0), Vec(0, 1, 0)));
  SimpleVehicle v;
  ASSERT_TRUE(v.tryCreate(SvBody(), SvWheels));
  struct Case {
    Flt height, compression;
  } cases[] = {{0.4f, 0}, {0.401f, 0}, {0.3f, 1.0f / 3}, {0.2f, 2.0f / 3}, {0.1f, 1}, {0.0f, 1}, {1.0f, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.height);
    SvPlace(v, c.height);
    SvUpdate(v);
    for (Int i = 0; i < SimpleVehicle::Wheels; i++) EXPECT_NEAR(v.compression(i), c.compression, 1e-4f) << i;
    // Exactly one radius down the float sums may land either side of the boundary.
    if (c.height == 0.4f) continue;
    EXPECT_EQ(v.onGroundCount(), c.compression > 0 ? 4 : 0);
    if (c.compression > 0) {
      EXPECT_NEAR(v.wheelContactPos(0).y, 0, 1e-4f);
      EXPECT_NEAR(v.wheelContactNormal(0).y, 1, 1e-4f);
    }
  }
}

// Triggers and actors the chassis ignores are not ground; neither is the chassis itself.
TEST(SimpleVehicle, TriggersAndIgnoredActorsAreNotGround) {
  PhysicsWorld world;
  SimpleVehicle v;
  ASSERT_TRUE(v.tryCreate(SvBody(), SvWheels));
  PhysicsWorld::Body(Backend::SHAPE_BOX, Vec(20, 0.5f, 20), Vec(0, -0.5f, 0), 0, 0, true);
  SvPlace(v, 0.2f);
  SvUpdate(v);
  EXPECT_EQ(v.onGroundCount(), 0);

  Actor floor;
  floor.create(Box(Vec(-20, -1, -20), Vec(20, 0, 20)), 0);
  v.actor.ignore(floor, true);
  SvPlace(v, 0.2f);
  SvUpdate(v);
  EXPECT_EQ(v.onGroundCount(), 0);
  v.actor.ignore(floor, false);
  SvUpdate(v);
  EXPECT_EQ(v.onGroundCount(), 4);
}

// The front wheels on the floor, the rear ones over nothing: full throttle forward changes the
// chassis' forward speed by accelForward x the frame's time x the share of the driving wheels
// that touch ground (0.5 each with drive 1 or 2, 0.25 each with drive 0).
TEST(SimpleVehicle, DriveForcesOnlyTheDrivingWheels) {
  PhysicsWorld world;
  PhysicsWorld::Floor(Vec(20, 0.5f, 10), Vec(0, -0.5f, 10));  // z from 0 on
  struct Case {
    Byte drive;
    Flt share;
  } cases[] = {{1, 1}, {2, 0}, {0, 0.5f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.drive));
    SimpleVehicle v;
    ASSERT_TRUE(v.tryCreate(SvBody(), SvWheels));
    SvPlace(v, 0.2f);
    v.drive(c.drive).accel(1);
    SvUpdate(v);
    EXPECT_TRUE(v.onGround(0) && v.onGround(1));
    EXPECT_FALSE(v.onGround(2) || v.onGround(3));
    EXPECT_NEAR(v.speed(), v.accelForward() * SvStep * c.share, 1e-4f);
  }
}

// A wheel that leaves the ground keeps rolling, its spin times 0.9 per simulated second; a wheel
// on ground rolls with the chassis (spin = speed / radius). Slips in the air are 0.
TEST(SimpleVehicle, SpinInTheAirDecays) {
  PhysicsWorld world;
  PhysicsWorld::Floor(Vec(20, 0.5f, 20), Vec(0, -0.5f, 0));
  SimpleVehicle v;
  ASSERT_TRUE(v.tryCreate(SvBody(), SvWheels));
  SvPlace(v, 0.2f);
  v.actor.vel(Vec(0, 0, 2));
  SvUpdate(v);
  const Flt rolling = v.wheel(0).spin;
  EXPECT_NEAR(rolling, 2 / SvRadius, 0.05f);
  v.actor.pos(Vec(0, 10, 0));
  Physics.last_step_time = 1;
  v.update();
  for (Int i = 0; i < SimpleVehicle::Wheels; i++) {
    EXPECT_FALSE(v.onGround(i));
    EXPECT_NEAR(v.wheel(i).spin, v.wheel(i).spin > 0 ? rolling * 0.9f : 0, 1e-3f) << i;
    EXPECT_EQ(v.sideSlip(i), 0);
    EXPECT_EQ(v.forwardSlip(i), 0);
  }
}

// save / load: the settings and the wheels' state come back; another version, a short record
// and a value that is not finite give false and leave the vehicle empty.
TEST(SimpleVehicle, RecordRoundTripAndBadRecords) {
  PhysicsWorld world;
  PhysicsWorld::Floor(Vec(20, 0.5f, 20), Vec(0, -0.5f, 0));
  SimpleVehicle a;
  ASSERT_TRUE(a.tryCreate(SvBody(), SvWheels));
  SvPlace(a, 0.2f);
  a.drive(2).accel(0.5f).brake(0.25f).angle(-0.5f).grip(7).suspSpring(30);
  SvUpdate(a);
  File f;
  f.writeMem();
  ASSERT_TRUE(a.save(f));
  const Bytes saved = Contents(f);
  EXPECT_EQ(saved[0], 0);

  SimpleVehicle b;
  ASSERT_TRUE(b.tryCreate(SvBody(), SvWheels));
  {
    File in(saved.data(), Int(saved.size()));
    ASSERT_TRUE(b.load(in));
  }
  EXPECT_EQ(b.drive(), 2);
  EXPECT_EQ(b.accel(), 0.5f);
  EXPECT_EQ(b.angle(), -0.5f);
  EXPECT_EQ(b.grip(), 7);
  EXPECT_EQ(b.suspSpring(), 30);
  for (Int i = 0; i < SimpleVehicle::Wheels; i++) {
    EXPECT_EQ(b.compression(i), a.compression(i));
    EXPECT_EQ(b.wheelContactPos(i), a.wheelContactPos(i));
  }
  File again;
  again.writeMem();
  ASSERT_TRUE(b.save(again));
  EXPECT_EQ(Contents(again), saved);

  Bytes version = saved, nan = saved;
  version[0] = 1;
  const Flt bad = std::numeric_limits<Flt>::quiet_NaN();
  std::memcpy(nan.data() + saved.size() - 4, &bad, 4);
  std::vector<Bytes> records = {version, nan};
  for (size_t cut = 0; cut < saved.size(); cut += 7) records.push_back(Bytes(saved.begin(), saved.begin() + Long(cut)));
  for (const Bytes &r : records) {
    SimpleVehicle c;
    ASSERT_TRUE(c.tryCreate(SvBody(), SvWheels));
    File in(r.data(), Int(r.size()));
    EXPECT_FALSE(c.load(in)) << r.size();
    EXPECT_FALSE(c.is()) << r.size();
    EXPECT_EQ(Physics.vehicles.elms(), 2) << r.size();  // a and b
  }
}

// Driven on a flat floor with gravity: full throttle speeds the car up forward, a left steer
// turns it to the left (towards -x), and the brakes bring it to a stop.
TEST(SimpleVehicle, DrivesTurnsLeftAndBrakesOnAFlatFloor) {
  PhysicsWorld world;
  Physics.gravity(Vec(0, -9.8f, 0));
  PhysicsWorld::Floor(Vec(200, 0.5f, 200), Vec(0, -0.5f, 0));
  SimpleVehicle v;
  ASSERT_TRUE(v.tryCreate(SvBody(), SvWheels));
  v.actor.pos(Vec(0, 0.6f, 0));
  PhysicsWorld::Run(60);  // settles on its springs
  EXPECT_EQ(v.onGroundCount(), 4);
  EXPECT_LT(std::abs(v.speed()), 0.2f);

  v.accel(1);
  PhysicsWorld::Run(120);
  const Flt fast = v.speed();
  EXPECT_GT(fast, 4);
  EXPECT_GT(v.actor.pos().z, 3);
  EXPECT_LT(std::abs(v.actor.pos().x), 0.2f);

  v.angle(-1);
  PhysicsWorld::Run(60);
  EXPECT_LT(v.actor.pos().x, -0.3f);
  EXPECT_LT(v.actor.orn().z.x, -0.1f);  // heading left
  EXPECT_EQ(v.onGroundCount(), 4);

  v.angle(0).accel(0).brake(1);
  PhysicsWorld::Run(300);
  EXPECT_LT(v.actor.vel().length(), 0.2f);
  EXPECT_EQ(v.onGroundCount(), 4);
}

// A vehicle destroyed without del is off the physics object's list: later frames do not reach it.
TEST(SimpleVehicle, DestroyedWithoutDelIsNotUpdated) {
  PhysicsWorld world;
  PhysicsWorld::Floor(Vec(20, 0.5f, 20), Vec(0, -0.5f, 0));
  {
    auto v = std::make_unique<SimpleVehicle>();
    ASSERT_TRUE(v->tryCreate(SvBody(), SvWheels));
    ASSERT_TRUE(v->tryCreate(SvBody(), SvWheels));  // again: listed once
    EXPECT_EQ(Physics.vehicles.elms(), 1);
  }
  EXPECT_EQ(Physics.vehicles.elms(), 0);
  PhysicsWorld::Run(3);
}

TEST(SimpleVehicle, CreateStopsWhenTheChassisCannotBeMade) {
  PhysicsWorld world;
  SimpleVehicle v;
  EXPECT_FALSE(v.tryCreate(PhysBody(), SvWheels));  // no parts: no actor
  EXPECT_FALSE(v.is());
  EXPECT_EQ(Physics.vehicles.elms(), 0);
  EXPECT_EXIT(v.create(PhysBody(), SvWheels), testing::ExitedWithCode(255), ExactLine("Can't create SimpleVehicle"));
}

// The update holds the physics lock for writing across its rays and pushes while other threads
// query the scene: the car still drives on its four wheels and every query finds the floor.
TEST(SimpleVehicleThreaded, DrivesWhileOtherThreadsQuery) {
  PhysicsWorld world;
  Physics.gravity(Vec(0, -9.8f, 0));
  Actor floor;
  floor.create(Box(Vec(-100, -1, -100), Vec(100, 0, 100)), 0);
  SimpleVehicle v;
  ASSERT_TRUE(v.tryCreate(SvBody(), SvWheels));
  v.actor.pos(Vec(0, 0.6f, 0));
  v.accel(1);
  std::atomic<Bool> driving{true};
  std::atomic<Int> misses{0};
  std::vector<std::thread> threads;
  for (Int t = 0; t < 3; t++)
    threads.emplace_back([&, t] {
      while (driving.load()) {
        PhysHit hit;
        if (!Physics.ray(Vec(Flt(t) * 5 - 5, 10, -5), Vec(0, -20, 0), &hit) || hit.actor != floor.actor) misses++;
        if (v.actor.pos().y < 0) misses++;
      }
    });
  PhysicsWorld::Run(120);
  driving = false;
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(misses.load(), 0);
  EXPECT_EQ(v.onGroundCount(), 4);
  EXPECT_GT(v.speed(), 4);
}
