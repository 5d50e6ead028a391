#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "game/HeightmapMesh.h"
#include "math/ColorArithmetic.h"
#include "math/Random.h"
#include "memory/OutOfMemory.h"
#include "mesh/Material.h"
#include "support/Heightmaps.h"
#include "support/HeightmapMeshes.h"
#include "support/MemoryDisplay.h"

using namespace XN;
using namespace XNTest;

namespace {
struct HeightmapMesh : MemoryDisplay {
  AnyMaterials materials;
  MaterialPtr grass{u"grass"}, zeta{u"zeta"}, alpha{u"alpha"};
};

// Triangles of level z by the counts of the build: every covered cell gives two; a further
// level covers the inner (cells - 2)^2 cells and adds a fan per border segment and a ring
// segment per inner cell along each side.
Int ExpectedTriangles(Int R, Int lod, Int z) {
  Int C = R - 1, step = 1 << (lod + z), cells = C / step;
  if (!z) return 2 * cells * cells;
  Int border_step = (1 << lod) << (z > 2 ? z - 2 : 0);
  return 2 * (cells - 2) * (cells - 2) + 4 * (C / border_step) + 4 * (cells - 2);
}

using TerrainKey = std::tuple<float, float, float>;
TerrainKey KeyOf(const Vec &p) { return {p.x, p.y, p.z}; }

// Heights of a world function sampled at area (ax, ay) of resolution R: areas share border lines.
Flt WorldHeight(Int X, Int Y) { return std::sin(X * 0.21f) * 0.03f + std::cos(Y * 0.17f + X * 0.05f) * 0.04f + Flt((X * 7 + Y * 3) % 5) * 0.002f; }
void WorldArea(Heightmap &h, Int R, Int ax, Int ay, const MaterialPtr &m) {
  Flat(h, R, 0, m);
  for (Int y = 0; y < R; y++)
    for (Int x = 0; x < R; x++) h.height(x, y, WorldHeight(ax * (R - 1) + x, ay * (R - 1) + y));
}

void RandomHeights(Heightmap &h, Random &rnd, Flt amplitude) {
  for (Int y = 0; y < h.resolution(); y++)
    for (Int x = 0; x < h.resolution(); x++) h.height(x, y, rnd.range(-amplitude, amplitude));
}

// Each vertex gets one to three of the palette entries 1..count with random weights.
void RandomMaterials(Heightmap &h, Random &rnd, Int count) {
  for (Int y = 0; y < h.resolution(); y++)
    for (Int x = 0; x < h.resolution(); x++) {
      VecB index(Byte(1 + rnd.below(UInt(count))), Byte(rnd.below(UInt(count + 1))), Byte(rnd.below(UInt(count + 1))));
      h.setMaterialIndex(x, y, index, VecB(Byte(rnd.below(256)), Byte(rnd.below(256)), Byte(rnd.below(256))));
    }
}
}  // namespace

