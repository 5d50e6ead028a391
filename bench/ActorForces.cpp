// A frame of 1,000 dynamic balls of mass 1 (apart, gravity off) each given a force, stepped (one step of
// 1/60 s) and read back (pose and velocity) through Actor, next to the same calls on Bullet
// directly: applyCentralImpulse of force x step, stepSimulation(1/60, 0), the world transform
// and the linear velocity.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "geometry/Ball.h"
#include "physics/Actor.h"
#include "physics/Physics.h"

using namespace XN;

namespace {
constexpr int ForceFrames = 240;
constexpr int ForceBodies = 1000;
constexpr float ForceStep = 1.0f / 60;

Vec ForceBodyAt(int i) { return Vec(float(i % 10) * 2, float(i / 100) * 2, float(i / 10 % 10) * 2); }

void ActorForceFrame(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  std::vector<Actor> actors(ForceBodies);
  for (int i = 0; i < ForceBodies; i++) actors[size_t(i)].create(Ball(0.4f, ForceBodyAt(i)), 1).gravity(false).mass(1);
  Vec sum(0, 0, 0);
  for (auto _ : state) {
    for (Actor &a : actors) a.addForce(Vec(0, 0, 1));
    Physics.startSimulation(ForceStep);
    Physics.stopSimulation();
    for (const Actor &a : actors) sum += a.matrix().pos + a.vel();
  }
  benchmark::DoNotOptimize(sum);
  actors.clear();
  Physics.del();
}
BENCHMARK(ActorForceFrame)->Iterations(ForceFrames)->Unit(benchmark::kMillisecond);

void BulletForceFrame(benchmark::State &state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, 0, 0));
  btSphereShape shape(0.4f);
  btVector3 inertia;
  shape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < ForceBodies; i++) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
    Vec p = ForceBodyAt(i);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  btVector3 sum(0, 0, 0);
  for (auto _ : state) {
    for (auto &b : bodies) {
      b->applyCentralImpulse(btVector3(0, 0, 1) * ForceStep);
      b->activate(true);
    }
    world.stepSimulation(ForceStep, 0);
    for (auto &b : bodies) sum += b->getWorldTransform().getOrigin() + b->getLinearVelocity();
  }
  benchmark::DoNotOptimize(sum);
  for (auto &b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BulletForceFrame)->Iterations(ForceFrames)->Unit(benchmark::kMillisecond);
}  // namespace
