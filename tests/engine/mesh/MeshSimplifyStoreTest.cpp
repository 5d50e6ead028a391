#include <gtest/gtest.h>

#include <cstdint>

#include "geometry/Tri.h"
#include "math/Color.h"
#include "math/Constants.h"
#include "mesh/MeshLod.h"
#include "mesh/MeshPart.h"
#include "support/BitChecksum.h"
#include "support/HeightGrids.h"

using namespace XN;
using XNTest::HeightGrid;
using XNTest::Hills;

namespace {
// The bytes of every array the parts hold, with their counts and array flags.
std::uint64_t PartsChecksum(const MeshLod &lod) {
  XNTest::BitChecksum sum;
  auto bytes = [&](const void *data, Int count, size_t size) {
    const Byte *b = static_cast<const Byte *>(data);
    for (size_t i = 0; b && i < size_t(count) * size; i++) sum.add(b[i]);
  };
  for (const MeshPart &part : lod.parts) {
    const MeshBase &m = part.base;
    sum.add(Dbl(m.flag()));
    bytes(m.position, m.vertexCount, sizeof(Vec));
    bytes(m.normal, m.vertexCount, sizeof(Vec));
    bytes(m.color, m.vertexCount, sizeof(Color));
    bytes(m.vertexFlag, m.vertexCount, sizeof(*m.vertexFlag));
    bytes(m.triVertices, m.triCount, sizeof(VecI));
  }
  return sum.h;
}
}  // namespace

// A level of three parts (two hill grids side by side sharing an edge, one grid faceted: each
// triangle with corners of its own, normals that differ slightly across every edge) keeps its
// simplified result bit for bit: the output weld is the generic one whichever way it is found.
TEST(MeshSimplifyStore, PartsGiveTheirFrozenResults) {
  struct Case {
    UInt flag;
    Flt color_tolerance;
    Int tris[3];
    std::uint64_t checksum;
  } cases[] = {
      {0, 0.03f, {750, 744, 332}, 6581541174648550410ull},
      {VERTEX_NORMAL | VERTEX_COLOR, 0.03f, {820, 818, 372}, 11522462735836688543ull},
      {VERTEX_NORMAL | VERTEX_COLOR, 1, {750, 744, 332}, 11963828361278181768ull},
  };
  for (const Case &c : cases) {
    MeshLod lod;
    lod.create(3);
    HeightGrid(lod.parts[0].base, 24, Hills, c.flag);
    HeightGrid(lod.parts[1].base, 24, [](Int x, Int z) { return Hills(x + 24, z); }, c.flag);
    lod.parts[1].base.move(Vec(24, 0, 0));
    MeshBase grid;
    HeightGrid(grid, 16, [](Int x, Int z) { return Hills(x, z + 30); }, c.flag);
    MeshBase &faceted = lod.parts[2].base;
    faceted.create(grid.triCount * 3, 0, grid.triCount, 0, c.flag);
    for (Int t = 0; t < grid.triCount; t++)
      for (Int k = 0; k < 3; k++) {
        Int from = (&grid.triVertices[t].x)[k], to = t * 3 + k;
        (&faceted.triVertices[t].x)[k] = to;
        faceted.position[to] = grid.position[from] + Vec(0, 0, 30);
      }
    for (MeshPart &part : lod.parts) {
      MeshBase &m = part.base;
      if (!c.flag) continue;
      if (&m == &faceted)
        for (Int t = 0; t < m.triCount; t++) {
          const VecI &f = m.triVertices[t];
          Vec n = GetNormal(m.position[f.x], m.position[f.y], m.position[f.z]);
          for (Int v : {f.x, f.y, f.z}) m.normal[v] = n;
        }
      else
        m.setNormals();
      for (Int i = 0; i < m.vertexCount; i++) m.color[i] = Color(Byte(128 + 40 * m.position[i].y), Byte(Int(m.position[i].x) % 7 * 30), 90, 255);
    }
    MeshLod out;
    lod.simplify(1, 0.05f, 1, c.color_tolerance, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX, &out);
    ASSERT_EQ(out.partCount(), 3) << c.flag;
    for (Int p = 0; p < 3; p++) EXPECT_EQ(out.parts[size_t(p)].base.triCount, c.tris[p]) << c.flag << " " << p;
    EXPECT_EQ(PartsChecksum(out), c.checksum) << c.flag << " " << c.color_tolerance;
  }
}
