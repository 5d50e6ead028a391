// One physics frame (startSimulation, stopSimulation: one step of 1/60 s) of 1,000 boxes and
// balls falling onto a static floor, next to the same scene built and stepped through Bullet
// directly (stepSimulation(1/60, 0)): one shape per body as the engine's actors have, friction
// 1 and restitution 0.3 between any two bodies. Each benchmark starts from a freshly built scene and runs
// the same fixed number of frames, so both see the same fall, landing and settling.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"

using namespace XN;

namespace {
constexpr int Frames = 240;
constexpr float FrameStep = 1.0f / 60;

// The bodies: a 10 x 10 x 10 block, boxes and balls in turn.
template <typename Add> void ForEachBody(Add add) {
  for (int i = 0; i < 1000; i++) add(i % 2 == 0, Vec(float(i % 10) * 1.5f - 7, 2 + float(i / 100) * 1.5f, float(i / 10 % 10) * 1.5f - 7));
}

void EngineFrame(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  Backend::Scene &scene = *Physx.scene;
  Backend::ActorDesc floor;
  floor.shape.type = Backend::SHAPE_BOX;
  floor.shape.size = Vec(50, 0.5f, 50);
  floor.shape.material = Physics.mtrl_default.backend();
  floor.pose.pos = Vec(0, -0.5f, 0);
  scene.createActor(floor);
  ForEachBody([&](bool box, const Vec &pos) {
    Backend::ActorDesc d;
    d.shape.type = box ? Backend::SHAPE_BOX : Backend::SHAPE_SPHERE;
    d.shape.size = Vec(0.4f, 0.4f, 0.4f);
    d.shape.material = Physics.mtrl_default.backend();
    d.pose.pos = pos;
    d.dynamic = true;
    d.mass = 1;
    scene.createActor(d);
  });
  for (auto _ : state) {
    Physics.startSimulation(FrameStep);
    Physics.stopSimulation();
  }
  Physics.del();
}
BENCHMARK(EngineFrame)->Iterations(Frames)->Unit(benchmark::kMillisecond);

void BulletFrame(benchmark::State &state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.8f, 0));
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape *shape, float mass, const Vec &pos) {
    shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(btVector3(pos.x, pos.y, pos.z));
    info.m_friction = 1;
    info.m_restitution = 0.5477226f;  // Bullet multiplies: 0.3 between two bodies, as the engine's average gives
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  };
  add(new btBoxShape(btVector3(50, 0.5f, 50)), 0, Vec(0, -0.5f, 0));
  ForEachBody([&](bool box, const Vec &pos) {
    add(box ? static_cast<btCollisionShape *>(new btBoxShape(btVector3(0.4f, 0.4f, 0.4f))) : new btSphereShape(0.4f), 1, pos);
  });
  for (auto _ : state) world.stepSimulation(FrameStep, 0);
  for (auto &b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BulletFrame)->Iterations(Frames)->Unit(benchmark::kMillisecond);
}  // namespace