// The tutorial's call on a flat 65-map with one material, and the level rules at other sizes.
TEST_F(HeightmapMesh, LevelsTrianglesAndDistances) {
  struct Case {
    Int res, lod, levels;
    std::vector<Int> tris;
  } cases[] = {
      {65, 0, 4, {8192, 2176, 704, 224}},
      {3, 0, 1, {8}},
      {65, 5, 2, {512, 160}},  // lod clamped to 2
      {65, -3, 4, {8192, 2176, 704, 224}},
      {9, 2, 1, {8}},
      {9, 0, 3, {128, 48, 32}},
      {129, 0, 4, {32768, 8448, 2432, 704}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "R " << c.res << " lod " << c.lod);
    Heightmap h;
    Flat(h, c.res, 0.25f, grass);
    Mesh mesh;
    BuildTerrain(h, mesh, c.lod);
    ASSERT_EQ(mesh.lodCount(), c.levels);
    Int lod = c.lod < 0 ? 0 : c.lod > 2 ? 2 : c.lod;
    for (Int z = 0; z < c.levels; z++) {
      const MeshLod &level = mesh.lod(z);
      ASSERT_EQ(level.partCount(), 1);
      const MeshPart &part = level.parts[0];
      EXPECT_EQ(part.render.triCount, c.tris[size_t(z)]);
      EXPECT_EQ(part.render.triCount, ExpectedTriangles(c.res, lod, z));
      EXPECT_EQ(part.render.indexBuffer.indNum, 3 * part.render.triCount);
      EXPECT_TRUE(part.render.is16());
      EXPECT_EQ(part.render.format, UInt(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_COLOR | TRI_VERTICES));
      EXPECT_EQ(part.vtxHeightmap, 6);
      EXPECT_EQ(part.material(0), grass);
      EXPECT_FALSE(part.material1);
      Flt d = Flt(1 << z) * (z == 3 ? 1.5f : 1) * 0.6f;  // flat: roughness 0 gives k = 0.6
      EXPECT_FLOAT_EQ(level.dist, d * d);
      // Flat: straight-up normals, nothing occluded, every index used.
      std::vector<Int> ind = TerrainIndices(part);
      std::set<Int> used(ind.begin(), ind.end());
      EXPECT_EQ(Int(used.size()), part.render.vtxs());
      for (const TerrainVertex &v : TerrainVertices(part)) {
        ASSERT_EQ(Of(v.normal), (std::array<int, 4>{128, 255, 128, 128}));
        ASSERT_EQ(Of(v.color), Of(Color(255, 255, 255, 255)));
        ASSERT_EQ(v.pos.y, 0.25f);
      }
    }
    EXPECT_EQ(mesh.lod(0).parts[0].render.vtxs(), ((c.res - 1) / (1 << lod) + 1) * ((c.res - 1) / (1 << lod) + 1));
    EXPECT_EQ(Of(mesh.box.min), Of(Vec(0, 0.25f, 0)));
    EXPECT_EQ(Of(mesh.box.max), Of(Vec(1, 0.25f, 1)));
    EXPECT_EQ(Of(mesh.lodCenter), Of(Vec(0.5f, 0.25f, 0.5f)));
  }
}

// Position, packed normal, colour; blend weights only with a second material, as
// 255 - b1 - b2, b1, b2, 0 in the order of the part's (name-sorted) materials.
TEST_F(HeightmapMesh, VertexLayoutBytes) {
  Heightmap h;
  Flat(h, 5, 0, grass);
  h.height(1, 2, 0.5f);
  Mesh mesh;
  BuildTerrain(h, mesh, 0, false);  // no occlusion and no colours: no colour component
  ASSERT_EQ(mesh.lod(0).partCount(), 1);
  EXPECT_EQ(mesh.lod(0).parts[0].render.vtxSize(), 16);

  BuildTerrain(h, mesh);
  const MeshPart &part = mesh.lod(0).parts[0];
  ASSERT_EQ(part.render.vtxSize(), 20);
  const Byte *v = part.render.vertexBuffer.lockRead();
  ASSERT_TRUE(v);
  Bool found = false;
  for (Int i = 0; i < part.render.vtxs(); i++, v += 20) {
    Flt pos[3];
    std::memcpy(pos, v, 12);
    if (pos[0] != 0.25f || pos[2] != 0.5f) continue;
    found = true;
    EXPECT_EQ(pos[1], 0.5f);
    // Slopes: dx = H(0, 2) - H(2, 2) = 0, dz = H(1, 1) - H(1, 3) = 0: straight up.
    EXPECT_EQ(v[12], 128);
    EXPECT_EQ(v[13], 255);
    EXPECT_EQ(v[14], 128);
    EXPECT_EQ(v[15], 128);
    EXPECT_EQ(v[16], v[17]);  // occlusion as grey, opaque
    EXPECT_EQ(v[17], v[18]);
    EXPECT_EQ(v[19], 255);
  }
  part.render.vertexBuffer.unlockRead();
  EXPECT_TRUE(found);

  // Two materials on every vertex: zeta (index 1) 200 and alpha (index 2) 55. The part keeps
  // both; sorted by name, zeta comes first and its weight byte with it.
  Flat(h, 5, 0, zeta);
  for (Int y = 0; y < 5; y++)
    for (Int x = 0; x < 5; x++) h.setMaterial(x, y, zeta, alpha, nullptr, VecB(200, 55, 0));
  BuildTerrain(h, mesh);
  ASSERT_EQ(mesh.lod(0).partCount(), 1);
  const MeshPart &multi = mesh.lod(0).parts[0];
  EXPECT_EQ(multi.render.format, UInt(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_COLOR | VERTEX_MATERIAL | TRI_VERTICES));
  ASSERT_EQ(multi.render.vtxSize(), 24);
  EXPECT_EQ(multi.render.vtxOfs(VERTEX_MATERIAL), 16);
  EXPECT_EQ(multi.render.vtxOfs(VERTEX_COLOR), 20);
  EXPECT_EQ(multi.material(0), zeta);
  EXPECT_EQ(multi.material1, alpha);
  EXPECT_FALSE(multi.material2);
  EXPECT_TRUE(multi.multiKey);
  for (const TerrainVertex &t : TerrainVertices(multi)) {
    ASSERT_EQ(Of(t.weights), (std::array<int, 4>{200, 55, 0, 0}));
    ASSERT_EQ(Of(t.normal), (std::array<int, 4>{128, 255, 128, 128}));
    ASSERT_EQ(Of(t.color), Of(Color(255, 255, 255, 255)));
  }
}

