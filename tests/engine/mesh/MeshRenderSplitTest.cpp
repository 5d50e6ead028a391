// Bone splits of MeshRender::create and the SplitPart groups, on the memory device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "file/File.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "mesh/SplitPart.h"
#include "support/ByteWriter.h"
#include "support/MemoryDisplay.h"
#include "support/RenderGrid.h"

using namespace XN;

namespace {
// A corner as its position and its weighted (bone, weight) pairs in slot order.
using SplitCorner = std::vector<Flt>;
using SplitFace = std::array<SplitCorner, 3>;

SplitCorner CornerOf(const MeshBase &m, Int v) {
  SplitCorner c = {m.position[v].x, m.position[v].y, m.position[v].z};
  for (Int k = 0; k < 4; k++) {
    Byte w = m.weights ? (&m.weights[v].x)[k] : 255;
    if (w) c.push_back((&m.bones[v].x)[k]), c.push_back(w);
  }
  return c;
}
// Every triangle, and every quad (a, b, c, d) as (a, b, d) and (d, b, c), by its corners, sorted.
std::vector<SplitFace> SortedSplitFaces(const MeshBase &m) {
  std::vector<SplitFace> out;
  for (Int t = 0; t < m.triCount; t++) out.push_back({CornerOf(m, m.triVertices[t].x), CornerOf(m, m.triVertices[t].y), CornerOf(m, m.triVertices[t].z)});
  for (Int q = 0; q < m.quadCount; q++) {
    const VecI4 &v = m.quadVertices[q];
    out.push_back({CornerOf(m, v.x), CornerOf(m, v.y), CornerOf(m, v.w)});
    out.push_back({CornerOf(m, v.w), CornerOf(m, v.y), CornerOf(m, v.z)});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The invariants of a split render: counts adding up, ascending bone lists of at most 60 values,
// and every local bone byte below its split's bone count (or 0).
void ExpectSplitsSound(const MeshRender &r) {
  Long vtxs = 0, tris = 0;
  MeshBase local;
  ASSERT_TRUE(local.readVertexBuffer(r, r.format, r.storage, nullptr, 0, VERTEX_BONES));
  ASSERT_NE(local.bones, nullptr);
  for (Int s = 0; s < r.splitCount; s++) {
    const BoneSplit &split = r.splits[s];
    EXPECT_LE(split.boneCount, MeshRenderMaxBones) << s;
    for (Int b = 1; b < split.boneCount; b++) EXPECT_LT(split.bones[b - 1], split.bones[b]) << s;
    for (Long v = vtxs; v < vtxs + split.vertexCount; v++)
      for (Int k = 0; k < 4; k++) {
        Byte b = (&local.bones[v].x)[k];
        EXPECT_TRUE(b == 0 || b < split.boneCount) << s << " vertex " << v;
      }
    vtxs += split.vertexCount;
    tris += split.triCount;
  }
  EXPECT_EQ(vtxs, r.vtxs());
  EXPECT_EQ(tris, r.triCount);
}

// Vertices at distinct positions, each with one bone of full weight, and one triangle per entry.
void OneBoneTriangles(MeshBase &m, const std::vector<std::array<Byte, 3>> &faces) {
  Int n = Int(faces.size());
  m.create(n * 3, 0, n, 0, VERTEX_BONES | VERTEX_WEIGHTS);
  for (Int f = 0; f < n; f++)
    for (Int c = 0; c < 3; c++) {
      Int v = f * 3 + c;
      m.position[v] = Vec(Flt(v), Flt(c), 0);
      m.bones[v] = VecB4(faces[size_t(f)][size_t(c)], 0, 0, 0);
      m.weights[v] = VecB4(255, 0, 0, 0);
    }
  for (Int f = 0; f < n; f++) m.triVertices[f] = VecI(f * 3, f * 3 + 1, f * 3 + 2);
}
}  // namespace

class MeshRenderSplitTest : public XNTest::MemoryDisplay {};

TEST(SplitPart, NewValuesOfAFace) {
  // A quad whose four corners bring 16 new values fits an empty group.
  VecB4 bones[4], weights[4];
  for (Int c = 0; c < 4; c++) bones[c] = VecB4(Byte(c * 4), Byte(c * 4 + 1), Byte(c * 4 + 2), Byte(c * 4 + 3)), weights[c] = VecB4(1, 1, 1, 1);
  SplitPart g;
  EXPECT_TRUE(g.addTemp(bones, weights, 4));
  EXPECT_EQ(g.tempCount, 16);
  EXPECT_EQ(g.temp[0], 12);  // corners from the last
  EXPECT_EQ(g.boneCount, 0);  // trying changes nothing
  g.add(bones, weights, 4);
  EXPECT_EQ(g.boneCount, 16);
  EXPECT_TRUE(g.addTemp(bones, weights, 4));
  EXPECT_EQ(g.tempCount, 0);

  // Weight 0 leaves a byte out; without weights every byte counts, repeated zeros once.
  VecB4 zeros[1] = {VecB4(200, 0, 0, 0)}, half[1] = {VecB4(255, 0, 0, 0)};
  SplitPart h;
  EXPECT_TRUE(h.addTemp(zeros, half, 1));
  EXPECT_EQ(h.tempCount, 1);
  EXPECT_TRUE(h.addTemp(zeros, nullptr, 1));
  EXPECT_EQ(h.tempCount, 2);

  // 45 values and 16 new ones are more than 60.
  SplitPart full;
  full.boneCount = 45;
  for (Int b = 100; b < 145; b++) full.used[b] = true;
  EXPECT_FALSE(full.addTemp(bones, weights, 4));
  full.boneCount = 44;
  EXPECT_TRUE(full.addTemp(bones, weights, 4));
}

TEST_F(MeshRenderSplitTest, WhenAndHowGeometrySplits) {
  struct Case {
    const char *what;
    Byte high;           // bone byte z of vertex 4 of a 3 x 3 grid (weights 200, 55, 0, 0)
    Bool weights;
    Int splits;
    std::vector<Byte> bones;  // of the single split
  };
  const Case cases[] = {
      {"bones 0 to 59", 59, true, 0, {}},
      {"a byte of 60 with weight 0", 60, true, 1, {1, 2}},
      {"no weights: every byte counts", 60, false, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 60}},
  };
  for (const Case &c : cases) {
    MeshBase m;
    XNTest::RenderGrid(m, 3, VERTEX_BONES | (c.weights ? UInt(VERTEX_WEIGHTS) : 0u));
    m.bones[4].z = c.high;
    MeshRender r;
    ASSERT_TRUE(r.create(m)) << c.what;
    ASSERT_EQ(r.splitCount, c.splits) << c.what;
    if (!c.splits) continue;
    EXPECT_EQ(std::vector<Byte>(r.splits[0].bones, r.splits[0].bones + r.splits[0].boneCount), c.bones) << c.what;
    EXPECT_EQ(r.splits[0].triCount, 8) << c.what;
    ExpectSplitsSound(r);
  }
}

TEST_F(MeshRenderSplitTest, FirstFitOverTheGroups) {
  // Faces 0 to 19 use the bones 0 to 59; face 20 brings a 61st value and opens a second split;
  // face 21 fits the first one again.
  std::vector<std::array<Byte, 3>> faces;
  for (Int f = 0; f < 20; f++) faces.push_back({Byte(f * 3), Byte(f * 3 + 1), Byte(f * 3 + 2)});
  faces.push_back({60, 0, 1});
  faces.push_back({0, 1, 2});
  MeshBase m;
  OneBoneTriangles(m, faces);
  for (Bool optimize : {false, true}) {
    MeshRender r;
    ASSERT_TRUE(r.create(m, 0xFFFFFFFF, optimize, true));
    ASSERT_EQ(r.splitCount, 2);
    EXPECT_EQ(r.splits[0].triCount, 21);
    EXPECT_EQ(r.splits[0].vertexCount, 63);
    EXPECT_EQ(r.splits[0].boneCount, 60);
    EXPECT_EQ(r.splits[1].triCount, 1);
    EXPECT_EQ(r.splits[1].vertexCount, 3);
    EXPECT_EQ(std::vector<Byte>(r.splits[1].bones, r.splits[1].bones + r.splits[1].boneCount), (std::vector<Byte>{0, 1, 60}));
    ExpectSplitsSound(r);
    EXPECT_EQ(SortedSplitFaces(MeshBase(r)), SortedSplitFaces(m)) << optimize;
  }
}

TEST_F(MeshRenderSplitTest, RandomSkinnedMeshesReadBackWithTheirBones) {
  std::mt19937 rng(11);
  for (Int round = 0; round < 12; round++) {
    Int vtxs = 20 + Int(rng() % 200), tris = Int(rng() % 150), quads = Int(rng() % 60);
    Bool weights = round % 4 != 3;
    MeshBase m(vtxs, 0, tris, quads, VERTEX_BONES | (weights ? UInt(VERTEX_WEIGHTS) : 0u));
    for (Int v = 0; v < vtxs; v++) {
      m.position[v] = Vec(Flt(v), Flt(rng() % 7), 0);
      m.bones[v] = VecB4(Byte(rng() % 120), Byte(rng() % 120), Byte(rng() % 120), Byte(rng() % 120));
      if (weights) m.weights[v] = VecB4(Byte(rng() % 3 ? 100 : 0), Byte(rng() % 2 ? 50 : 0), 0, Byte(rng() % 4 ? 0 : 5));
    }
    for (Int t = 0; t < tris; t++) m.triVertices[t] = VecI(Int(rng() % UInt(vtxs)), Int(rng() % UInt(vtxs)), Int(rng() % UInt(vtxs)));
    for (Int q = 0; q < quads; q++) m.quadVertices[q] = VecI4(Int(rng() % UInt(vtxs)), Int(rng() % UInt(vtxs)), Int(rng() % UInt(vtxs)), Int(rng() % UInt(vtxs)));
    m.bones[0].x = 119;  // at least one value that needs splits
    for (Bool optimize : {false, true}) {
      MeshRender r;
      ASSERT_TRUE(r.create(m, 0xFFFFFFFF, optimize, round % 2 == 0)) << round;
      EXPECT_EQ(r.splitCount > 0, tris + quads > 0) << round;
      ExpectSplitsSound(r);
      EXPECT_EQ(SortedSplitFaces(MeshBase(r)), SortedSplitFaces(m)) << round << " " << optimize;
    }
  }
}

TEST_F(MeshRenderSplitTest, OldBodyOfSeventyBonesLoadsWithSplits) {
  // A version-1 body: a strip of 70 triangles over 72 vertices, vertex v bound to bone v % 70
  // with a float weight of 1, in the uncompressed layout of its format.
  const UInt format = VERTEX_POSITION | VERTEX_BONES | VERTEX_WEIGHTS;
  MeshRender layout;
  ASSERT_TRUE(layout.createBuffers(1, 1, format, false));
  Int size = layout.vtxSize(), bones_at = layout.vtxOfs(VERTEX_BONES), weights_at = layout.vtxOfs(VERTEX_WEIGHTS);
  const Int vtxs = 72, tris = 70;
  XNTest::ByteWriter w;
  w.byte(1).i32(vtxs).i32(tris).byte(0).i32(size).i32(6).i32(0).u32(format);
  for (Int v = 0; v < vtxs; v++) {
    std::vector<Byte> vtx(size_t(size), 0);
    Flt pos[3] = {Flt(v / 2), Flt(v % 2), 0}, one = 1;
    std::memcpy(vtx.data(), pos, 12);
    vtx[size_t(bones_at)] = Byte(v % 70);
    std::memcpy(vtx.data() + weights_at, &one, 4);
    w.raw(vtx.data(), Int(vtx.size()));
  }
  for (Int t = 0; t < tris; t++) {
    UShort i[3] = {UShort(t), UShort(t + 1), UShort(t + 2)};
    if (t % 2) std::swap(i[0], i[1]);
    w.raw(i, 6);
  }
  File f(w.b.data(), Int(w.b.size()));
  MeshRender r;
  ASSERT_TRUE(r.load(f));
  EXPECT_EQ(r.triCount, tris);
  EXPECT_GE(r.splitCount, 2);
  ExpectSplitsSound(r);
  MeshBase back(r);
  ASSERT_NE(back.bones, nullptr);
  for (Int v = 0; v < back.vertexCount; v++) {  // each vertex keeps its global bone
    Int original = Int(back.position[v].x) * 2 + Int(back.position[v].y);
    EXPECT_EQ(back.bones[v].x, original % 70) << v;
    EXPECT_EQ(back.weights[v].x, 255) << v;
  }
}
