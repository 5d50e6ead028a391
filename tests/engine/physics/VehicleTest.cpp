// The four-wheel-drive car on Bullet's raycast vehicle: its gears, tuning limits, mass split and
// box, resting on its springs, its rays passing its own shapes, the automatic box shifting up,
// steering, wheel rays finding the wheel actors at speed, rays meeting planes where they cross
// them, side slips along the steered axes, braking on a slippery ground, the stop of create, and a vehicle destroyed without del.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/Box.h"
#include "math/Plane.h"
#include "math/Constants.h"
#include "math/VecGeometry.h"
#include "physics/PhysBody.h"
#include "physics/PhysPart.h"
#include "physics/Physx.h"
#include "physics/Vehicle.h"
#include "physics/backend/BatchQuery.h"
#include "physics/backend/RaycastVehicle.h"
#include "support/ExactText.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Flt VhMass = 1500, VhRadius = 0.4f;

// A chassis box 1.6 x 0.6 x 4 about its origin (its box left empty); wheels of radius 0.4 at
// its bottom corners.
PhysBody VhBody() {
  PhysBody body;
  body.parts.setNum(1);
  body.parts[0] = PhysPart(Box(Vec(-0.8f, -0.3f, -2), Vec(0.8f, 0.3f, 2)));
  return body;
}
VehicleParams VhParams(const Vec &mass_offset = Vec(0, 0, 0)) {
  VehicleParams p;
  p.mass = VhMass;
  p.wheel_mass = 20;
  p.mass_offset = mass_offset;
  const Vec pos[4] = {Vec(-0.9f, -0.35f, 1.4f), Vec(0.9f, -0.35f, 1.4f), Vec(-0.9f, -0.35f, -1.4f), Vec(0.9f, -0.35f, -1.4f)};
  for (Int i = 0; i < 4; i++) p.wheel[i] = VehicleWheel{VhRadius, 0.3f, pos[i]};
  return p;
}

// A static floor whose top is y = 0, of the given material.
void VhFloor(Actor &floor, PhysicsMaterial *material = nullptr) {
  floor.create(Plane(Vec(0, 0, 0), Vec(0, 1, 0)));
  floor.material(material);
}

// A vehicle on the floor, its wheels' relaxed centres at their radius above it, left to settle.
void VhPlace(Vehicle &v, Flt settle_seconds = 2) {
  v.actor.pos(Vec(0, VhRadius + 0.35f, 0));
  PhysicsWorld::Run(Int(settle_seconds * 60));
}

Flt VhRestJounce() { return VhMass * 9.8f / (4 * 35000); }

// A vehicle made on the floor and left to settle for a second.
class VehicleOnFloor : public testing::Test {
 protected:
  void SetUp() override {
    VhFloor(floor);
    ASSERT_TRUE(v.tryCreate(VhBody(), VhParams()));
    VhPlace(v, 1);
  }
  PhysicsWorld world;
  Actor floor;
  Vehicle v;
};
}  // namespace

TEST(Vehicle, GearTable) {
  PhysicsWorld world;
  Vehicle v;
  EXPECT_EQ(v.gears(), 0);  // empty
  EXPECT_EQ(v.gear(3).gear(), 0);
  ASSERT_TRUE(v.tryCreate(VhBody(), VhParams()));
  EXPECT_EQ(v.gears(), 5);
  EXPECT_EQ(v.gear(), 1);  // first gear when made, the automatic box on
  EXPECT_TRUE(v.autoGear());
  const struct {
    Int set, expect;
  } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {-5, -1}, {100, 5}, {3, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(v.gear(c.set).gear(), c.expect);
    EXPECT_EQ(v.gearTarget(), c.expect);
    EXPECT_EQ(v.gearTarget(c.set + 1).gearTarget(), c.set + 1 > 5 ? 5 : c.set + 1 < -1 ? -1 : c.set + 1);
    EXPECT_EQ(v.gear(), c.expect);  // the target alone
  }
  EXPECT_EQ(v.gear(4).reset().gear(), 1);
}

