#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "mesh/MeshBase.h"
#include "physics/PhysPart.h"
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

// Eight terrain meshes cooked at once (with their backend meshes made under the physics lock)
// give the streams the same meshes give one at a time; copies and releases run alongside.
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
