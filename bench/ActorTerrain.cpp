// Terrain actors, side by side with the same work done through Bullet directly: making one
// area's actor from its mesh (cooked into a physics part, then the actor) (a 64 x 64 cell height grid, scaled and moved to its place),
// one frame of 25 such areas with 200 boxes falling onto them, and queries over the 25 areas:
// 1,000 rays straight down (Physics.ray against btCollisionWorld::rayTest), 1,000 balls swept
// down (Physics.sweep against convexSweepTest), and the rays of 4 threads querying at once.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/PhysPart.h"
#include "geometry/Ball.h"
#include "physics/Physics.h"

using namespace XN;

namespace {
constexpr Int Cells = 64;
constexpr Flt AreaSize = 64;
constexpr int Boxes = 200;
constexpr float ActorStep = 1.0f / 60;

Flt Height(Flt x, Flt z) { return 3 * std::sin(x * 0.1f) * std::cos(z * 0.07f) + 0.5f * std::sin((x + z) * 0.3f); }

// The area's grid: (Cells + 1)^2 positions at x, z = 0 .. Cells, two triangles per cell.
const MeshBase &AreaMesh() {
  static MeshBase m;
  if (!m.vertexCount) {
    m.createGrid(Cells + 1, Cells + 1, 0).quadToTri(2);  // every quad split
    for (Int i = 0; i < m.vertexCount; i++) {
      Vec &p = m.position[i];
      p = Vec(p.x * Cells, Height(p.x * Cells, p.y * Cells), p.y * Cells);
    }
  }
  return m;
}
Vec AreaPos(int i) { return Vec(Flt(i % 5) * AreaSize, 0, Flt(i / 5) * AreaSize); }
Vec BoxPos(int i) { return Vec(Flt(i % 20) * 16 + 3, 12 + Flt(i / 20) * 2, Flt(i / 20) * 31 + 5); }
const Vec AreaScale(AreaSize / Cells, 1, AreaSize / Cells);

void EngineAreaActor(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  const MeshBase &mesh = AreaMesh();
  Actor actor;
  for (auto _ : state) {
    PhysPart part;
    part.createMesh(mesh, false);
    actor.create(part, 1, AreaScale, false).pos(AreaPos(7));
  }
  actor.del();
  Physics.del();
}
BENCHMARK(EngineAreaActor)->Unit(benchmark::kMillisecond);

// Bullet's own objects for one area: its copy of the geometry, tree, scaled shape and body.
struct BulletArea {
  std::vector<Vec> positions;
  std::vector<VecI> triangles;
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> mesh;
  std::unique_ptr<btScaledBvhTriangleMeshShape> scaled;
  std::unique_ptr<btRigidBody> body;
  BulletArea(btDiscreteDynamicsWorld &world, const MeshBase &m, const Vec &pos)
      : positions(m.position, m.position + m.vertexCount), triangles(m.triVertices, m.triVertices + m.triCount) {
    arrays = std::make_unique<btTriangleIndexVertexArray>(m.triCount, &triangles[0].x, int(sizeof(VecI)), m.vertexCount, &positions[0].x, int(sizeof(Vec)));
    mesh = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    btCollisionShape *shape = mesh.get();
    if (AreaScale.x != 1 || AreaScale.y != 1 || AreaScale.z != 1) {
      scaled = std::make_unique<btScaledBvhTriangleMeshShape>(mesh.get(), btVector3(AreaScale.x, AreaScale.y, AreaScale.z));
      shape = scaled.get();
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform.setIdentity();
    body = std::make_unique<btRigidBody>(info);
    world.addRigidBody(body.get());
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(pos.x, pos.y, pos.z)));
    world.updateSingleAabb(body.get());
  }
};

struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  BulletWorld() { world.setGravity(btVector3(0, -9.8f, 0)); }
};

void BulletAreaActor(benchmark::State &state) {
  BulletWorld w;
  const MeshBase &mesh = AreaMesh();
  for (auto _ : state) {
    BulletArea area(w.world, mesh, AreaPos(7));
    w.world.removeRigidBody(area.body.get());
  }
}
BENCHMARK(BulletAreaActor)->Unit(benchmark::kMillisecond);

void EngineTerrainFrame(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  {
    PhysPart part;  // one cooked mesh, its shape shared by the 25 areas
    part.createMesh(AreaMesh(), false);
    Actor areas[25], boxes[Boxes];
    for (int i = 0; i < 25; i++) areas[i].create(part, 1, AreaScale, false).pos(AreaPos(i));
    for (int i = 0; i < Boxes; i++) boxes[i].create(Box(BoxPos(i) - Vec(0.5f, 0.5f, 0.5f), BoxPos(i) + Vec(0.5f, 0.5f, 0.5f)), 1, nullptr, false);
    for (auto _ : state) {
      Physics.startSimulation(ActorStep);
      Physics.stopSimulation();
    }
    int held = 0;  // boxes still above the lowest ground
    for (Actor &box : boxes) held += box.pos().y > -5;
    state.counters["held"] = held;
  }
  Physics.del();
}
BENCHMARK(EngineTerrainFrame)->Iterations(240)->Unit(benchmark::kMillisecond);

