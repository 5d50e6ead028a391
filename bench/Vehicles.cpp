// The two vehicles against Bullet called directly, both sides timed in every iteration by the
// thread's processor time (SideBySide.h, ThreadSeconds.h; a busy machine stretches wall time):
// - VehicleFrames: 50 four-wheel-drive cars on a plane under full throttle, a frame of one
//   1/60 s step through the physics object (step, wheel rays through the wheel batch, drivetrain,
//   Bullet's vehicle update, wheel actors placed) next to the same 50 btRaycastVehicles in a
//   Bullet world of their own (btDefaultVehicleRaycaster, the same wheels and springs) stepped
//   by stepSimulation with constant engine forces. ratio_vehicle: ours over Bullet's.
// - SimpleVehicleUpdate: 100 updates of a SimpleVehicle resting on a plane under throttle next
//   to 100 rounds of what it asks of the physics: four rayTest calls on a Bullet world holding
//   the same plane and chassis, and the same impulse calls on the chassis body (a spring and a
//   drive force per wheel, then a velocity change and a grip impulse per wheel).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "SideBySide.h"
#include "ThreadSeconds.h"
#include "geometry/Box.h"
#include "math/Plane.h"
#include "physics/PhysBody.h"
#include "physics/PhysPart.h"
#include "physics/SimpleVehicle.h"
#include "physics/Vehicle.h"

using namespace XN;