// The histogram rule: a material far below the first is dropped (5 at 255 and 3 at 10 on every
// corner: 40 <= 0.055 x 1020), as is a third far below the first two; cells without any
// material get no triangles unless asked.
TEST_F(HeightmapMesh, MaterialSetsAndEmptyCells) {
  MaterialPtr m[6] = {nullptr, MaterialPtr(u"m1"), MaterialPtr(u"m2"), MaterialPtr(u"m3"), MaterialPtr(u"m4"), MaterialPtr(u"m5")};
  struct Case {
    VecB index, weights;
    Int materials;  // slots the part keeps
  } cases[] = {
      {{5, 3, 0}, {255, 10, 0}, 1},
      {{5, 3, 0}, {200, 55, 0}, 2},
      {{5, 3, 4}, {120, 120, 10}, 2},  // (480 + 480) x 0.055 >= 40: the third goes
      {{5, 3, 4}, {100, 100, 55}, 3},
  };
  for (const Case &c : cases) {
    Heightmap h;
    Flat(h, 3, 0, m[1]);
    for (Int i = 2; i <= 5; i++) h.setMaterial(0, 0, m[i], nullptr, nullptr, VecB(255, 0, 0));  // palette 1..5
    ASSERT_EQ(h.materials(), 6);
    for (Int y = 0; y < 3; y++)
      for (Int x = 0; x < 3; x++) h.setMaterialIndex(x, y, c.index, c.weights);
    Mesh mesh;
    BuildTerrain(h, mesh);
    ASSERT_EQ(mesh.lod(0).partCount(), 1);
    const MeshPart &part = mesh.lod(0).parts[0];
    EXPECT_EQ(part.material(0), m[5]);
    EXPECT_EQ(Bool(part.material1), c.materials > 1);
    EXPECT_EQ(Bool(part.material2), c.materials > 2);
    EXPECT_EQ(part.render.vtxOfs(VERTEX_MATERIAL) >= 0, c.materials > 1);
    for (const TerrainVertex &t : TerrainVertices(part)) {
      ASSERT_EQ(t.weights.x, c.materials > 1 ? 255 - t.weights.y - t.weights.z : 0);
      ASSERT_EQ(t.weights.w, 0);
    }
  }

  // No material anywhere: no part, unless empty cells are kept.
  Heightmap h;
  Flat(h, 9, 0);
  Mesh mesh;
  BuildTerrain(h, mesh);
  EXPECT_EQ(mesh.lodCount(), 1);
  EXPECT_EQ(mesh.lod(0).partCount(), 0);
  BuildTerrain(h, mesh, 0, true, {}, true);
  ASSERT_EQ(mesh.lodCount(), 3);
  ASSERT_EQ(mesh.lod(0).partCount(), 1);
  EXPECT_FALSE(mesh.lod(0).parts[0].material(0));
  EXPECT_EQ(mesh.lod(0).parts[0].render.triCount, 128);
  EXPECT_EQ(mesh.lod(0).parts[0].render.vtxOfs(VERTEX_MATERIAL), -1);

  // Half the field with a second material: cells of each kind and their parts.
  Flat(h, 9, 0, m[1]);
  for (Int y = 0; y < 9; y++)
    for (Int x = 5; x < 9; x++) h.setMaterial(x, y, m[2], nullptr, nullptr, VecB(255, 0, 0));
  BuildTerrain(h, mesh);
  ASSERT_EQ(mesh.lod(0).partCount(), 3);  // m1, m2, and both on the cells between
  Int tris = 0;
  for (const MeshPart &p : mesh.lod(0).parts) tris += p.render.triCount;
  EXPECT_EQ(tris, 128);
}

