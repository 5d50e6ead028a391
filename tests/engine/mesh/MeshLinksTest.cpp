#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/CellGrid.h"
#include "geometry/Rect.h"
#include "memory/GroupIndex.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
constexpr Int LinkQuad(Int q) { return Int(UInt(q) | 0x80000000u); }

// A mesh of those positions (z 0), edges, triangles and quads.
void LinkMesh(MeshBase &m, std::initializer_list<Vec2> pos, std::initializer_list<VecI2> edges, std::initializer_list<VecI> tris,
              std::initializer_list<VecI4> quads = {}) {
  m.create(Int(pos.size()), Int(edges.size()), Int(tris.size()), Int(quads.size()), VERTEX_POSITION);
  Int i = 0;
  for (const Vec2 &p : pos) m.position[i++] = Vec(p.x, p.y, 0);
  i = 0;
  for (const VecI2 &e : edges) m.edgeVertices[i++] = e;
  i = 0;
  for (const VecI &t : tris) m.triVertices[i++] = t;
  i = 0;
  for (const VecI4 &q : quads) m.quadVertices[i++] = q;
}
std::vector<Int> LinkList(const GroupIndex &g, Int group) { return std::vector<Int>(g.group[group].elm, g.group[group].elm + g.group[group].elms); }
std::vector<Int> Pair(const VecI2 &v) { return {v.x, v.y}; }
std::vector<Int> Sorted(std::vector<Int> v) {
  std::sort(v.begin(), v.end());
  return v;
}
std::vector<Int> LinkedFaces(const MeshBase &m, Int face) {
  Memc<Int> out;
  out.New() = 1234;  // cleared first
  m.linkedFaces(face, out);
  return std::vector<Int>(out.data(), out.data() + out.elms());
}
std::vector<Int> LinkedVtxs(const MeshBase &m, Int vtx) {
  Memc<Int> out;
  out.New() = 1234;
  m.linkedVtxs(vtx, out);
  return std::vector<Int>(out.data(), out.data() + out.elms());
}
}  // namespace

// Two triangles sharing the edge 0-2: each shared vertex lists the other three once; the shared
// edge gets the triangle running along it first, outer edges one face and -1; an edge naming a
// vertex outside gets none.
TEST(MeshLinks, TwoTrianglesSharingAnEdge) {
  MeshBase m;
  LinkMesh(m, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, {VecI2(0, 2), VecI2(0, 1), VecI2(2, 3), VecI2(1, 0), VecI2(1, 9)},
           {VecI(0, 1, 2), VecI(0, 2, 3)});
  GroupIndex g;
  m.linkVtxVtxOnFace(g);
  EXPECT_EQ(LinkList(g, 0), (std::vector<Int>{1, 2, 3}));  // the repeat of 2 replaced by the last item
  EXPECT_EQ(LinkList(g, 2), (std::vector<Int>{0, 1, 3}));
  EXPECT_EQ(LinkList(g, 1), (std::vector<Int>{2, 0}));
  EXPECT_EQ(LinkList(g, 3), (std::vector<Int>{0, 2}));
  m.linkVtxFace(g);
  EXPECT_EQ(LinkList(g, 0), (std::vector<Int>{0, 1}));
  EXPECT_EQ(LinkList(g, 1), (std::vector<Int>{0}));
  m.linkEdgeFace();
  ASSERT_NE(m.edgeFaces, nullptr);
  const VecI2 want[5] = {VecI2(1, 0), VecI2(0, -1), VecI2(1, -1), VecI2(-1, 0), VecI2(-1, -1)};
  for (Int e = 0; e < 5; e++) EXPECT_EQ(Pair(m.edgeFaces[e]), Pair(want[e])) << e;
}

