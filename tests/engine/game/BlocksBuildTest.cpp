#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/Blocks.h"
#include "game/BlocksOcclusion.h"
#include "math/ColorArithmetic.h"
#include "math/Rounding.h"
#include "mesh/MeshBase.h"
#include "support/ColorWord.h"
#include "support/Heightmaps.h"
#include "support/MemoryDisplay.h"

using namespace XN;
using namespace XNTest;

namespace {
using BlocksCorner = std::array<float, 3>;
using BlocksFace = std::array<BlocksCorner, 4>;

// A map of areas laid out by the test.
struct BlocksTestMap : BlocksMap {
  Blocks *areas[3][3] = {};  // [z + 1][x + 1]
  Blocks *get(Int x, Int z) const override { return x >= -1 && x <= 1 && z >= -1 && z <= 1 ? areas[z + 1][x + 1] : nullptr; }
};

struct BlocksBuild : MemoryDisplay {
  AnyMaterials materials;
  MaterialPtr stone{u"stone"}, grass{u"grass"}, dirt{u"dirt"};
  Memp<BlocksLight> no_lights;

  static void Plain(Blocks &b, const BoxI *rect = nullptr, const BlocksMap *map = nullptr, Flt tex_scale = 1) {
    b.build(tex_scale, nullptr, rect, VecI2(0, 0), map, Memp<BlocksLight>(), false, -1);
  }
  static Int Quads(const Blocks &b) {
    Int n = 0;
    for (const MeshPart &p : b.mesh.parts) n += p.base.quadCount + p.base.triCount;
    return n;
  }
  // Every face of level 0 as its corner positions, sorted, with the part it is in.
  static std::vector<std::pair<Int, BlocksFace>> Faces(const Blocks &b) {
    std::vector<std::pair<Int, BlocksFace>> faces;
    for (Int i = 0; i < b.mesh.partCount(); i++) {
      const MeshBase &m = b.mesh.parts[size_t(i)].base;
      auto corner = [&](Int v) { return BlocksCorner{m.position[v].x, m.position[v].y, m.position[v].z}; };
      for (Int q = 0; q < m.quadCount; q++) {
        const VecI4 &v = m.quadVertices[q];
        BlocksFace f{corner(v.x), corner(v.y), corner(v.z), corner(v.w)};
        std::sort(f.begin(), f.end());
        faces.push_back({i, f});
      }
      EXPECT_EQ(m.triCount, 0);
    }
    std::sort(faces.begin(), faces.end());
    return faces;
  }
};
}  // namespace

TEST_F(BlocksBuild, OneBlockGivesSixOutwardQuads) {
  Blocks b;
  b.create(4, 1);
  ASSERT_TRUE(b.set(1, 0, 2, grass, stone, dirt));
  Plain(b, nullptr, nullptr, 0.5f);
  ASSERT_EQ(b.mesh.partCount(), 3);  // one part per palette entry after the null one
  Int quads = 0, vertices = 0;
  for (Int i = 0; i < 3; i++) {
    const MeshPart &part = b.mesh.parts[size_t(i)];
    const MeshBase &m = part.base;
    EXPECT_TRUE(part.material(0) == b.palette()[i + 1]);
    EXPECT_TRUE(part.hasRender());
    quads += m.quadCount, vertices += m.vertexCount;
    ASSERT_TRUE(m.normal && m.uv0 && m.color);
    for (Int v = 0; v < m.vertexCount; v++) {
      Vec out = m.position[v] - Vec(1.5f, 0.5f, 2.5f);
      EXPECT_GT(Dot(out, m.normal[v]), 0.4f);  // the faces run clockwise seen from outside
      EXPECT_EQ(Rgba(m.color[v]), 0xFFFFFFFFu);
    }
  }
  EXPECT_EQ(quads, 6);
  EXPECT_EQ(vertices, 24);  // corners of faces at an angle never weld
  // grass on top (the top quad at y + 1 with uv (x, -z) times the scale), dirt below, stone on
  // the four sides.
  auto part_of = [&](const MaterialPtr &m) -> const MeshBase & {
    for (Int i = 0; i < 3; i++)
      if (b.palette()[i + 1] == m) return b.mesh.parts[size_t(i)].base;
    return b.mesh.parts[0].base;
  };
  const MeshBase &top = part_of(grass);
  ASSERT_EQ(top.quadCount, 1);
  const VecI4 &q = top.quadVertices[0];
  for (Int v : {q.x, q.y, q.z, q.w}) {
    const Vec &p = top.position[v];
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(top.uv0[v].x, p.x * 0.5f);
    EXPECT_EQ(top.uv0[v].y, -p.z * 0.5f);
  }
  EXPECT_EQ(part_of(dirt).quadCount, 1);
  EXPECT_EQ(part_of(stone).quadCount, 4);
  EXPECT_EQ(b.mesh.box.min.x, 1);
  EXPECT_EQ(b.mesh.box.max.z, 3);
}

