#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "mesh/MeshBase.h"
#include "physics/PhysMesh.h"
#include "physics/PhysPart.h"
#include "physics/backend/BackendMemory.h"
#include "physics/backend/CookedMeshes.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
// Terrain area k: 65 x 65 heights as quads.
void ThreadedTerrain(MeshBase &m, Int k) {
  const Int n = 65;
  m.create(n * n, 0, 0, (n - 1) * (n - 1), 0);
  for (Int i = 0; i < n * n; i++) {
    Flt x = Flt(i % n + k * 64), z = Flt(i / n);
    m.position[i] = Vec(x, std::sin(x * 0.05f) * std::cos(z * 0.07f) * 4, z);
  }
  for (Int y = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) m.quadVertices[y * (n - 1) + x] = VecI4(y * n + x, y * n + x + 1, (y + 1) * n + x + 1, (y + 1) * n + x);
}
}  // namespace

// Eight terrain meshes cooked at once (their backend meshes made alongside, outside the physics
// lock) give the streams the same meshes give one at a time; copies and releases run alongside.
TEST(PhysCookingThreaded, EightTerrainsAtOnce) {
  PhysicsWorld world;
  constexpr Int areas = 8;
  MeshBase terrain[areas];
  PhysPart alone[areas], together[areas];
  for (Int k = 0; k < areas; k++) {
    ThreadedTerrain(terrain[k], k);
    alone[k].createMesh(terrain[k]);
  }
  std::vector<std::thread> threads;
  for (Int k = 0; k < areas; k++)
    threads.emplace_back([&, k] {
      together[k].createMesh(terrain[k]);
      PhysPart copy = together[k];
      copy.setData(false, true, false);
    });
  for (std::thread &t : threads) t.join();
  for (Int k = 0; k < areas; k++) {
    ASSERT_EQ(together[k].type, PHYS_MESH);
    EXPECT_TRUE(together[k].mesh->tri_mesh);
    const Mems<Byte> &a = alone[k].mesh->cooked, &b = together[k].mesh->cooked;
    ASSERT_EQ(a.elms(), b.elms());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), size_t(a.elms())));
  }
  for (PhysPart &p : alone) p.del();
  for (PhysPart &p : together) p.del();
  EXPECT_EQ(PhysMeshes(), 1);  // the wheel's
}

// Eight threads asking at once for the backend mesh of one shared mesh that has none: each makes
// one from the stream, one is kept and the others are released (no shape is left over).
TEST(PhysCookingThreaded, OneSharedMeshAskedByEightThreadsKeepsOneBackendMesh) {
  PhysicsWorld world;
  MeshBase terrain;
  ThreadedTerrain(terrain, 3);
  const Int before = Backend::Allocations();
  PhysPart part;
  part.createMesh(terrain);
  ASSERT_TRUE(part.mesh->tri_mesh);
  const Int with_one = Backend::Allocations();
  Physics.lock.enterWrite();
  part.mesh->tri_mesh->release();
  part.mesh->tri_mesh = nullptr;
  Physics.lock.leaveWrite();
  constexpr Int askers = 8;
  std::latch start(askers);
  std::vector<std::thread> threads;
  std::atomic<Int> made{0};
  for (Int k = 0; k < askers; k++)
    threads.emplace_back([&] {
      start.arrive_and_wait();
      made += part.mesh->createSdkObjects();
    });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(made, askers);
  ASSERT_TRUE(part.mesh->tri_mesh);
  EXPECT_EQ(part.mesh->convex, nullptr);
  EXPECT_EQ(part.mesh->tri_mesh->data().triangles, 64 * 64 * 2);
  EXPECT_EQ(Backend::Allocations(), with_one);
  part.del();
  EXPECT_EQ(Backend::Allocations(), before);
}
