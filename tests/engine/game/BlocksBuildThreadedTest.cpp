/*
 * Builds two block areas on two threads at once and compares each with a copy built beforehand on
 * the main thread. Both workers read the same occlusion object while writing only to their own
 * area, so a build that kept scratch state shared between areas could show up as differing
 * vertices.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "game/Blocks.h"
#include "game/BlocksOcclusion.h"
#include "mesh/MeshBase.h"
#include "support/Heightmaps.h"
#include "support/MemoryDisplay.h"

using namespace XN;
using namespace XNTest;

namespace {
struct BlocksBuildThreaded : MemoryDisplay {
  AnyMaterials materials;
  MaterialPtr stone{u"stone"}, grass{u"grass"};

  // Hills of the given phase over a 12 x 12 area with an overhang.
  void Fill(Blocks &b, Int phase) {
    b.create(12, 1);
    for (Int z = 0; z < 12; z++)
      for (Int x = 0; x < 12; x++) {
        // Heights run from 3 to 7: at phase 0, column (0, 0) is 3 high and (1, 0) is 6.
        Int h = 3 + (x * 3 + z * 5 + phase) % 5;
        for (Int y = 0; y < h; y++) b.set(x, y, z, y == h - 1 ? grass : stone);
      }
    // Column (5, 5) is 3 high at phase 0 and 5 at phase 2, so this block hangs free above it.
    b.set(5, 9, 5, stone);
  }
  // Positions and colours of every vertex of every part, in order.
  static std::vector<std::array<float, 4>> Vertices(const Blocks &b) {
    std::vector<std::array<float, 4>> out;
    for (const MeshPart &part : b.mesh.parts)
      for (Int v = 0; v < part.base.vertexCount; v++)
        out.push_back({part.base.position[v].x, part.base.position[v].y, part.base.position[v].z, Flt(part.base.color[v].r)});
    return out;
  }
};
}  // namespace

TEST_F(BlocksBuildThreaded, AreasBuildOnWorkersAsOnOneThread) {
  BlocksOcclusion occ;
  occ.create(2, 1, 0, 0, 0, false);
  Blocks a, b, a1, b1;
  Fill(a, 0), Fill(b, 2), Fill(a1, 0), Fill(b1, 2);
  a1.build(1, &occ, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1);
  b1.build(1, &occ, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1);
  std::thread ta([&] { a.build(1, &occ, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1); });
  std::thread tb([&] { b.build(1, &occ, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1); });
  ta.join();
  tb.join();
  // Exact equality, order included; both threads are joined before the meshes are read.
  EXPECT_EQ(Vertices(a), Vertices(a1));
  EXPECT_EQ(Vertices(b), Vertices(b1));
  // Keeps two empty meshes from passing as equal.
  EXPECT_GT(Vertices(a).size(), 100u);
}
