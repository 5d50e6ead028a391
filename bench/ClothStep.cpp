// Runs in the memory display's program (the cloth's vertex buffer needs the display).
//
// Stepping a cloth of 32 x 32 (1,024) or 64 x 64 (4,096) particles at 60 Hz, hanging from one
// pinned edge: through Cloth (the physics object's frame, which steps its soft body) next to the
// same soft body built from the same fabric's links and stepped in a soft-rigid world of
// Bullet's directly. Both sides run one 1/60 s step per iteration; the read-back is not timed.
#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "BenchMemoryDisplay.h"
#include "math/Matrix.h"
#include "physics/Cloth.h"
#include "physics/ClothMesh.h"
#include "physics/PhysStreams.h"
#include "physics/Physics.h"
#include "physics/backend/ClothFabric.h"

using namespace XN;

namespace {
constexpr float ClothBenchStep = 1.0f / 60;

// n x n particles over 1 x 1 in the xz plane at height 2, two triangles per cell.
void ClothBenchGrid(MeshBase &m, int n) {
  m.create(n * n, 0, 2 * (n - 1) * (n - 1), 0, VERTEX_UV0);
  for (int i = 0; i < n * n; i++) {
    m.position[i] = Vec(float(i % n) / float(n - 1), 2, float(i / n) / float(n - 1));
    m.uv0[i] = Vec2(0, 0);
  }
  int t = 0;
  for (int y = 0; y + 1 < n; y++)
    for (int x = 0; x + 1 < n; x++) {
      int a = y * n + x;
      m.triVertices[t++] = VecI(a, a + n, a + 1);
      m.triVertices[t++] = VecI(a + 1, a + n, a + n + 1);
    }
}

void ClothThroughEngine(benchmark::State &state) {
  const int n = int(state.range(0));
  MemoryDisplay();
  Physics.create(u"Bin/", 0, 0);
  {
    MeshBase grid;
    ClothBenchGrid(grid, n);
    ClothMesh mesh;
    mesh.create(grid, MaterialPtr(), nullptr);
    Cloth cloth;
    if (!cloth.create(mesh, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)))) {
      state.SkipWithError("no cloth");
      Physics.del();
      return;
    }
    std::vector<ClothParticle> p(cloth.lock(), cloth.lock() + cloth.vtxs());
    cloth.unlock();
    for (int i = 0; i < n; i++) p[size_t(i)].inv_mass = 0;
    cloth.set(p.data(), int(p.size()));
    for (auto _ : state) {
      Physics.startSimulation(ClothBenchStep);
      Physics.stopSimulation();
    }
    benchmark::DoNotOptimize(cloth.lock());
    cloth.del();
  }
  Physics.del();
}
BENCHMARK(ClothThroughEngine)->Arg(32)->Arg(64)->Iterations(240)->Unit(benchmark::kMillisecond);

void ClothBulletDirect(benchmark::State &state) {
  const int n = int(state.range(0));
  MeshBase grid;
  ClothBenchGrid(grid, n);
  OutputStream out;
  Backend::CookClothFabric(grid.position, grid.vertexCount, reinterpret_cast<const UInt *>(grid.triVertices), grid.triCount, out);
  InputStream in(out.data, out.size);
  Backend::ClothFabric *fabric = Backend::ClothFabric::Create(in);

  btSoftBodyRigidBodyCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.8f, 0));
  world.getWorldInfo().m_gravity = btVector3(0, -9.8f, 0);
  std::vector<btVector3> x(size_t(grid.vertexCount));
  std::vector<btScalar> m(size_t(grid.vertexCount), 1);
  for (int i = 0; i < grid.vertexCount; i++) x[size_t(i)] = btVector3(grid.position[i].x, grid.position[i].y, grid.position[i].z);
  for (int i = 0; i < n; i++) m[size_t(i)] = 0;
  btSoftBody body(&world.getWorldInfo(), grid.vertexCount, x.data(), m.data());
  body.getCollisionShape()->setMargin(0.02f);
  btSoftBody::Material *bend = body.appendMaterial();
  for (const Backend::ClothLink &l : fabric->stretch()) {
    body.appendLink(int(l.a), int(l.b), body.m_materials[0], false);
    body.m_links[body.m_links.size() - 1].m_rl = l.rest;
  }
  for (const Backend::ClothLink &l : fabric->bending()) {
    body.appendLink(int(l.a), int(l.b), bend, false);
    body.m_links[body.m_links.size() - 1].m_rl = l.rest;
  }
  body.m_cfg.kKHR = 1;
  body.m_cfg.piterations = 1;
  body.setPose(false, true);
  world.addSoftBody(&body);
  for (auto _ : state) world.stepSimulation(ClothBenchStep, 0);
  benchmark::DoNotOptimize(body.m_nodes[0].m_x);
  world.removeSoftBody(&body);
  fabric->release();
}
BENCHMARK(ClothBulletDirect)->Arg(32)->Arg(64)->Iterations(240)->Unit(benchmark::kMillisecond);
}  // namespace
