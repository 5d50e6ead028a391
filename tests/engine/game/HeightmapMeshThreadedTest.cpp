#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "support/Heightmaps.h"
#include "support/HeightmapMeshes.h"
#include "support/MemoryDisplay.h"

using namespace XN;
using namespace XNTest;

namespace {
struct HeightmapMeshThreaded : MemoryDisplay {
  AnyMaterials materials;
  MaterialPtr sand{u"sand"}, rock{u"rock"}, moss{u"moss"};
};

// Area n: its own hills, the three materials in bands with blended edges, colours on odd areas.
void ThreadArea(Heightmap &h, Int n, const MaterialPtr (&m)[3]) {
  Flat(h, 65, 0, m[0]);
  for (Int y = 0; y < 65; y++)
    for (Int x = 0; x < 65; x++) {
      h.height(x, y, std::sin(Flt(x + n * 7) * 0.13f) * std::cos(Flt(y - n * 3) * 0.09f) * 0.05f);
      Int band = (x + y * (n % 2 + 1)) / 23 % 3;
      h.setMaterial(x, y, m[band], m[(band + 1) % 3], nullptr, VecB(Byte(200 - n * 10), Byte(55 + n * 10), 0));
      if (n & 1) h.color(x, y, Color(Byte(x * 3), Byte(y * 3), Byte(n * 20), 255));
    }
}
}  // namespace

// Eight areas built at once on their own threads, each with its own field, mesh and work
// buffer, give the meshes that one thread builds.
TEST_F(HeightmapMeshThreaded, EightAreasAtOnce) {
  constexpr Int N = 8;
  const MaterialPtr m[3] = {sand, rock, moss};
  Heightmap fields[N];
  for (Int n = 0; n < N; n++) ThreadArea(fields[n], n, m);
  std::vector<std::vector<Byte>> expected(N);
  for (Int n = 0; n < N; n++) {
    Mesh mesh;
    BuildTerrain(fields[n], mesh, n % 3);
    ASSERT_GT(mesh.lod(0).partCount(), 1);
    expected[size_t(n)] = TerrainMeshBytes(mesh);
  }
  Mesh meshes[N];
  std::vector<std::thread> threads;
  for (Int n = 0; n < N; n++)
    threads.emplace_back([&, n] {
      Mems<Byte> temp;
      BuildTerrain(fields[n], meshes[n], n % 3, true, {}, false, &temp);
    });
  for (std::thread &t : threads) t.join();
  for (Int n = 0; n < N; n++) EXPECT_EQ(TerrainMeshBytes(meshes[n]), expected[size_t(n)]) << "area " << n;
}