namespace {
constexpr int VehicleCount = 50;
constexpr float VehicleStep = 1.0f / 60;
const Vec VehicleWheelPos[4] = {Vec(-0.9f, -0.35f, 1.4f), Vec(0.9f, -0.35f, 1.4f), Vec(-0.9f, -0.35f, -1.4f), Vec(0.9f, -0.35f, -1.4f)};

PhysBody VehicleChassis() {
  PhysBody body;
  body.parts.setNum(1);
  body.parts[0] = PhysPart(Box(Vec(-0.8f, -0.3f, -2), Vec(0.8f, 0.3f, 2)));
  return body;
}

// A Bullet world with a plane at y = 0, gravity -9.8.
struct BenchBulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
  btRigidBody ground{0, nullptr, &plane};
  btBoxShape box{btVector3(0.8f, 0.3f, 2)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  BenchBulletWorld() {
    world.setGravity(btVector3(0, -9.8f, 0));
    world.addRigidBody(&ground);
  }
  ~BenchBulletWorld() {
    for (auto &b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
  }
  btRigidBody *chassis(float mass, const btVector3 &pos) {
    btVector3 inertia;
    box.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &box, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(pos);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
};

void VehicleFrames(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  Actor floor;
  floor.create(Plane(Vec(0, 0, 0), Vec(0, 1, 0)));
  VehicleParams params;
  params.mass = 1500;
  params.wheel_mass = 20;
  for (int i = 0; i < 4; i++) params.wheel[i] = VehicleWheel{0.4f, 0.3f, VehicleWheelPos[i]};
  const PhysBody body = VehicleChassis();
  std::vector<std::unique_ptr<Vehicle>> ours;
  for (int i = 0; i < VehicleCount; i++) {
    ours.push_back(std::make_unique<Vehicle>());
    ours.back()->create(body, params).actor.pos(Vec(float(i % 10) * 6, 0.7f, float(i / 10) * 8));
    ours.back()->accel(1);
  }

  BenchBulletWorld bullet;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 35000 / params.mass;
  tuning.m_suspensionCompression = tuning.m_suspensionDamping = 4500 / params.mass;
  tuning.m_maxSuspensionTravelCm = 100;
  tuning.m_frictionSlip = 1;
  tuning.m_maxSuspensionForce = 4 * 375 * 9.8f;
  btDefaultVehicleRaycaster raycaster(&bullet.world);
  std::vector<std::unique_ptr<btRaycastVehicle>> theirs;
  for (int i = 0; i < VehicleCount; i++) {
    btRigidBody *chassis = bullet.chassis(params.mass, btVector3(float(i % 10) * 6, 0.7f, float(i / 10) * 8));
    chassis->setActivationState(DISABLE_DEACTIVATION);
    theirs.push_back(std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster));
    btRaycastVehicle &v = *theirs.back();
    v.setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; w++) {
      const Vec &p = VehicleWheelPos[w];
      v.addWheel(btVector3(p.x, p.y + 0.3f, p.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f, tuning, w < 2);
      v.applyEngineForce(1500, w);
    }
    bullet.world.addVehicle(&v);
  }

  XNBench::SideBySide(
      state,
      [] {
        Physics.startSimulation(VehicleStep);
        Physics.stopSimulation();
      },
      [&] { bullet.world.stepSimulation(VehicleStep, 0); }, "ms_ours", "ms_bullet", "ratio_vehicle", XNBench::ThreadMs);
  for (auto &v : theirs) bullet.world.removeVehicle(v.get());
  ours.clear();
  floor.del();
  Physics.del();
}
BENCHMARK(VehicleFrames)->Iterations(300)->Unit(benchmark::kMillisecond);

constexpr int SimpleRounds = 100;

void SimpleVehicleUpdate(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  Actor floor;
  floor.create(Plane(Vec(0, 0, 0), Vec(0, 1, 0)));
  VehicleWheel wheels[SimpleVehicle::Wheels];
  for (int i = 0; i < 4; i++) wheels[i] = VehicleWheel{0.4f, 0.3f, VehicleWheelPos[i]};
  SimpleVehicle ours;
  ours.create(VehicleChassis(), wheels);
  ours.actor.pos(Vec(0, 0.62f, 0)).gravity(false);
  ours.accel(1);
  Physics.last_step_time = VehicleStep;

  BenchBulletWorld bullet;
  btRigidBody *chassis = bullet.chassis(ours.actor.mass(), btVector3(0, 0.62f, 0));
  chassis->setActivationState(DISABLE_DEACTIVATION);
  btVector3 sum(0, 0, 0);
  const auto hand = [&] {
    chassis->setLinearVelocity(btVector3(0, 0, 0));
    for (int round = 0; round < SimpleRounds; round++) {
      const btTransform &m = chassis->getWorldTransform();
      for (int w = 3; w >= 0; w--) {
        const Vec &p = VehicleWheelPos[w];
        const btVector3 mount = m * btVector3(p.x, p.y, p.z), up = m.getBasis().getColumn(1);
        const btVector3 from = mount + up * 0.2f, to = mount - up * 0.4f;
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        bullet.world.rayTest(from, to, hit);
        const btScalar c = hit.hasHit() ? (0.6f - hit.m_closestHitFraction * 0.6f) : 0;
        chassis->applyImpulse(hit.m_hitNormalWorld * (c * 20 * VehicleStep), mount - m.getOrigin());
        chassis->applyCentralImpulse(m.getBasis().getColumn(2) * VehicleStep);
      }
      for (int w = 3; w >= 0; w--) {
        chassis->setLinearVelocity(chassis->getLinearVelocity() * 0.999f);
        chassis->applyImpulse(m.getBasis().getColumn(0) * -0.001f, btVector3(float(w & 1), 0, float(w >> 1)));
      }
      sum += chassis->getLinearVelocity();
    }
  };
  const auto engine = [&] {
    ours.actor.vel(Vec(0, 0, 0));
    for (int round = 0; round < SimpleRounds; round++) ours.update();
  };
  XNBench::SideBySide(state, engine, hand, "ms_ours", "ms_bullet", "ratio_simple", XNBench::ThreadMs);
  benchmark::DoNotOptimize(sum);
  ours.del();
  floor.del();
  Physics.del();
}
BENCHMARK(SimpleVehicleUpdate)->Iterations(300)->Unit(benchmark::kMillisecond);
}  // namespace
