#include "mesh/MeshSimplify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "geometry/Tri.h"
#include "math/Constants.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "support/BitChecksum.h"
#include "support/HeightGrids.h"

using namespace XN;
using XNTest::HeightGrid;
using XNTest::Hills;

namespace {
using Point = std::tuple<Flt, Flt, Flt>;

// The settings of the terrain area mesh and of the mesh handed to physics.
struct SimplifySettings {
  Flt fraction, max_error, uv, color, material, normal_angle;
  Bool keep_border;
  Flt border_penalty;
  SIMPLIFY_MODE mode;
};
const SimplifySettings TerrainSettings{1, 0.05f, 1, 0.03f, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX};
const SimplifySettings PhysicsSettings{1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX};
// Far coarser: vertices gather long plane lists.
const SimplifySettings CoarseSettings{1, 2, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX};
// Stopped by the triangle count while cheap collapses remain; without an error limit (collapses
// go on until every edge left is refused).
const SimplifySettings CutShortSettings{0.3f, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX};
const SimplifySettings UnlimitedSettings{1, std::numeric_limits<Flt>::infinity(), 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX};

MeshBase &Simplify(MeshBase &m, const SimplifySettings &s, MeshBase *dest = nullptr) {
  return m.simplify(s.fraction, s.max_error, s.uv, s.color, s.material, s.normal_angle, s.keep_border, s.border_penalty, s.mode, dest);
}

Bool OnGridBorder(const Vec &p, Flt n) { return p.x == 0 || p.z == 0 || p.x == n || p.z == n; }

std::vector<Point> BorderPoints(const MeshBase &m, Flt n) {
  std::vector<Point> out;
  for (Int i = 0; i < m.vertexCount; i++)
    if (OnGridBorder(m.position[i], n)) out.emplace_back(m.position[i].x, m.position[i].y, m.position[i].z);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Every array of the two records byte for byte.
Bool SameMesh(const MeshBase &a, const MeshBase &b) {
  if (a.flag() != b.flag() || a.vertexCount != b.vertexCount || a.edgeCount != b.edgeCount || a.triCount != b.triCount || a.quadCount != b.quadCount)
    return false;
  MeshBase x(a, 0xFFFFFFFF), y(b, 0xFFFFFFFF);
  auto same = [](const void *p, const void *q, Long bytes) { return (!p && !q) || (p && q && !std::memcmp(p, q, size_t(bytes))); };
  return same(x.position, y.position, Long(a.vertexCount) * 12) && same(x.normal, y.normal, Long(a.vertexCount) * 12) &&
         same(x.uv0, y.uv0, Long(a.vertexCount) * 8) && same(x.color, y.color, Long(a.vertexCount) * 4) &&
         same(x.tangent, y.tangent, Long(a.vertexCount) * 12) && same(x.edgeVertices, y.edgeVertices, Long(a.edgeCount) * 8) &&
         same(x.edgeFaces, y.edgeFaces, Long(a.edgeCount) * 8) && same(x.triVertices, y.triVertices, Long(a.triCount) * 12) &&
         same(x.triAdjFaces, y.triAdjFaces, Long(a.triCount) * 12) && same(x.quadVertices, y.quadVertices, Long(a.quadCount) * 16);
}

// A 2 x 2 grid of quads with texture coordinates, tangents, one edge and adjacency.
void QuadPatch(MeshBase &m) {
  m.create(9, 0, 0, 4, VERTEX_NORMAL | VERTEX_UV0 | VERTEX_TANGENT);
  for (Int z = 0; z < 3; z++)
    for (Int x = 0; x < 3; x++) {
      m.position[z * 3 + x] = Vec(Flt(x), 0, Flt(z));
      m.normal[z * 3 + x] = Vec(0, 1, 0);
      m.uv0[z * 3 + x] = Vec2(x * 0.5f, z * 0.5f);
      m.tangent[z * 3 + x] = Vec(0, 0, 0);
    }
  for (Int z = 0, q = 0; z < 2; z++)
    for (Int x = 0; x < 2; x++, q++) {
      Int v = z * 3 + x;
      m.quadVertices[q] = VecI4(v, v + 3, v + 4, v + 1);
    }
  m.setAdjacencies(true, true);
}

Flt TotalArea(const MeshBase &m) {
  Flt area = 0;
  for (Int i = 0; i < m.triCount; i++) {
    const VecI &t = m.triVertices[i];
    Tri tri;
    tri.set(m.position[t.x], m.position[t.y], m.position[t.z]);
    area += tri.area();
  }
  return area;
}
}  // namespace

TEST(MeshSimplify, FractionNotAboveZeroCopiesExactly) {
  MeshBase src;
  QuadPatch(src);
  for (Flt fraction : {0.0f, -0.5f, std::numeric_limits<Flt>::quiet_NaN()}) {
    MeshBase dest;
    SimplifySettings s = TerrainSettings;
    s.fraction = fraction;
    MeshBase &out = Simplify(src, s, &dest);
    EXPECT_EQ(&out, &dest);
    EXPECT_TRUE(SameMesh(dest, src)) << fraction;
    EXPECT_GT(dest.edgeCount, 0) << fraction;
    EXPECT_EQ(dest.quadCount, 4) << fraction;
  }
}

// Even when nothing collapses the result is rebuilt: quads split, edges and face arrays
// dropped, corners welded again and tangents made anew.
TEST(MeshSimplify, TinyFractionStillRebuilds) {
  MeshBase m;
  QuadPatch(m);
  SimplifySettings s = TerrainSettings;
  s.fraction = 0.01f;  // round(8 * 0.01) = 0
  MeshBase &out = Simplify(m, s);
  EXPECT_EQ(&out, &m);
  EXPECT_EQ(m.quadCount, 0);
  EXPECT_EQ(m.triCount, 8);
  EXPECT_EQ(m.edgeCount, 0);
  EXPECT_EQ(m.vertexCount, 9);
  EXPECT_EQ(m.flag() & (MESH_ADJACENCY | VERTEX_DUPLICATE), 0u);
  ASSERT_NE(m.tangent, nullptr);
  for (Int i = 0; i < m.vertexCount; i++) EXPECT_NEAR(m.tangent[i].x, 1, 1e-5f) << i;  // u grows along x
  // A quad (q0, q1, q2, q3) enters as (q0, q1, q3) and (q3, q1, q2): every triangle faces up.
  for (Int i = 0; i < m.triCount; i++) {
    const VecI &t = m.triVertices[i];
    EXPECT_GT(GetNormal(m.position[t.x], m.position[t.y], m.position[t.z]).y, 0.99f) << i;
  }
}

TEST(MeshSimplify, FlatGridUnderTerrainSettings) {
  MeshBase grid, out;
  HeightGrid(grid, 64, [](Int, Int) { return 0.0f; });
  Simplify(grid, TerrainSettings, &out);
  EXPECT_LT(out.triCount, grid.triCount / 8);
  EXPECT_GT(out.triCount, 0);
  for (Int i = 0; i < out.vertexCount; i++) EXPECT_LE(std::fabs(out.position[i].y), 0.05f) << i;
  EXPECT_EQ(BorderPoints(out, 64), BorderPoints(grid, 64));
  EXPECT_NEAR(TotalArea(out), 64 * 64, 0.01f);  // the surface is still covered once
}

// The collapse loop is deterministic: two runs give the same bytes.
TEST(MeshSimplify, HillsKeepBorderAndNormalsUnderBothSettings) {
  MeshBase grid;
  HeightGrid(grid, 64, Hills);
  for (const SimplifySettings *s : {&TerrainSettings, &PhysicsSettings}) {
    MeshBase out, again;
    Simplify(grid, *s, &out);
    Simplify(grid, *s, &again);
    EXPECT_TRUE(SameMesh(out, again));
    EXPECT_LT(out.triCount, grid.triCount);
    EXPECT_EQ(BorderPoints(out, 64), BorderPoints(grid, 64));
    // Each output triangle against the input triangle under its centre: within the turn limit.
    for (Int i = 0; i < out.triCount; i++) {
      const VecI &t = out.triVertices[i];
      Vec p0 = out.position[t.x], p1 = out.position[t.y], p2 = out.position[t.z];
      Vec c = (p0 + p1 + p2) / 3;
      Int cx = std::min(Int(c.x), 63), cz = std::min(Int(c.z), 63);
      Int first = (cz * 64 + cx) * 2;
      Bool upper = (c.x - cx) + (c.z - cz) > 1;
      const VecI &in = grid.triVertices[first + upper];
      Vec n_in = GetNormal(grid.position[in.x], grid.position[in.y], grid.position[in.z]);
      EXPECT_GE(Dot(GetNormal(p0, p1, p2), n_in), 0.2f) << i;
    }
    // Within the error of the input surface: every output vertex close to the heights.
    for (Int i = 0; i < out.vertexCount; i++) {
      const Vec &p = out.position[i];
      if (p.x == Flt(Int(p.x)) && p.z == Flt(Int(p.z))) {
        EXPECT_NEAR(p.y, Hills(Int(p.x), Int(p.z)), 0.06f) << i;
      }
    }
  }
}

// A height that is not a number gives costs that are not numbers, which compare equal to any:
// the first order is then the quicksort's, and two runs still give the same bytes.
TEST(MeshSimplify, NotANumberHeightGivesTheSameResultTwice) {
  MeshBase grid, out, again;
  HeightGrid(grid, 16, Hills);
  grid.position[8 * 17 + 8].y = std::numeric_limits<Flt>::quiet_NaN();
  const SimplifySettings quadric{1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_QUADRIC_SUM};
  Simplify(grid, quadric, &out);
  Simplify(grid, quadric, &again);
  EXPECT_TRUE(SameMesh(out, again));
  EXPECT_GT(out.triCount, 0);
  EXPECT_LT(out.triCount, grid.triCount);
}

// The results of the hills, bare and with normals and colours (under both settings), and bare
// under far coarser settings, cut short and without an error limit, frozen bit for bit: a change
// that should only make the simplification faster keeps them.
TEST(MeshSimplify, HillsGiveTheirFrozenResults) {
  struct Case {
    UInt flag;
    const SimplifySettings *settings;
    Int tris;
    std::uint64_t checksum;
  } cases[] = {
      {0, &TerrainSettings, 5160, 2047031067515075189ull},
      {VERTEX_NORMAL | VERTEX_COLOR, &TerrainSettings, 7086, 806723414745844630ull},
      {VERTEX_NORMAL | VERTEX_COLOR, &PhysicsSettings, 5160, 16599305146576348985ull},
      {0, &CoarseSettings, 324, 11042593991690852562ull},
      {0, &CutShortSettings, 5734, 14428967119796381470ull},
      {0, &UnlimitedSettings, 286, 10195465865271281010ull},
  };
  for (const Case &c : cases) {
    MeshBase grid, out;
    HeightGrid(grid, 64, Hills, c.flag);
    for (Int i = 0; i < grid.vertexCount && c.flag; i++) {
      const Vec &p = grid.position[i];
      Vec n(Hills(Int(p.x) - 1, Int(p.z)) - Hills(Int(p.x) + 1, Int(p.z)), 2, Hills(Int(p.x), Int(p.z) - 1) - Hills(Int(p.x), Int(p.z) + 1));
      n.normalize();
      grid.normal[i] = n;
      grid.color[i] = Color(Byte(128 + 40 * p.y), Byte(i % 7 * 30), 90, 255);
    }
    Simplify(grid, *c.settings, &out);
    XNTest::BitChecksum sum;
    for (Int i = 0; i < out.vertexCount; i++) {
      for (Flt v : {out.position[i].x, out.position[i].y, out.position[i].z}) sum.add(v);
      if (out.normal)
        for (Flt v : {out.normal[i].x, out.normal[i].y, out.normal[i].z}) sum.add(v);
      if (out.color) sum.add(Dbl(out.color[i].r) + 256.0 * out.color[i].g + 65536.0 * out.color[i].b + 16777216.0 * out.color[i].a);
    }
    for (Int i = 0; i < out.triCount; i++) sum.add(Dbl(out.triVertices[i].x) + 65536.0 * out.triVertices[i].y + 4294967296.0 * out.triVertices[i].z);
    EXPECT_EQ(out.triCount, c.tris) << c.flag;
    EXPECT_EQ(sum.h, c.checksum) << c.flag;
  }
}

// Settings outside their ranges act as their clamped values.
TEST(MeshSimplify, SettingsAreClamped) {
  struct Case {
    const char *what;
    SimplifySettings outside, inside;
  };
  const Case cases[] = {
      {"uv above 1", {1, 0.05f, 7, 0.03f, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX}, {1, 0.05f, 1, 0.03f, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX}},
      {"colour below 0", {1, 0.05f, 1, -3, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX}, {1, 0.05f, 1, 0, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX}},
      {"angle above pi", {1, 0.05f, 1, 1, 1, 9, true, 0, SIMPLIFY_PLANE_MAX}, {1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX}},
      {"angle below 0", {1, 0.05f, 1, 1, 1, -1, true, 0, SIMPLIFY_QUADRIC_SUM}, {1, 0.05f, 1, 1, 1, 0, true, 0, SIMPLIFY_QUADRIC_SUM}},
      {"negative error", {1, -2, 1, 1, 1, PI, true, 0, SIMPLIFY_QUADRIC_MEAN}, {1, 0, 1, 1, 1, PI, true, 0, SIMPLIFY_QUADRIC_MEAN}},
      {"fraction above 1", {5, 0.05f, 1, 1, 1, PI, false, 0.1f, SIMPLIFY_QUADRIC_SUM}, {1, 0.05f, 1, 1, 1, PI, false, 0.1f, SIMPLIFY_QUADRIC_SUM}},
  };
  MeshBase grid;
  HeightGrid(grid, 16, Hills, VERTEX_COLOR | VERTEX_NORMAL);
  for (Int i = 0; i < grid.vertexCount; i++) grid.color[i] = Color(Byte(i * 7), 100, 200, 255);
  grid.setNormals();
  for (const Case &c : cases) {
    MeshBase a, b;
    Simplify(grid, c.outside, &a);
    Simplify(grid, c.inside, &b);
    EXPECT_TRUE(SameMesh(a, b)) << c.what;
  }
}

// A seam in the first texture coordinates (the same positions with other coordinates) and the
// boundary between parts of different materials are never crossed.
TEST(MeshSimplify, SeamsAndMaterialBoundariesHold) {
  // The grid is cut at x = 8: the right half's u jumps by 5.
  MeshBase seam;
  HeightGrid(seam, 16, [](Int, Int) { return 0.0f; }, VERTEX_UV0);
  MeshBase right;
  right.create(seam, 0xFFFFFFFF);
  for (Int i = 0; i < seam.vertexCount; i++) {
    seam.uv0[i] = Vec2(seam.position[i].x / 16, seam.position[i].z / 16);
    right.uv0[i] = seam.uv0[i] + Vec2(5, 0);
  }
  Memc<Bool> left_cells, right_cells;
  for (Int i = 0; i < seam.triCount; i++) {
    Bool is_left = (i / 2) % 16 < 8;
    left_cells.add(is_left);
    right_cells.add(!is_left);
  }
  seam.keepTris(left_cells).removeUnusedVtxs(true);
  right.keepTris(right_cells).removeUnusedVtxs(true);
  MeshBase both;
  both.create(seam, 0xFFFFFFFF).add(right, 0xFFFFFFFF);
  Simplify(both, TerrainSettings);
  EXPECT_LT(both.triCount, 16 * 16 * 2 / 2);
  Flt left_area = 0, right_area = 0;
  for (Int i = 0; i < both.triCount; i++) {
    const VecI &t = both.triVertices[i];
    Bool l0 = both.uv0[t.x].x < 2, l1 = both.uv0[t.y].x < 2, l2 = both.uv0[t.z].x < 2;
    ASSERT_TRUE(l0 == l1 && l1 == l2) << "triangle " << i << " crosses the seam";
    Tri tri;
    tri.set(both.position[t.x], both.position[t.y], both.position[t.z]);
    (l0 ? left_area : right_area) += tri.area();
  }
  EXPECT_NEAR(left_area, 8 * 16, 1e-3f);
  EXPECT_NEAR(right_area, 8 * 16, 1e-3f);

  // Two parts of different materials sharing the boundary at x = 8.
  Material a, b;
  MeshLod lod;
  lod.create(2);
  HeightGrid(lod.parts[0].base, 16, [](Int, Int) { return 0.0f; });
  HeightGrid(lod.parts[1].base, 16, [](Int, Int) { return 0.0f; });
  lod.parts[0].base.keepTris(left_cells).removeUnusedVtxs(true);
  lod.parts[1].base.keepTris(right_cells).removeUnusedVtxs(true);
  lod.parts[0].defaultVariation.material = MaterialPtr(&a);
  lod.parts[1].defaultVariation.material = MaterialPtr(&b);
  lod.simplify(1, 0.05f, 1, 0.03f, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX);
  ASSERT_EQ(lod.partCount(), 2);
  EXPECT_LT(lod.parts[0].base.triCount + lod.parts[1].base.triCount, 16 * 16 * 2 / 2);
  EXPECT_NEAR(TotalArea(lod.parts[0].base), 8 * 16, 1e-3f);
  EXPECT_NEAR(TotalArea(lod.parts[1].base), 8 * 16, 1e-3f);
  for (Int i = 0; i < lod.parts[0].base.vertexCount; i++) EXPECT_LE(lod.parts[0].base.position[i].x, 8);
  for (Int i = 0; i < lod.parts[1].base.vertexCount; i++) EXPECT_GE(lod.parts[1].base.position[i].x, 8);
  for (MeshPart &p : lod.parts) p.defaultVariation.material.clear();
}

// Parts without triangles are removed, the rest keeping their order; a level left with none
// is removed from the mesh.
TEST(MeshSimplify, EmptyPartsAndLevelsGo) {
  MeshLod lod;
  lod.create(4);
  HeightGrid(lod.parts[0].base, 4, Hills);
  HeightGrid(lod.parts[2].base, 4, [](Int x, Int) { return Flt(x) + 100; });
  lod.parts[0].setName("first");
  lod.parts[1].setName("empty");
  lod.parts[2].setName("third");
  lod.parts[3].setName("empty too");
  MeshLod dest;
  dest.create(7);
  lod.dist = 3;
  lod.simplify(0.01f, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX, &dest);
  ASSERT_EQ(dest.partCount(), 2);
  EXPECT_STREQ(dest.parts[0].name, "first");
  EXPECT_STREQ(dest.parts[1].name, "third");
  EXPECT_EQ(dest.dist, 3);
  EXPECT_EQ(dest.parts[0].base.triCount, 32);
  EXPECT_EQ(lod.partCount(), 4);  // the source is untouched

  Mesh mesh;
  mesh.create(1);
  HeightGrid(mesh.parts[0].base, 4, Hills);
  mesh.setLods(2);
  mesh.lod(1).create(1);  // a level whose only part has no geometry
  mesh.lod(1).dist = 5;
  Mesh out;
  mesh.simplify(1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX, &out);
  EXPECT_EQ(out.lodCount(), 1);
  EXPECT_EQ(out.partCount(), 1);
  mesh.simplify(1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX);
  EXPECT_EQ(mesh.lodCount(), 1);
}