// Quads are coded with bit 31; all three other corners of a quad are neighbours; a quad's edges
// find it by its winding.
TEST(MeshLinks, QuadCodesAndCorners) {
  MeshBase m;
  LinkMesh(m, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1), Vec2(2, 0)}, {VecI2(1, 2), VecI2(2, 1)}, {VecI(1, 4, 2)},
           {VecI4(0, 1, 2, 3)});
  GroupIndex g;
  m.linkVtxFace(g);
  EXPECT_EQ(LinkList(g, 1), (std::vector<Int>{0, LinkQuad(0)}));
  EXPECT_EQ(LinkList(g, 3), (std::vector<Int>{LinkQuad(0)}));
  m.linkVtxVtxOnFace(g);
  EXPECT_EQ(LinkList(g, 0), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(Sorted(LinkList(g, 1)), (std::vector<Int>{0, 2, 3, 4}));
  m.linkEdgeFace();
  EXPECT_EQ(Pair(m.edgeFaces[0]), (std::vector<Int>{LinkQuad(0), 0}));
  EXPECT_EQ(Pair(m.edgeFaces[1]), (std::vector<Int>{0, LinkQuad(0)}));
  EXPECT_EQ(LinkedFaces(m, LinkQuad(0)), (std::vector<Int>{0, LinkQuad(0)}));
  EXPECT_EQ(LinkedFaces(m, LinkQuad(1)), std::vector<Int>{});  // index not below the quad count
  EXPECT_EQ(LinkedFaces(m, -1), std::vector<Int>{});
  EXPECT_EQ(LinkedFaces(m, 1), std::vector<Int>{});
}

// Edge faces among triangles and a quad, once naming vertex 0 directly and once through its
// duplicate 3: of several faces running the same way the first listed under the first end wins
// (a triangle before a later one and before a quad); a face with a corner outside the vertices
// runs along nothing.
TEST(MeshLinks, EdgeFacesThroughDuplicatesAndQuads) {
  for (Bool mapped : {false, true}) {
    const Int d = mapped ? 3 : 0;  // vertex 0 as the faces and edges name it
    MeshBase m;
    LinkMesh(m, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 0), Vec2(2, 0), Vec2(0, -1)},
             {VecI2(0, 1), VecI2(d, 1), VecI2(1, 2), VecI2(2, 4), VecI2(4, 1), VecI2(1, d), VecI2(0, 9), VecI2(5, 5)},
             {VecI(0, 1, 2), VecI(2, 1, 4), VecI(d, 1, 2), VecI(1, 0, 9)}, {VecI4(1, d, 5, 4)});
    if (mapped) {
      m.include(VERTEX_DUPLICATE);
      for (Int v = 0; v < m.vertexCount; v++) m.duplicate[v] = v;
      m.duplicate[3] = 0;
    }
    m.linkEdgeFace();
    const VecI2 want[8] = {VecI2(0, LinkQuad(0)), VecI2(0, LinkQuad(0)), VecI2(0, 1), VecI2(-1, 1),
                           VecI2(LinkQuad(0), 1), VecI2(LinkQuad(0), 0), VecI2(-1, -1), VecI2(-1, -1)};
    for (Int e = 0; e < 8; e++) EXPECT_EQ(Pair(m.edgeFaces[e]), Pair(want[e])) << "mapped " << mapped << ", edge " << e;
  }
}

