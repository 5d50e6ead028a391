// The optimize operations of MeshRender (on the memory device) and MeshBase.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "gl/GlCalls.h"
#include "memory/Memory.h"
#include "mesh/CacheOrderFaces.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "support/MemoryDisplay.h"
#include "support/RenderGrid.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Ints;
using XNTest::ToInts;

namespace {
using OptCorner = std::array<Flt, 3>;
using OptTriangle = std::array<OptCorner, 3>;

// Indices are widened to UInt whichever size the buffer stores, so a 16-bit and a 32-bit render
// give lists that compare directly.
std::vector<UInt> OrderedIndices(const MeshRender &r) {
  std::vector<UInt> out;
  const Byte *ind = r.indexBuffer.lockRead();
  for (Int i = 0; i < r.indexBuffer.indNum; i++) {
    UShort s;
    UInt l;
    // The buffer is addressed in bytes, so index i starts at byte i * 2 or i * 4. The copy needs
    // no alignment of ind.
    if (r.is16()) std::memcpy(&s, ind + i * 2, 2), out.push_back(s);
    else std::memcpy(&l, ind + i * 4, 4), out.push_back(l);
  }
  r.indexBuffer.unlockRead();
  return out;
}
// Copies all vtxSize() * vtxs() bytes, so comparing two results covers each vertex attribute and
// not only the positions. Both factors are widened before the product, which keeps it out of Int
// range.
std::vector<Byte> OrderedVertexBytes(const MeshRender &r) {
  const Byte *v = r.vertexBuffer.lockRead();
  std::vector<Byte> bytes(v, v + size_t(r.vtxSize()) * size_t(r.vtxs()));
  r.vertexBuffer.unlockRead();
  return bytes;
}
// i is not checked here: it must be below the vertex count of vtx, or the copy reads past its end.
OptCorner CornerPosition(const std::vector<Byte> &vtx, Int size, UInt i) {
  OptCorner c;
  std::memcpy(c.data(), vtx.data() + size_t(i) * size_t(size), 12);  // positions come first
  return c;
}
// Every triangle by its corners' positions, in index order: equal lists mean the same faces in
// the same order, equal sorted lists the same faces in any order.
std::vector<OptTriangle> FacesByPosition(const MeshRender &r) {
  std::vector<UInt> ind = OrderedIndices(r);
  std::vector<Byte> vtx = OrderedVertexBytes(r);
  std::vector<OptTriangle> out;
  // Testing i + 2 keeps an incomplete last triangle out, and an empty list gives no faces; size()
  // - 2 would wrap around there.
  for (size_t i = 0; i + 2 < ind.size(); i += 3) out.push_back({CornerPosition(vtx, r.vtxSize(), ind[i]), CornerPosition(vtx, r.vtxSize(), ind[i + 1]), CornerPosition(vtx, r.vtxSize(), ind[i + 2])});
  return out;
}
// Reads the triangles only. A mesh with quads has to be split first if its faces are to be
// compared with a triangulated one.
std::vector<OptTriangle> FacesByPosition(const MeshBase &m) {
  std::vector<OptTriangle> out;
  auto at = [&](Int v) { return OptCorner{m.position[v].x, m.position[v].y, m.position[v].z}; };
  for (Int t = 0; t < m.triCount; t++) out.push_back({at(m.triVertices[t].x), at(m.triVertices[t].y), at(m.triVertices[t].z)});
  return out;
}
// Each edge by its ends' positions, sorted.
std::vector<std::array<Flt, 6>> EdgesByPosition(const MeshBase &m) {
  std::vector<std::array<Flt, 6>> out;
  for (Int e = 0; e < m.edgeCount; e++) {
    const Vec &a = m.position[m.edgeVertices[e].x], &b = m.position[m.edgeVertices[e].y];
    // The two ends keep their stored order, so an edge that came back reversed would count as a
    // different edge.
    out.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
  }
  std::sort(out.begin(), out.end());
  return out;
}
// Takes a copy, so the caller's list keeps its order. Only the list is sorted, not the corners: a
// triangle that starts at another corner no longer matches.
std::vector<OptTriangle> SortedFaces(std::vector<OptTriangle> f) {
  std::sort(f.begin(), f.end());
  return f;
}
// Whether the vertices are numbered by first use: each index at most one above the highest so far.
Bool NumberedByFirstUse(const UInt *ind, size_t count) {
  // next is the number of distinct indices so far and also the only new value allowed. 0 1 2 2 1 3
  // passes; 0 2 1 fails at the 2, because next is still 1.
  UInt next = 0;
  for (size_t i = 0; i < count; i++) {
    if (ind[i] > next) return false;
    if (ind[i] == next) next++;
  }
  return true;
}
// A render of positions x = 0, 1, ... and the given triangles.
void LineOfVertices(MeshRender &r, Int vtxs, std::initializer_list<VecI> tris) {
  MeshBase m(vtxs, 0, Int(tris.size()), 0, 0);
  // x is the vertex's own number, so after a reorder the position tells which old vertex stands at
  // each place.
  for (Int i = 0; i < vtxs; i++) m.position[i] = Vec(Flt(i), 0, 0);
  Int t = 0;
  for (const VecI &tri : tris) m.triVertices[t++] = tri;
  ASSERT_TRUE(r.createRaw(m));
}
std::vector<Flt> PositionXs(const MeshRender &r) {
  std::vector<Byte> vtx = OrderedVertexBytes(r);
  std::vector<Flt> out;
  for (Int i = 0; i < r.vtxs(); i++) out.push_back(CornerPosition(vtx, r.vtxSize(), UInt(i))[0]);
  return out;
}
}  // namespace

