// A frame of 1,000 dynamic balls of mass 1 (apart, gravity off) each given a force, stepped (one step of
// 1/60 s) and read back (pose and velocity) through Actor, next to the same calls on Bullet
// directly: applyCentralImpulse of force x step, stepSimulation(1/60, 0), the world transform
// and the linear velocity. ActorForceFrame and BulletForceFrame run one side each;
// ForceFrameSideBySide runs both worlds' frames in every iteration, alternating which goes
// first, timed by the thread's processor time (SideBySide.h), so a change of the machine's load
// between the two sides favours neither: ratio_forces is ours over Bullet's.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "SideBySide.h"
#include "ThreadSeconds.h"
#include "geometry/Ball.h"
#include "physics/Actor.h"
#include "physics/Physics.h"

using namespace XN;

namespace {
constexpr int ForceFrames = 240;
constexpr int ForceBodies = 1000;
constexpr float ForceStep = 1.0f / 60;

Vec ForceBodyAt(int i) { return Vec(float(i % 10) * 2, float(i / 100) * 2, float(i / 10 % 10) * 2); }

// The balls as actors of the physics object (made with it, deleted with it).
struct ActorForceScene {
  std::vector<Actor> actors;
  Vec sum{0, 0, 0};
  ActorForceScene() : actors(ForceBodies) {
    Physics.create(u"Bin/", 0, 0);
    for (int i = 0; i < ForceBodies; i++) actors[size_t(i)].create(Ball(0.4f, ForceBodyAt(i)), 1).gravity(false).mass(1);
  }
  ~ActorForceScene() {
    benchmark::DoNotOptimize(sum);
    actors.clear();
    Physics.del();
  }
  void frame() {
    for (Actor &a : actors) a.addForce(Vec(0, 0, 1));
    Physics.startSimulation(ForceStep);
    Physics.stopSimulation();
    for (const Actor &a : actors) sum += a.matrix().pos + a.vel();
  }
};

// The same balls as Bullet bodies in a world of their own.
struct BulletForceScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape shape{0.4f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btVector3 sum{0, 0, 0};
  BulletForceScene() {
    world.setGravity(btVector3(0, 0, 0));
    btVector3 inertia;
    shape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < ForceBodies; i++) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
      Vec p = ForceBodyAt(i);
      info.m_startWorldTransform.setIdentity();
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
  }
  ~BulletForceScene() {
    benchmark::DoNotOptimize(sum);
    for (auto &b : bodies) world.removeRigidBody(b.get());
  }
  void frame() {
    for (auto &b : bodies) {
      b->applyCentralImpulse(btVector3(0, 0, 1) * ForceStep);
      b->activate(true);
    }
    world.stepSimulation(ForceStep, 0);
    for (auto &b : bodies) sum += b->getWorldTransform().getOrigin() + b->getLinearVelocity();
  }
};

void ActorForceFrame(benchmark::State &state) {
  ActorForceScene scene;
  for (auto _ : state) scene.frame();
}
BENCHMARK(ActorForceFrame)->Iterations(ForceFrames)->Unit(benchmark::kMillisecond);

void BulletForceFrame(benchmark::State &state) {
  BulletForceScene scene;
  for (auto _ : state) scene.frame();
}
BENCHMARK(BulletForceFrame)->Iterations(ForceFrames)->Unit(benchmark::kMillisecond);

void ForceFrameSideBySide(benchmark::State &state) {
  ActorForceScene ours;
  BulletForceScene bullet;
  XNBench::SideBySide(state, [&] { ours.frame(); }, [&] { bullet.frame(); }, "ms_actor", "ms_bullet", "ratio_forces", XNBench::ThreadMs);
}
BENCHMARK(ForceFrameSideBySide)->Iterations(ForceFrames)->Unit(benchmark::kMillisecond);
}  // namespace