void BulletTerrainFrame(benchmark::State &state) {
  BulletWorld w;
  std::vector<std::unique_ptr<BulletArea>> areas;
  for (int i = 0; i < 25; i++) areas.push_back(std::make_unique<BulletArea>(w.world, AreaMesh(), AreaPos(i)));
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  box.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  for (int i = 0; i < Boxes; i++) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
    Vec p = BoxPos(i);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    boxes.push_back(std::make_unique<btRigidBody>(info));
    w.world.addRigidBody(boxes.back().get());
  }
  for (auto _ : state) w.world.stepSimulation(ActorStep, 0);
  int held = 0;
  for (auto &b : boxes) held += b->getWorldTransform().getOrigin().y() > -5;
  state.counters["held"] = held;
  for (auto &b : boxes) w.world.removeRigidBody(b.get());
  for (auto &a : areas) w.world.removeRigidBody(a->body.get());
}
BENCHMARK(BulletTerrainFrame)->Iterations(240)->Unit(benchmark::kMillisecond);

constexpr int Queries = 1000;
constexpr Flt QueryDrop = 100;
Vec QueryAt(int i) { return Vec(Flt((i * 37) % 320) + 0.3f, 50, Flt((i * 53) % 320) + 0.7f); }

// The 25 areas as engine actors over one cooked mesh.
struct EngineAreas {
  PhysPart part;
  Actor areas[25];
  EngineAreas() {
    part.createMesh(AreaMesh(), false);
    for (int i = 0; i < 25; i++) areas[i].create(part, 1, AreaScale, false).pos(AreaPos(i));
  }
};

// The nearest hit distances of Queries queries by query(i, dist), summed.
template <typename Query> Flt QueryBatch(Query query) {
  Flt sum = 0, dist = 0;
  for (int i = 0; i < Queries; i++)
    if (query(i, dist)) sum += dist;
  return sum;
}

// Batches of query(i, dist) over the 25 areas as engine actors.
template <typename Query> void EngineQueries(benchmark::State &state, Query query) {
  Physics.create(u"Bin/", 0, 0);
  {
    EngineAreas terrain;
    for (auto _ : state) benchmark::DoNotOptimize(QueryBatch(query));
    state.SetItemsProcessed(state.iterations() * Queries);
  }
  Physics.del();
}

// Batches of query(world, i, dist) over the 25 areas as Bullet bodies.
template <typename Query> void BulletQueries(benchmark::State &state, Query query) {
  BulletWorld w;
  std::vector<std::unique_ptr<BulletArea>> areas;
  for (int i = 0; i < 25; i++) areas.push_back(std::make_unique<BulletArea>(w.world, AreaMesh(), AreaPos(i)));
  for (auto _ : state) benchmark::DoNotOptimize(QueryBatch([&](int i, Flt &dist) { return query(w.world, i, dist); }));
  state.SetItemsProcessed(state.iterations() * Queries);
  for (auto &a : areas) w.world.removeRigidBody(a->body.get());
}

void EngineTerrainRays(benchmark::State &state) {
  EngineQueries(state, [](int i, Flt &dist) {
    PhysHit hit;
    if (!Physics.ray(QueryAt(i), Vec(0, -QueryDrop, 0), &hit)) return false;
    dist = hit.dist;
    return true;
  });
}
BENCHMARK(EngineTerrainRays)->Unit(benchmark::kMillisecond);

void BulletTerrainRays(benchmark::State &state) {
  BulletQueries(state, [](btCollisionWorld &world, int i, Flt &dist) {
    Vec p = QueryAt(i);
    btVector3 from(p.x, p.y, p.z), to(p.x, p.y - QueryDrop, p.z);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    world.rayTest(from, to, hit);
    dist = hit.m_closestHitFraction * QueryDrop;
    return hit.hasHit();
  });
}
BENCHMARK(BulletTerrainRays)->Unit(benchmark::kMillisecond);

void EngineTerrainSweeps(benchmark::State &state) {
  EngineQueries(state, [](int i, Flt &dist) {
    PhysHit hit;
    if (!Physics.sweep(Ball(0.5f, QueryAt(i)), Vec(0, -QueryDrop, 0), &hit)) return false;
    dist = hit.dist;
    return true;
  });
}
BENCHMARK(EngineTerrainSweeps)->Unit(benchmark::kMillisecond);

void BulletTerrainSweeps(benchmark::State &state) {
  btSphereShape ball(0.5f);
  BulletQueries(state, [&ball](btCollisionWorld &world, int i, Flt &dist) {
    Vec p = QueryAt(i);
    btTransform from(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)), to(btQuaternion::getIdentity(), btVector3(p.x, p.y - QueryDrop, p.z));
    btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
    world.convexSweepTest(&ball, from, to, hit, 0);
    dist = hit.m_closestHitFraction * QueryDrop;
    return hit.hasHit();
  });
}
BENCHMARK(BulletTerrainSweeps)->Unit(benchmark::kMillisecond);

// 4 threads each casting the 1,000 rays at once: the rays per second of all of them.
void EngineTerrainRaysThreads(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  {
    EngineAreas terrain;
    for (auto _ : state) {
      std::vector<std::thread> threads;
      for (int t = 0; t < 4; t++)
        threads.emplace_back([] {
          PhysHit hit;
          for (int i = 0; i < Queries; i++) Physics.ray(QueryAt(i), Vec(0, -QueryDrop, 0), &hit);
        });
      for (std::thread &t : threads) t.join();
    }
    state.SetItemsProcessed(state.iterations() * Queries * 4);
  }
  Physics.del();
}
BENCHMARK(EngineTerrainRaysThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