class MeshOptimizeTest : public XNTest::MemoryDisplay {
 protected:
  // Buffer uploads the device gets for what changed since the last call.
  Int uploads() {
    GlUploadStep(1LL << 40);
    Int n = called(GL_FN_BufferData) + called(GL_FN_BufferSubData);
    // Clearing after the counts are read makes the next call start from zero.
    gl.clearCalls();
    return n;
  }
};

TEST_F(MeshOptimizeTest, RenderVerticesByFirstUse) {
  struct Case {
    const char *what;
    Int vtxs;
    VecI tri;
    std::vector<UInt> indices;
    std::vector<Flt> xs;
  };
  const Case cases[] = {
      {"one triangle", 3, VecI(2, 0, 1), {0, 1, 2}, {2, 0, 1}},
      {"unused vertices last in their order", 5, VecI(3, 1, 4), {0, 1, 2}, {3, 1, 4, 0, 2}},
      {"already in order", 4, VecI(0, 1, 2), {0, 1, 2}, {0, 1, 2, 3}},
  };
  for (const Case &c : cases) {
    MeshRender r;
    LineOfVertices(r, c.vtxs, {c.tri});
    // Drops the uploads caused by creating the render. Otherwise they would be counted with those
    // of optimize, and the case already in order would fail.
    uploads();
    r.optimize(true, true);
    EXPECT_EQ(OrderedIndices(r), c.indices) << c.what;
    // For the triangle 3 1 4, old 3, 1 and 4 become 0, 1 and 2, and the unused 0 and 2 follow as 3
    // and 4, giving x 3 1 4 0 2.
    EXPECT_EQ(PositionXs(r), c.xs) << c.what;
    // Only buffers that changed go to the device again.
    EXPECT_EQ(uploads() > 0, c.xs[0] != 0) << c.what;
  }
}

TEST_F(MeshOptimizeTest, RenderIndexOutsideVerticesKeepsEverything) {
  MeshRender r;
  // Index 7 is past the 4 vertices. The two valid triangles come first, so a reorder that stopped
  // only on reaching the bad one would show up as a change.
  LineOfVertices(r, 4, {VecI(3, 1, 2), VecI(2, 1, 0), VecI(0, 1, 7)});
  std::vector<UInt> ind = OrderedIndices(r);
  std::vector<Byte> vtx = OrderedVertexBytes(r);
  r.optimize(true, true);
  EXPECT_EQ(OrderedIndices(r), ind);
  EXPECT_EQ(OrderedVertexBytes(r), vtx);
}

TEST_F(MeshOptimizeTest, RenderGridSameFacesBetterOrder) {
  for (Bool compress : {false, true}) {
    MeshBase m;
    XNTest::RenderGrid(m, 40, VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR);
    MeshRender r;
    // The false leaves the order as built, which is the baseline for the faces and the miss ratio
    // below.
    ASSERT_TRUE(r.create(m, 0xFFFFFFFF, false, compress));
    std::vector<OptTriangle> before = FacesByPosition(r);
    std::vector<UInt> old_ind = OrderedIndices(r);
    r.optimize(true, true);
    EXPECT_EQ(SortedFaces(FacesByPosition(r)), SortedFaces(before)) << compress;
    std::vector<UInt> ind = OrderedIndices(r);
    EXPECT_TRUE(NumberedByFirstUse(ind.data(), ind.size()));
    EXPECT_LT(FifoMissRatio(ind.data(), UInt(ind.size() / 3), 12), FifoMissRatio(old_ind.data(), UInt(old_ind.size() / 3), 12));
    // create orders as it builds when asked to.
    MeshRender built;
    ASSERT_TRUE(built.create(m, 0xFFFFFFFF, true, compress));
    EXPECT_EQ(OrderedIndices(built), ind);
    EXPECT_EQ(OrderedVertexBytes(built), OrderedVertexBytes(r));
  }
}