// A step darkens the vertex at its foot; a plateau away from the edge stays open.
TEST_F(HeightmapMesh, OcclusionAtAStep) {
  Heightmap h;
  Flat(h, 65, 0, grass);
  for (Int y = 0; y < 65; y++)
    for (Int x = 32; x < 65; x++) h.height(x, y, 0.2f);
  Mesh mesh;
  BuildTerrain(h, mesh);
  std::map<std::pair<Int, Int>, Color> color;
  for (const TerrainVertex &v : TerrainVertices(mesh.lod(0).parts[0])) color[{Int(std::lround(v.pos.x * 64)), Int(std::lround(v.pos.z * 64))}] = v.color;
  ASSERT_EQ(color.size(), 65u * 65u);
  auto at = [&](Int x, Int y) { return color[std::make_pair(x, y)]; };
  EXPECT_LT(at(30, 32).r, 200);
  EXPECT_EQ(at(30, 32).a, 255);
  EXPECT_EQ(at(50, 32).r, 255);
  EXPECT_EQ(at(10, 32).r, 255);
  EXPECT_EQ(at(50, 0).r, 255);  // the border extrapolates the flat plateau
  EXPECT_GT(mesh.lod(0).dist, 0.6f * 0.6f);  // rough terrain: a larger distance factor
}