TEST_F(BlocksBuild, SharedFacesSubDivisionAndTypesBeyondTheList) {
  struct Case {
    const char *name;
    Int subdivision;
    std::vector<std::array<Int, 3>> blocks;
    Int quads;
  };
  const Case cases[] = {
      {"two side by side", 1, {{1, 0, 1}, {2, 0, 1}}, 10},
      {"two stacked", 1, {{1, 0, 1}, {1, 1, 1}}, 10},
      {"stacked over a gap", 1, {{1, 0, 1}, {1, 2, 1}}, 12},
      {"row of three", 1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 14},
      {"sub-division 2", 2, {{1, 0, 1}}, 24},
      {"sub-division 3", 3, {{1, 0, 1}}, 54},
      {"two at sub-division 2", 2, {{1, 0, 1}, {2, 0, 1}}, 40},
  };
  for (const Case &c : cases) {
    Blocks b;
    b.create(4, c.subdivision);
    for (const auto &p : c.blocks) b.set(p[0], p[1], p[2], stone);
    Plain(b);
    EXPECT_EQ(Quads(b), c.quads) << c.name;
    // Every corner on the sub-grid.
    const MeshBase &m = b.mesh.parts[0].base;
    for (Int v = 0; v < m.vertexCount; v++)
      for (Flt x : {m.position[v].x, m.position[v].y, m.position[v].z}) EXPECT_EQ(Flt(RoundInt(x * c.subdivision)), x * c.subdivision) << c.name;
  }
  // A cell naming a type the list does not hold shows nothing.
  Blocks b;
  b.create(4, 1);
  b.set(0, 0, 0, stone);
  b.set(0, 0, 0, nullptr, nullptr, nullptr);
  ASSERT_EQ(b.types().elms(), 2);
  ASSERT_TRUE(b.type(2, 0, 2, 2));
  ASSERT_TRUE(b.type(3, 0, 3, 200));
  Plain(b);
  EXPECT_EQ(Quads(b), 0);
}

TEST_F(BlocksBuild, BorderFacesFollowTheMapNeighbours) {
  Blocks here, right, small;
  here.create(4, 1), right.create(4, 1), small.create(3, 1);
  here.set(3, 0, 1, stone);
  right.set(0, 0, 1, stone);
  small.set(0, 0, 1, stone);
  BlocksTestMap map;
  map.area_size = 4;
  map.matrix.identity();
  Plain(here, nullptr, &map);
  EXPECT_EQ(Quads(here), 6);  // no area on the right
  map.areas[1][2] = &right;
  Plain(here, nullptr, &map);
  EXPECT_EQ(Quads(here), 5);
  for (const auto &f : Faces(here)) EXPECT_FALSE(f.second[0][0] == 4 && f.second[3][0] == 4);
  right.set(0, 0, 1, nullptr, nullptr, nullptr);
  Plain(here, nullptr, &map);
  EXPECT_EQ(Quads(here), 6);  // the neighbour's cell is empty
  right.set(0, 1, 1, stone);
  Plain(here, nullptr, &map);
  EXPECT_EQ(Quads(here), 6);  // another layer key
  map.areas[1][2] = &small;
  Plain(here, nullptr, &map);
  EXPECT_EQ(Quads(here), 6);  // another resolution is no neighbour
  // The same block at the left border with a block across it, and the front.
  Blocks left;
  left.create(4, 1);
  left.set(3, 0, 1, stone);
  here.set(3, 0, 1, nullptr, nullptr, nullptr);
  here.set(0, 0, 1, stone);
  map.areas[1][0] = &left;
  Plain(here, nullptr, &map);
  EXPECT_EQ(Quads(here), 5);
}

TEST_F(BlocksBuild, RectRebuildsReplaceOnlyTheEnlargedRegion) {
  Blocks b, whole;
  for (Blocks *x : {&b, &whole}) {
    x->create(12, 1);
    for (Int z = 0; z < 12; z++)
      for (Int xx = 0; xx < 12; xx++) x->set(xx, 0, z, (xx + z) % 3 ? stone : grass);
    x->set(1, 1, 1, dirt);
    x->set(10, 1, 10, dirt);
  }
  Plain(b);
  auto before = Faces(b);
  // Nothing changed: the same faces.
  BoxI one(VecI(6, 1, 6), VecI(6, 1, 6));
  Plain(b, &one);
  EXPECT_EQ(Faces(b), before);
  // A block added, then one removed: each rebuild matches a whole build of the same cells, and
  // the faces far from the rectangle stay where they were.
  struct Edit {
    VecI pos;
    Bool add;
  };
  for (const Edit &e : {Edit{VecI(6, 1, 6), true}, Edit{VecI(10, 1, 10), false}, Edit{VecI(0, 1, 0), true}}) {
    for (Blocks *x : {&b, &whole})
      if (e.add)
        x->set(e.pos.x, e.pos.y, e.pos.z, stone);
      else
        x->set(e.pos.x, e.pos.y, e.pos.z, nullptr, nullptr, nullptr);
    BoxI rect(e.pos, e.pos);
    Plain(b, &rect);
    Plain(whole);
    EXPECT_EQ(Faces(b), Faces(whole)) << e.pos.x;
  }
  EXPECT_EQ(Faces(b).size(), Faces(whole).size());
  // A rectangle wholly outside the area changes nothing.
  auto now = Faces(b);
  BoxI outside(VecI(20, 0, 20), VecI(25, 1, 25));
  Plain(b, &outside);
  EXPECT_EQ(Faces(b), now);
}