TEST(Vehicle, TuningIsClampedAndWrittenToTheNamedWheels) {
  PhysicsWorld world;
  Vehicle v;
  EXPECT_EQ(v.maxSteer(2).maxSteer(), 0);  // empty: nothing
  ASSERT_TRUE(v.tryCreate(VhBody(), VhParams()));
  EXPECT_FLOAT_EQ(v.maxSteer(), 1.0471976f);  // the defaults
  EXPECT_FLOAT_EQ(v.brakeTorque(), 1500);
  EXPECT_FLOAT_EQ(v.handBrakeTorque(), 4000);
  EXPECT_EQ(v.wheel(0).max_hand_brake, 0);
  EXPECT_FLOAT_EQ(v.suspSpring(), 35000);
  EXPECT_FLOAT_EQ(v.suspDamping(), 4500);
  EXPECT_FLOAT_EQ(v.suspCompression(), 0.75f);
  EXPECT_FLOAT_EQ(v.suspDroop(), 0.25f);
  EXPECT_FLOAT_EQ(v.tireLatStiffY(), 17.904932f);

  v.maxSteer(2);
  EXPECT_FLOAT_EQ(v.wheel(0).max_steer, PI_2);
  EXPECT_FLOAT_EQ(v.wheel(1).max_steer, PI_2);
  EXPECT_EQ(v.wheel(2).max_steer, 0);
  EXPECT_EQ(v.wheel(3).max_steer, 0);
  v.suspCompression(0.5f);
  for (Int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(v.wheel(i).max_compression, 0.2f);
  EXPECT_FLOAT_EQ(v.suspCompression(), 0.5f);
  EXPECT_FLOAT_EQ(v.backend()->wheel(3).max_compression, 0.2f);  // reached Bullet's wheels
  EXPECT_FLOAT_EQ(v.tireFriction1(0).tireFriction1(), 3.5e-5f);
  EXPECT_FLOAT_EQ(v.tireFriction2(-1).tireFriction2(), 3.5e-5f);
  EXPECT_EQ(v.tireSlip1(-1).tireSlip1(), 0);
  EXPECT_EQ(v.suspDroop(3).suspDroop(), 1);
  EXPECT_EQ(v.brakeTorque(-5).brakeTorque(), 0);
  EXPECT_EQ(v.handBrakeTorque(-5).handBrakeTorque(), 0);
  EXPECT_EQ(v.enginePeakTorque(-1).enginePeakTorque(), 0);
  EXPECT_EQ(v.differential(7).differential(), 0);  // unknown: unchanged
  EXPECT_EQ(v.differential(4).differential(), 4);
  EXPECT_FLOAT_EQ(v.accel(2).accel(), 1);
  EXPECT_FLOAT_EQ(v.angle(-3).angle(), -1);
  // The springs reach Bullet per unit of chassis mass.
  EXPECT_NEAR(v.backend()->wheel(0).stiffness, 35000 / VhMass, 1e-3f);
  EXPECT_NEAR(v.backend()->wheel(0).damping_compression, 4500 / VhMass, 1e-4f);
  EXPECT_EQ(v.wheelRadius(4), 0);
  EXPECT_EQ(v.wheelPos(-1), v.actor.pos());
}

// k = (depth - 3 x offset.z) x 0.5 / depth, held in 0.1..0.9: the front wheels carry (1 - k) x
// mass / 2 each, the rear ones k x mass / 2.
TEST(Vehicle, SprungMassSplit) {
  PhysicsWorld world;
  const struct {
    Flt offset_z, k;
  } cases[] = {{0, 0.5f}, {0.4f, 0.35f}, {5, 0.1f}, {-5, 0.9f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.offset_z);
    Vehicle v;
    ASSERT_TRUE(v.tryCreate(VhBody(), VhParams(Vec(0, 0, c.offset_z))));
    EXPECT_NEAR(v.wheel(0).sprung_mass, (1 - c.k) * VhMass / 2, 0.5f);
    EXPECT_NEAR(v.wheel(1).sprung_mass, (1 - c.k) * VhMass / 2, 0.5f);
    EXPECT_NEAR(v.wheel(2).sprung_mass, c.k * VhMass / 2, 0.5f);
    EXPECT_NEAR(v.wheel(3).sprung_mass, c.k * VhMass / 2, 0.5f);
    EXPECT_NEAR(v.actor.massCenterL().z, c.offset_z, 1e-4f);
  }
}

// The inertia comes from the body's box, computed from its parts when the box is empty.
TEST(Vehicle, EmptyBoxIsRecomputed) {
  PhysicsWorld world;
  const Vec size(1.6f, 0.6f, 4);
  const Vec expected = Vec(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z, size.x * size.x + size.y * size.y) * (VhMass / 12);
  PhysBody body = VhBody();
  Vehicle v;
  ASSERT_TRUE(v.tryCreate(body, VhParams()));
  EXPECT_NEAR(v.actor.mass(), VhMass, 1e-2f);
  EXPECT_NEAR(v.actor.inertia().x, expected.x, 1);
  EXPECT_NEAR(v.actor.inertia().y, expected.y, 1);
  EXPECT_NEAR(v.actor.inertia().z, expected.z, 1);
  body.box = Box(Vec(-1.6f, -0.6f, -4), Vec(1.6f, 0.6f, 4));  // a box given is used as it is
  ASSERT_TRUE(v.tryCreate(body, VhParams(), 1));
  EXPECT_NEAR(v.actor.inertia().x, expected.x * 4, 4);
}

// On a flat floor the car comes to rest on its springs: each wheel's jounce near m g / (4 k), the
// ground under every wheel the floor (never its own chassis or wheel actors, which a ray of
// another vehicle's id does hit).
TEST(Vehicle, RestsOnItsSpringsAndItsRaysPassItsOwnShapes) {
  PhysicsWorld world;
  Actor floor;
  VhFloor(floor);
  Vehicle v;
  ASSERT_TRUE(v.tryCreate(VhBody(), VhParams()));
  EXPECT_EQ(Physics.actors(), 6);  // the floor, the chassis and four wheel actors
  VhPlace(v, 3);
  for (Int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(v.onGround(i));
    EXPECT_EQ(v.backend()->wheel(i).ground, floor.actor);
    EXPECT_NEAR(v.jounce(i), VhRestJounce(), VhRestJounce() * 0.1f);
    EXPECT_NEAR(v.compression(i), v.jounce(i) / (0.75f * VhRadius), 1e-5f);
    EXPECT_NEAR(v.wheelContactPos(i).y, 0, 1e-3f);
    // The wheel actor sits at the wheel: its centre one radius above the floor.
    EXPECT_NEAR(v.wheel(i).shape.pos().y, VhRadius, 0.02f);
    EXPECT_NEAR(v.wheelMatrix(i).pos.y, VhRadius, 0.02f);
  }
  const Vec settled = v.actor.pos();
  PhysicsWorld::Run(30);
  EXPECT_LT(Dist(v.actor.pos(), settled), 0.005f);  // at rest
  EXPECT_TRUE(v.wheelMatrix(0).x.x < 0 && v.wheelMatrix(1).x.x > 0);  // left wheels turned about y

  // Down through wheel 0's actor: another vehicle's ray meets it, this vehicle's ray the floor.
  const Vec top = v.wheel(0).shape.pos() + Vec(0, 2, 0);
  Backend::FilterData own, other;
  own.word1 = UInt(v.id);
  other.word1 = UInt(v.id + 1);
  ASSERT_TRUE(Physx.wheel_query->raycast(top, Vec(0, -1, 0), 5, own));
  ASSERT_TRUE(Physx.wheel_query->raycast(top, Vec(0, -1, 0), 5, other));
  Physx.wheel_query->execute();
  EXPECT_EQ(Physx.wheel_hits[0].actor, floor.actor);
  EXPECT_EQ(Physx.wheel_hits[1].actor, v.wheel(0).shape.actor);
}

// Full throttle on a flat floor: the car speeds up straight ahead and the automatic box shifts
// up from first; a right steer then turns it towards +x.
TEST_F(VehicleOnFloor, AcceleratesShiftingUpAndSteers) {
  v.accel(1);
  Int highest = v.gear();
  for (Int frame = 0; frame < 60 * 6; frame++) {
    PhysicsWorld::Run(1);
    highest = std::max(highest, v.gear());
  }
  EXPECT_GE(highest, 2);
  EXPECT_GT(v.speed(), 8);
  EXPECT_GT(v.engineSpeed(), 0);
  EXPECT_LE(v.engineSpeed(), v.engineMaxSpeed());
  EXPECT_NEAR(v.actor.pos().x, 0, 0.2f);
  EXPECT_NEAR(v.sideSpeed(), 0, 0.2f);
  EXPECT_GT(v.wheelSpin(2), 0);
  EXPECT_NEAR(v.wheelSpin(2), v.speed() / VhRadius, 2);

  v.angle(0.5f);
  PhysicsWorld::Run(60);
  // Ackermann: the inner (right) front wheel turned further than the outer one.
  EXPECT_GT(v.backend()->wheel(1).steering, v.backend()->wheel(0).steering);
  EXPECT_GT(v.backend()->wheel(0).steering, 0);
  EXPECT_GT(v.actor.pos().x, 1);
}

// Driving at speed, every frame: a batch of rays down through the four wheel actors (close
// together: one shared walk of the broadphase) meets each wheel actor for another vehicle's id
// and the floor for the car's own; a ray through wheel 0 batched with one far away (each walks
// the broadphase) meets the same. The wheel actors' broadphase boxes move only every few frames.
TEST_F(VehicleOnFloor, WheelRaysFindTheWheelActorsWhereTheyAreAtSpeed) {
  v.accel(1);
  Backend::FilterData own, other;
  own.word1 = UInt(v.id);
  other.word1 = UInt(v.id + 1);
  const Backend::RayHit *hits = Physx.wheel_hits;
  for (Int frame = 0; frame < 60 * 4; frame++) {
    PhysicsWorld::Run(1);
    SCOPED_TRACE(frame);
    for (const Backend::FilterData *query : {&other, &own}) {
      for (Int i = 0; i < 4; i++) ASSERT_TRUE(Physx.wheel_query->raycast(v.wheel(i).shape.pos() + Vec(0, 1, 0), Vec(0, -1, 0), 3, *query));
      ASSERT_EQ(Physx.wheel_query->execute(), 4);
      for (Int i = 0; i < 4; i++) ASSERT_EQ(hits[i].actor, query == &own ? floor.actor : v.wheel(i).shape.actor) << i;
    }
    ASSERT_TRUE(Physx.wheel_query->raycast(Vec(1000, 1, 1000), Vec(0, -1, 0), 3, other));
    ASSERT_TRUE(Physx.wheel_query->raycast(v.wheel(0).shape.pos() + Vec(0, 1, 0), Vec(0, -1, 0), 3, other));
    ASSERT_EQ(Physx.wheel_query->execute(), 2);
    ASSERT_EQ(hits[0].actor, floor.actor);
    ASSERT_EQ(hits[1].actor, v.wheel(0).shape.actor);
  }
  EXPECT_GT(v.speed(), 8);
}

// Rays meet planes where they cross them: planes tilted by 0, 0.3 and 1.2 radians, four rays
// close together (a wheel batch: one shared walk of the broadphase) from above and from below,
// each ray's hit from the batch and from Physx.scene->raycast on the plane at the ray's height
// above it, the normal facing the ray's side, no face.
TEST(Vehicle, WheelRayBatchesAndSceneRaysMeetPlanesWhereTheyCrossThem) {
  for (Flt tilt : {0.0f, 0.3f, 1.2f}) {
    SCOPED_TRACE(tilt);
    PhysicsWorld world;
    Actor plane;
    const Vec at(1, 2, 3), normal(std::sin(tilt), std::cos(tilt), 0), across(std::cos(tilt), -std::sin(tilt), 0);
    plane.create(Plane(at, normal));
    Backend::FilterData query;
    query.word1 = 99;  // a vehicle's id: the plane's query word 1 is 0
    for (Flt side : {1.0f, -1.0f}) {
      const Vec dir = -normal * side;
      Vec from[4];
      for (Int i = 0; i < 4; i++) {
        from[i] = at + normal * (side * (0.5f + 0.1f * Flt(i))) + across * (Flt(i & 1) * 1.8f) + Vec(0, 0, Flt(i >> 1) * 2.8f);
        ASSERT_TRUE(Physx.wheel_query->raycast(from[i], dir, 2, query));
      }
      ASSERT_EQ(Physx.wheel_query->execute(), 4);
      for (Int i = 0; i < 4; i++) {
        Backend::RayHit scene;
        ASSERT_TRUE(Physx.scene->raycast(from[i], dir, 2, ~0u, scene));
        for (const Backend::RayHit *hit : {&Physx.wheel_hits[i], &scene}) {
          EXPECT_EQ(hit->actor, plane.actor);
          EXPECT_NEAR(hit->dist, 0.5f + 0.1f * Flt(i), 1e-5f);
          EXPECT_LT(Dist(hit->pos, from[i] + dir * (0.5f + 0.1f * Flt(i))), 1e-5f);
          EXPECT_LT(Dist(hit->normal, normal * side), 1e-5f);
          EXPECT_EQ(hit->face, -1);
        }
      }
    }
  }
}

// Sliding sideways while the wheels roll: each wheel's side slip is atan(sideways / |forward|)
// of the chassis' velocity at its contact along the chassis' axes (no steering), frame after
// frame whatever angle the wheel has rolled to.
TEST_F(VehicleOnFloor, SideSlipFollowsTheSteeredAxesNotTheRolledOnes) {
  v.actor.vel(Vec(3, 0, 10));
  for (Int frame = 0; frame < 20; frame++) {
    PhysicsWorld::Run(1);
    SCOPED_TRACE(frame);
    const Matrix m = v.actor.matrix();
    for (Int i = 0; i < 4; i++) {
      ASSERT_TRUE(v.onGround(i));
      const Vec u = v.actor.pointVelW(v.wheelContactPos(i));
      EXPECT_NEAR(v.sideSlip(i), std::atan2(Dot(u, m.x), std::abs(Dot(u, m.z))), 2e-3f) << i;
    }
  }
  EXPECT_GT(std::abs(v.wheelSpin(0)) / 60 * 20, 3.0f);  // the wheels rolled through more than 3 radians
}

// Braking from the same speed: on ground whose material has a tenth of the friction (through a
// wheel friction function reading it) the car needs a longer way to stop.
TEST(Vehicle, SlipperyGroundLengthensTheBrakingDistance) {
  Flt distance[2] = {};
  for (Int slippery = 0; slippery < 2; slippery++) {
    SCOPED_TRACE(slippery);
    PhysicsWorld world;
    Physics.wheelFriction([](const PhysicsMaterial &ground, const PhysicsMaterial &, const ActorInfo &, Int) { return ground.frictionDynamic(); });
    PhysicsMaterial ground;
    ground.reset().frictionStatic(slippery ? 0.1f : 1).frictionDynamic(slippery ? 0.1f : 1);
    Actor floor;
    VhFloor(floor, &ground);
    Vehicle v;
    ASSERT_TRUE(v.tryCreate(VhBody(), VhParams()));
    VhPlace(v, 1);
    v.actor.vel(Vec(0, 0, 15));
    v.gear(0);
    v.brake(1);
    const Flt start = v.actor.pos().z;
    for (Int frame = 0; frame < 60 * 30 && v.speed() > 0.05f; frame++) PhysicsWorld::Run(1);
    EXPECT_LT(v.speed(), 0.05f);
    distance[slippery] = v.actor.pos().z - start;
    Physics.wheelFriction(nullptr);
  }
  EXPECT_GT(distance[0], 5);
  EXPECT_GT(distance[1], distance[0] * 3);
}

TEST(Vehicle, CreateOfAStaticBodyStops) {
  PhysicsWorld world;
  PhysBody body = VhBody();
  body.density_value = 0;  // a static chassis
  Vehicle v;
  EXPECT_FALSE(v.tryCreate(body, VhParams()));
  EXPECT_FALSE(v.is());
  EXPECT_EQ(Physics.actors(), 0);  // nothing left made
  EXPECT_EQ(Physx.sdk_vehicles.elms(), 0);
  EXPECT_EXIT(v.create(body, VhParams()), testing::ExitedWithCode(255), ExactText("Can't create Vehicle"));
}

// A vehicle destroyed without del leaves the list and the scene; its id is given back.
TEST(Vehicle, DestroyedWithoutDelIsNoLongerListed) {
  PhysicsWorld world;
  Actor floor;
  VhFloor(floor);
  auto v = std::make_unique<Vehicle>();
  ASSERT_TRUE(v->tryCreate(VhBody(), VhParams()));
  auto w = std::make_unique<Vehicle>();
  ASSERT_TRUE(w->tryCreate(VhBody(), VhParams()));
  EXPECT_NE(v->id, w->id);
  ASSERT_EQ(Physx.sdk_vehicles.elms(), 2);
  EXPECT_TRUE(Physx.sdk_vehicles[0] < Physx.sdk_vehicles[1]);  // by address
  const Int id = v->id;
  v.reset();
  ASSERT_EQ(Physx.sdk_vehicles.elms(), 1);
  EXPECT_EQ(Physx.sdk_vehicles[0], w.get());
  EXPECT_EQ(Physics.actors(), 6);
  PhysicsWorld::Run(5);  // updates the one left
  Vehicle again;
  ASSERT_TRUE(again.tryCreate(VhBody(), VhParams()));
  EXPECT_EQ(again.id, id);
  // After Physics.del the vehicles' records went with the scene: del only clears the fields.
  Physics.del();
  w->del();
  EXPECT_FALSE(w->is());
  EXPECT_EQ(w->id, 0);
}