// Each cell is cut along the diagonal whose corners differ less in height (the other one on a
// tie): a 3-map's four cells, both triangles of each sharing the chosen diagonal.
TEST_F(HeightmapMesh, CellDiagonals) {
  struct Case {
    const char *what;
    Flt heights[3][3];   // [y][x]
    Bool rising[2][2];   // [cell y][cell x]: cut from (x0, y0) to (x1, y1), else (x1, y0) to (x0, y1)
  } cases[] = {
      {"flat", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{false, false}, {false, false}}},
      {"rising with x + y", {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}, {{false, false}, {false, false}}},
      {"rising with x - y", {{2, 3, 4}, {1, 2, 3}, {0, 1, 2}}, {{true, true}, {true, true}}},
      {"raised middle", {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {{false, true}, {true, false}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Heightmap h;
    Flat(h, 3, 0, grass);
    for (Int y = 0; y < 3; y++)
      for (Int x = 0; x < 3; x++) h.height(x, y, c.heights[y][x] * 0.1f);
    Mesh mesh;
    BuildTerrain(h, mesh);
    ASSERT_EQ(mesh.lod(0).partCount(), 1);
    const MeshPart &part = mesh.lod(0).parts[0];
    std::vector<TerrainVertex> v = TerrainVertices(part);
    std::vector<Int> ind = TerrainIndices(part);
    ASSERT_EQ(ind.size(), 4u * 2 * 3);
    Int seen[2][2] = {};
    for (size_t t = 0; t < ind.size(); t += 3)
      for (Int k = 0; k < 3; k++) {
        const Vec &a = v[size_t(ind[t + size_t(k)])].pos, &b = v[size_t(ind[t + size_t(k + 1) % 3])].pos;
        Int ax = Int(std::lround(a.x * 2)), ay = Int(std::lround(a.z * 2)), bx = Int(std::lround(b.x * 2)), by = Int(std::lround(b.z * 2));
        if (ax == bx || ay == by) continue;  // a side of the cell
        Int cx = std::min(ax, bx), cy = std::min(ay, by);
        EXPECT_EQ((ax - bx) * (ay - by) > 0, c.rising[cy][cx]) << "cell " << cx << "," << cy;
        seen[cy][cx]++;
      }
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 2; x++) EXPECT_EQ(seen[y][x], 2) << "cell " << x << "," << y;
  }
}

// In a 3 x 3 block sampled from one function and built with all their neighbours, the middle
// area and its right neighbour agree on normals and occlusion along their shared border, and
// the neighbours change what the border would be alone.
TEST_F(HeightmapMesh, NeighboursShareTheBorder) {
  constexpr Int R = 33;
  Heightmap area[3][3];
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 3; x++) WorldArea(area[y][x], R, x, y, grass);
  auto sides = [&](Int x, Int y) {
    TerrainSides s;
    auto at = [&](Int dx, Int dy) -> const Heightmap * {
      Int ax = x + dx, ay = y + dy;
      return ax >= 0 && ax < 3 && ay >= 0 && ay < 3 ? &area[ay][ax] : nullptr;
    };
    const Heightmap *n[8] = {at(-1, 0), at(1, 0), at(0, -1), at(0, 1), at(-1, -1), at(-1, 1), at(1, -1), at(1, 1)};
    std::memcpy(s.side, n, sizeof(n));
    return s;
  };
  Mesh middle, right, alone;
  BuildTerrain(area[1][1], middle, 0, true, sides(1, 1));
  BuildTerrain(area[1][2], right, 0, true, sides(2, 1));
  BuildTerrain(area[1][1], alone);
  auto column = [](const Mesh &m, Flt x) {
    std::map<Flt, TerrainVertex> out;
    for (const TerrainVertex &v : TerrainVertices(m.lod(0).parts[0]))
      if (v.pos.x == x) out[v.pos.z] = v;
    return out;
  };
  std::map<Flt, TerrainVertex> a = column(middle, 1), b = column(right, 0), c = column(alone, 1);
  ASSERT_EQ(a.size(), size_t(R));
  ASSERT_EQ(b.size(), size_t(R));
  Int differs = 0;
  for (auto &[z, v] : a) {
    SCOPED_TRACE(z);
    EXPECT_EQ(v.pos.y, b[z].pos.y);
    EXPECT_EQ(Of(v.normal), Of(b[z].normal));
    EXPECT_EQ(Of(v.color), Of(b[z].color));
    differs += Of(v.normal) != Of(c[z].normal) || Of(v.color) != Of(c[z].color);
  }
  EXPECT_GT(differs, R / 2);
}