// Without the duplicate map two separate triangles stay apart; merging two coincident vertices
// joins them.
TEST(MeshLinks, DuplicateMapJoinsLinkedFaces) {
  MeshBase m;
  LinkMesh(m, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(1, 1), Vec2(2, 1), Vec2(2, 2), Vec2(5, 5)}, {}, {VecI(0, 1, 2), VecI(3, 4, 5)});
  EXPECT_EQ(LinkedFaces(m, 0), (std::vector<Int>{0}));
  EXPECT_EQ(LinkedFaces(m, 1), (std::vector<Int>{1}));
  EXPECT_EQ(LinkedVtxs(m, 4), (std::vector<Int>{3, 4, 5}));
  EXPECT_EQ(LinkedVtxs(m, 6), (std::vector<Int>{6}));
  m.include(VERTEX_DUPLICATE);
  for (Int v = 0; v < m.vertexCount; v++) m.duplicate[v] = v;
  m.duplicate[3] = 2;
  EXPECT_EQ(LinkedFaces(m, 0), (std::vector<Int>{1, 0}));
  EXPECT_EQ(LinkedVtxs(m, 0), (std::vector<Int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(LinkedVtxs(m, -1), std::vector<Int>{});
  EXPECT_EQ(LinkedVtxs(m, 7), std::vector<Int>{});
}

// Sorted by direction: (0, -1) before (1, 0) and the coincident neighbour (both key 0) before
// (0, 1); unsorted lists keep edge order.
TEST(MeshLinks, ListsSortedByDirection) {
  MeshBase m;
  LinkMesh(m, {Vec2(3, 3), Vec2(3, 4), Vec2(4, 3), Vec2(3, 2), Vec2(3, 3)}, {VecI2(0, 1), VecI2(2, 0), VecI2(0, 3), VecI2(4, 0)}, {});
  GroupIndex g;
  m.linkVtxEdge(g, false);
  EXPECT_EQ(LinkList(g, 0), (std::vector<Int>{0, 1, 2, 3}));
  struct Case {
    void (MeshBase::*link)(GroupIndex &, Bool) const;
    Int first, middle_a, middle_b, last;  // edges, or neighbour vertices
  };
  const Case cases[] = {{&MeshBase::linkVtxEdge, 2, 1, 3, 0}, {&MeshBase::linkVtxVtxOnEdge, 3, 2, 4, 1}};
  for (const Case &c : cases) {
    (m.*c.link)(g, true);
    const std::vector<Int> list = LinkList(g, 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], c.first);
    EXPECT_EQ(Sorted({list[1], list[2]}), (std::vector<Int>{c.middle_a, c.middle_b}));
    EXPECT_EQ(list[3], c.last);
  }
  EXPECT_EQ(LinkList(g, 2), (std::vector<Int>{0}));
}

// An edge within one cell is listed under that cell only, one crossing three under all three; an
// edge naming a vertex outside under none.
TEST(MeshLinks, CellsOfEdges) {
  MeshBase m;
  LinkMesh(m, {Vec2(0.2f, 0.2f), Vec2(0.8f, 0.7f), Vec2(2.5f, 0.5f), Vec2(0.5f, 3.5f), Vec2(9, 9)},
           {VecI2(0, 1), VecI2(1, 2), VecI2(0, 3), VecI2(4, 4), VecI2(0, 7)}, {});
  CellGrid grid;
  grid.create(Rect(Vec2(0, 0), Vec2(4, 4)), VecI2(4, 4));
  GroupIndex g;
  m.linkCellEdge(g, grid);
  ASSERT_EQ(g.groups, 16);
  EXPECT_EQ(LinkList(g, 0), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(LinkList(g, 1), (std::vector<Int>{1}));
  EXPECT_EQ(LinkList(g, 2), (std::vector<Int>{1}));
  EXPECT_EQ(LinkList(g, 4), (std::vector<Int>{2}));
  EXPECT_EQ(LinkList(g, 12), (std::vector<Int>{2}));
  EXPECT_EQ(LinkList(g, 15), (std::vector<Int>{3}));  // outside the rectangle: the nearest cell
  Int listed = 0;
  for (Int c = 0; c < 16; c++) listed += g.group[c].elms;
  EXPECT_EQ(listed, 1 + 3 + 4 + 1);
}

// A long strip floods from one end to the other, its pending vertices past the inline stack.
TEST(MeshLinks, FloodOverALongStrip) {
  const Int n = 200000;
  MeshBase m;
  m.create(n, 0, n - 2, 0, VERTEX_POSITION);
  for (Int i = 0; i < n; i++) m.position[i] = Vec(Flt(i / 2), Flt(i % 2), 0);
  for (Int t = 0; t < n - 2; t++) m.triVertices[t] = VecI(t, t + 1, t + 2);
  const std::vector<Int> vtxs = LinkedVtxs(m, 0);
  ASSERT_EQ(Int(vtxs.size()), n);
  for (Int i = 0; i < n; i++) ASSERT_EQ(vtxs[i], i);
  const std::vector<Int> faces = LinkedFaces(m, n / 2);
  ASSERT_EQ(Int(faces.size()), n - 2);
  EXPECT_EQ(faces.front(), n - 3);
  EXPECT_EQ(faces.back(), 0);
}