TEST_F(MeshOptimizeTest, RenderSplitsKeepTheirTriangles) {
  MeshBase m;
  XNTest::RenderGrid(m, 12, 0);
  MeshRender r;
  ASSERT_TRUE(r.create(m));
  std::vector<OptTriangle> before = FacesByPosition(r);
  // Rounds down, and the second split takes what is left, so the two cover every triangle: 100
  // would give 33 and 67.
  Int first = r.triCount / 3;
  r.splitCount = 2;
  r.splits = Alloc<BoneSplit>(2);
  std::memset(r.splits, 0, sizeof(BoneSplit) * 2);
  r.splits[0].triCount = first, r.splits[1].triCount = r.triCount - first;
  r.optimize(true, false);
  std::vector<OptTriangle> after = FacesByPosition(r);
  // Without this, an optimize that did nothing would pass the two comparisons below.
  EXPECT_NE(after, before);
  // Each range is compared on its own, since sorting the whole list would hide a triangle that
  // moved from one split to the other.
  EXPECT_EQ(SortedFaces({after.begin(), after.begin() + first}), SortedFaces({before.begin(), before.begin() + first}));
  EXPECT_EQ(SortedFaces({after.begin() + first, after.end()}), SortedFaces({before.begin() + first, before.end()}));
}

TEST(MeshOptimize, BaseTrianglesInCacheOrderVerticesByFirstUse) {
  MeshBase m;
  XNTest::RenderGrid(m, 30, VERTEX_NORMAL | VERTEX_UV0);
  // Gives optimize normals and adjacency to drop, which the flag check below relies on.
  m.setFaceNormals().setAdjacencies(true, true);
  MeshBase split(m, 0xFFFFFFFF);
  // No cosine reaches 2, so every quad is split. The copy supplies the expected triangles while m
  // keeps its quads for optimize to handle.
  split.quadToTri(2);
  std::vector<OptTriangle> faces = SortedFaces(FacesByPosition(split));
  Flt before = FifoMissRatio(reinterpret_cast<const UInt *>(split.triVertices), UInt(split.triCount), 12);
  auto edges = EdgesByPosition(m);
  // Guards the later comparison, which two empty edge lists would also pass.
  ASSERT_GT(edges.size(), 0u);

  m.optimize(true, true);
  EXPECT_EQ(m.quadCount, 0);
  EXPECT_EQ(m.flag() & (TRI_ALL | QUAD_ALL | EDGE_FACES | VERTEX_DUPLICATE), UInt(TRI_VERTICES));
  EXPECT_EQ(SortedFaces(FacesByPosition(m)), faces);
  EXPECT_EQ(EdgesByPosition(m), edges);  // the edges follow their renumbered vertices
  const UInt *ind = reinterpret_cast<const UInt *>(m.triVertices);
  EXPECT_TRUE(NumberedByFirstUse(ind, size_t(m.triCount) * 3));
  EXPECT_LT(FifoMissRatio(ind, UInt(m.triCount), 12), before);
  for (Int v = 0; v < m.vertexCount; v++) {  // the other arrays went along with the positions
    Flt x = m.position[v].x, y = m.position[v].y;
    // In this grid uv0 is the position divided by 30 and normal.z is the cosine of x, so each
    // vertex can be checked without knowing its old number.
    EXPECT_TRUE(m.uv0[v].x == x / 30 && m.uv0[v].y == y / 30) << v;
    EXPECT_FLOAT_EQ(m.normal[v].z, std::cos(x));
  }
}

TEST(MeshOptimize, BaseVertexStepAlone) {
  MeshBase m(5, 0, 1, 1, VERTEX_DUPLICATE);
  // Each vertex names itself as its duplicate, except 4, which names 1.
  for (Int i = 0; i < 5; i++) m.position[i] = Vec(Flt(i), 0, 0), m.duplicate[i] = i == 4 ? 1 : i;
  m.triVertices[0] = VecI(3, 1, 0);
  m.quadVertices[0] = VecI4(0, 4, 1, 3);
  m.optimize(false, true);
  // 3 1 0 from the triangle, then 4 from the quad, then the unused 2.
  const Flt xs[] = {3, 1, 0, 4, 2};
  for (Int i = 0; i < 5; i++) EXPECT_EQ(m.position[i].x, xs[i]) << i;
  EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{0, 1, 2}));
  // The new numbers are 3 to 0, 1 to 1, 0 to 2, 4 to 3 and 2 to 4, so the quad 0 4 1 3 reads 2 3 1
  // 0.
  EXPECT_EQ(ToInts(m.quadVertices[0]), (Ints{2, 3, 1, 0}));
  EXPECT_EQ(m.duplicate[3], 1);  // old 4 named old 1, which is now 1
  // Place 0 now holds old 3, which named itself, so the stored value has to be renumbered from 3
  // to 0 as well as moved.
  EXPECT_EQ(m.duplicate[0], 0);

  // A corner outside the vertices keeps every order.
  MeshBase bad(3, 0, 2, 0, 0);
  for (Int i = 0; i < 3; i++) bad.position[i] = Vec(Flt(i), 0, 0);
  bad.triVertices[0] = VecI(2, 1, 0), bad.triVertices[1] = VecI(0, 1, 7);
  bad.optimize(true, true);
  EXPECT_EQ(ToInts(bad.triVertices[0]), (Ints{2, 1, 0}));
  EXPECT_EQ(ToInts(bad.triVertices[1]), (Ints{0, 1, 7}));
  // Numbering by first use would have put old 2 here, with x 2.
  EXPECT_EQ(bad.position[0].x, 0);
}