// Random maps and materials: every border vertex of a further level lies on a level-0 border
// vertex, and every triangle runs clockwise seen from +Y.
TEST_F(HeightmapMesh, CrackFreeAndClockwise) {
  Random rnd(1234ull, 5678ull);
  MaterialPtr m[4] = {MaterialPtr(u"a"), MaterialPtr(u"b"), MaterialPtr(u"c"), MaterialPtr(u"d")};
  for (Int round = 0; round < 8; round++) {
    Int res = round < 4 ? 65 : round < 6 ? 33 : 129, lod = round % 3;
    SCOPED_TRACE(testing::Message() << "R " << res << " lod " << lod);
    Heightmap h;
    Flat(h, res, 0, m[0]);
    for (Int i = 1; i < 4; i++) h.setMaterial(0, 0, m[i], nullptr, nullptr, VecB(255, 0, 0));
    RandomHeights(h, rnd, 0.1f);
    RandomMaterials(h, rnd, 4);
    Mesh mesh;
    BuildTerrain(h, mesh, lod, round & 1);
    ASSERT_GE(mesh.lodCount(), 2);
    auto on_border = [](const Vec &p) { return p.x == 0 || p.x == 1 || p.z == 0 || p.z == 1; };
    std::set<TerrainKey> border0;
    for (const MeshPart &part : mesh.lod(0).parts)
      for (const TerrainVertex &v : TerrainVertices(part))
        if (on_border(v.pos)) border0.insert(KeyOf(v.pos));
    EXPECT_EQ(Int(border0.size()), 4 * ((res - 1) >> lod));
    for (Int z = 0; z < mesh.lodCount(); z++)
      for (const MeshPart &part : mesh.lod(z).parts) {
        std::vector<TerrainVertex> v = TerrainVertices(part);
        for (const TerrainVertex &t : v)
          if (z && on_border(t.pos)) {
            ASSERT_TRUE(border0.count(KeyOf(t.pos))) << "level " << z;
          }
        std::vector<Int> ind = TerrainIndices(part);
        ASSERT_EQ(Int(ind.size()), part.render.triCount * 3);
        for (size_t i = 0; i < ind.size(); i += 3) {
          const Vec &a = v[size_t(ind[i])].pos, &b = v[size_t(ind[i + 1])].pos, &c = v[size_t(ind[i + 2])].pos;
          Flt cross = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
          ASSERT_LT(cross, 0) << "level " << z << " triangle " << i / 3;
        }
      }
    // Every level covers the unit square: the triangles' areas add up to 1.
    for (Int z = 0; z < mesh.lodCount(); z++) {
      Dbl area = 0;
      for (const MeshPart &part : mesh.lod(z).parts) {
        std::vector<TerrainVertex> v = TerrainVertices(part);
        std::vector<Int> ind = TerrainIndices(part);
        for (size_t i = 0; i < ind.size(); i += 3) {
          const Vec &a = v[size_t(ind[i])].pos, &b = v[size_t(ind[i + 1])].pos, &c = v[size_t(ind[i + 2])].pos;
          area -= 0.5 * ((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
        }
      }
      EXPECT_NEAR(area, 1.0, 1e-5) << "level " << z;
    }
  }
}

// No heights deletes the mesh; a neighbour of another resolution changes nothing; a work buffer
// of any size is resized to the one size and serves like the build's own.
TEST_F(HeightmapMesh, BadInputs) {
  Heightmap h, empty, other;
  Flat(h, 17, 0, grass);
  Random rnd(7ull, 8ull);
  RandomHeights(h, rnd, 0.05f);
  Mesh mesh, reference;
  BuildTerrain(h, mesh);
  ASSERT_GT(mesh.lodCount(), 1);
  BuildTerrain(empty, mesh);
  EXPECT_EQ(mesh.lodCount(), 1);
  EXPECT_EQ(mesh.lod(0).partCount(), 0);
  Heightmap tiny;
  Flat(tiny, 3, 0, grass);
  BuildTerrain(tiny, mesh, 2);  // a step of 4 over 2 cells: no cell fits
  EXPECT_EQ(mesh.lodCount(), 1);
  EXPECT_EQ(mesh.lod(0).partCount(), 0);

  BuildTerrain(h, reference);
  std::vector<Byte> expected = TerrainMeshBytes(reference);
  Flat(other, 33, 1, grass);
  TerrainSides sides;
  for (const Heightmap *&s : sides.side) s = &other;
  BuildTerrain(h, mesh, 0, true, sides);
  EXPECT_EQ(TerrainMeshBytes(mesh), expected);

  for (Int size : {0, 1, 1065023, 1065025, 3000000}) {
    Mems<Byte> temp;
    temp.setNum(size);
    BuildTerrain(h, mesh, 0, true, {}, false, &temp);
    EXPECT_EQ(temp.elms(), HeightmapMeshWorkBytes);
    EXPECT_EQ(TerrainMeshBytes(mesh), expected) << size;
  }
}

// No allocation per vertex: a reused work buffer leaves only the mesh's own blocks, as many for
// a 65-map as for a 33-map of the same levels and parts, and as many as making those levels,
// parts and buffers by hand. Each count starts from an empty mesh with the device's upload and
// deletion queues emptied, so their growth is never counted.
TEST_F(HeightmapMesh, AllocationsAreTheMeshsOwn) {
  auto flush = [] {
    GlUploadStep(1LL << 40);
    GlDeleteQueued();
  };
  Mems<Byte> temp;
  auto count = [&](Int res, Bool reuse) {
    Heightmap h;
    Flat(h, res, 0, grass);
    Mesh mesh;
    BuildTerrain(h, mesh, 0, true, {}, false, &temp);  // warm: declarations, the buffer
    mesh.del();
    flush();
    Long before = ThreadAllocCount();
    BuildTerrain(h, mesh, 0, true, {}, false, reuse ? &temp : nullptr);
    return ThreadAllocCount() - before;
  };
  Long at65 = count(65, true), at33 = count(33, true);
  EXPECT_EQ(at65, at33);
  EXPECT_EQ(count(65, false), at65 + 1);  // the build's own work buffer

  Heightmap h;
  Flat(h, 65, 0, grass);
  Mesh built, by_hand;
  BuildTerrain(h, built, 0, true, {}, false, &temp);
  flush();
  Long before = ThreadAllocCount();
  by_hand.setLods(built.lodCount());
  for (Int z = 0; z < built.lodCount(); z++) {
    by_hand.lod(z).create(1);
    const MeshRender &r = built.lod(z).parts[0].render;
    MeshPart &part = by_hand.lod(z).parts[0];
    ASSERT_TRUE(part.render.createBuffers(r.vtxs(), r.triCount, r.format, true));
    part.setMaterials(grass, nullptr, nullptr, nullptr, z);
  }
  EXPECT_EQ(ThreadAllocCount() - before, at65);
}

// Vertex colours: the colour image's pixel times the occlusion byte, or the pixel alone without
// occlusion; the further levels read the halved image.
TEST_F(HeightmapMesh, ColoursTimesOcclusion) {
  Heightmap h;
  Flat(h, 17, 0, grass);
  for (Int y = 0; y < 17; y++)
    for (Int x = 0; x < 17; x++) {
      h.color(x, y, Color(Byte(x * 15), Byte(y * 15), 90, 255));
      if (x >= 9) h.height(x, y, 0.3f);
    }
  for (Bool occlusion : {false, true}) {
    Mesh plain, colored;
    BuildTerrain(h, colored, 0, occlusion);
    Heightmap white = h;
    for (Int y = 0; y < 17; y++)
      for (Int x = 0; x < 17; x++) white.color(x, y, Color(255, 255, 255, 255));
    white.cleanColor();
    ASSERT_FALSE(white.hasColor());
    BuildTerrain(white, plain, 0, true);
    std::vector<TerrainVertex> a = TerrainVertices(colored.lod(0).parts[0]), ao = TerrainVertices(plain.lod(0).parts[0]);
    ASSERT_EQ(a.size(), ao.size());
    Int darkened = 0;
    for (size_t i = 0; i < a.size(); i++) {
      Int x = Int(std::lround(a[i].pos.x * 16)), y = Int(std::lround(a[i].pos.z * 16));
      Color expected = occlusion ? ColorMulRGB(h.color(x, y), ao[i].color.r) : h.color(x, y);
      ASSERT_EQ(Of(a[i].color), Of(expected)) << x << "," << y;
      darkened += ao[i].color.r < 255;
    }
    EXPECT_GT(darkened, 0);
    ASSERT_GE(colored.lodCount(), 2);
    EXPECT_GE(colored.lod(1).parts[0].render.vtxOfs(VERTEX_COLOR), 0);
  }
}