TEST_F(BlocksBuild, OcclusionShadesCornersAndSplitsAlongTheCloserDiagonal) {
  BlocksOcclusion occ;
  occ.create(2, 1, 0, 0, 0, false);
  Blocks b;
  b.create(8, 1);
  for (Int z = 0; z < 8; z++)
    for (Int x = 0; x < 8; x++) b.set(x, 0, z, stone);
  for (Int z = 0; z < 8; z++) b.set(4, 1, z, stone);  // a wall across the floor
  b.build(1, &occ, nullptr, VecI2(0, 0), nullptr, no_lights, true, -1);
  const MeshBase &m = b.mesh.parts[0].base;
  Int white_floor = 0, dark_floor = 0, split = 0;
  for (Int v = 0; v < m.vertexCount; v++) {
    if (m.position[v].y != 1 || m.normal[v].y < 0.9f) continue;
    Flt x = m.position[v].x;
    if (x <= 1) white_floor += m.color[v].r == 255;
    if (x == 4) dark_floor += m.color[v].r < 255;  // at the foot of the wall
    EXPECT_EQ(m.color[v].r, m.color[v].g);
    EXPECT_EQ(m.color[v].a, 255);
  }
  EXPECT_GT(white_floor, 0);
  EXPECT_GT(dark_floor, 0);
  for (Int q = 0; q < m.quadCount; q++) {
    const VecI4 &i = m.quadVertices[q];
    Int d02 = ColorDiffSum(m.color[i.x], m.color[i.z]), d13 = ColorDiffSum(m.color[i.y], m.color[i.w]);
    EXPECT_GE(d02, d13);  // the buffers split along corners 1 and 3
    split += d02 > d13;
  }
  EXPECT_GT(split, 0);
}

TEST_F(BlocksBuild, OptimizedBuffersMergeCoplanarFacesAndKeepTheGeometry) {
  // An 8 x 8 layer, without occlusion and with it (corners shaded by the occlusion keep their
  // own faces where the colours do not interpolate).
  BlocksOcclusion occ;
  occ.create(2, 1, 0, 0, 0, false);
  const BlocksOcclusion *occlusions[2] = {nullptr, &occ};
  for (const BlocksOcclusion *occlusion : occlusions) {
    Blocks plain, merged;
    for (Blocks *b : {&plain, &merged}) {
      b->create(8, 1);
      for (Int z = 0; z < 8; z++)
        for (Int x = 0; x < 8; x++) b->set(x, 0, z, stone);
    }
    plain.build(1, occlusion, nullptr, VecI2(0, 0), nullptr, no_lights, false, -1);
    merged.build(1, occlusion, nullptr, VecI2(0, 0), nullptr, no_lights, true, -1);
    ASSERT_EQ(merged.mesh.partCount(), 1);
    const MeshPart &p = plain.mesh.parts[0], &m = merged.mesh.parts[0];
    EXPECT_EQ(p.render.triCount, 2 * (64 * 2 + 8 * 4));
    EXPECT_LT(m.render.triCount, p.render.triCount) << (occlusion != nullptr);
    if (!occlusion) {
      EXPECT_LE(m.render.triCount, 2 * (8 * 2 + 4));  // rows at least, on every side
    }
    EXPECT_EQ(Faces(merged), Faces(plain));  // the geometry itself is not merged
    EXPECT_EQ(m.base.vertexCount, p.base.vertexCount);
    Flt area_plain = p.render.area(), area_merged = m.render.area();
    EXPECT_NEAR(area_merged, area_plain, 1e-3f);
    EXPECT_TRUE(merged.mesh.box.min == plain.mesh.box.min && merged.mesh.box.max == plain.mesh.box.max);
  }
  // A longest side of 2.5 blocks: merged faces two blocks long at most, so more triangles than
  // without a limit, and no triangle side beyond the limit.
  Int tris[2];
  for (Int k = 0; k < 2; k++) {
    Blocks b;
    b.create(8, 1);
    for (Int x = 0; x < 8; x++) b.set(x, 0, 0, stone);
    b.build(1, nullptr, nullptr, VecI2(0, 0), nullptr, no_lights, true, k ? 2.5f : -1);
    const MeshBase back(b.mesh.parts[0].render);
    tris[k] = back.triCount;
    for (Int t = 0; t < back.triCount && k; t++) {
      const VecI &c = back.triVertices[t];
      const Vec &a = back.position[c.x], &b1 = back.position[c.y], &c1 = back.position[c.z];
      EXPECT_LE(std::max({Dist(a, b1), Dist(b1, c1), Dist(c1, a)}), 2.5f) << t;
    }
  }
  EXPECT_EQ(tris[0], 2 * 6);  // one quad per side of the row
  EXPECT_GT(tris[1], tris[0]);
}
