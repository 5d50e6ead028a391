#include <gtest/gtest.h>

#include <vector>

#include "memory/Memc.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
// Vertex i at (i, i * i, 0), so a position names its old index.
void RemoveMesh(MeshBase &m, Int vtxs, std::initializer_list<VecI2> edges, std::initializer_list<VecI> tris, std::initializer_list<VecI4> quads, UInt flag) {
  m.create(vtxs, Int(edges.size()), Int(tris.size()), Int(quads.size()), flag | EDGE_ID | TRI_ID | QUAD_ID);
  for (Int i = 0; i < vtxs; i++) m.position[i] = Vec(Flt(i), Flt(i * i), 0);
  Int k = 0;
  for (const VecI2 &e : edges) m.edgeId[k] = 10 + k, m.edgeVertices[k++] = e;
  k = 0;
  for (const VecI &t : tris) m.triId[k] = 20 + k, m.triVertices[k++] = t;
  k = 0;
  for (const VecI4 &q : quads) m.quadId[k] = 30 + k, m.quadVertices[k++] = q;
}
template <typename V> std::vector<Int> RemoveInts(const V &v) { return std::vector<Int>(&v.x, &v.x + sizeof(V) / sizeof(Int)); }
std::vector<Int> RemoveIds(const Int *ids, Int count) { return std::vector<Int>(ids, ids + (ids ? count : 0)); }
std::vector<Int> RemoveOldVertices(const MeshBase &m) {
  std::vector<Int> out;
  for (Int i = 0; i < m.vertexCount; i++) out.push_back(Int(m.position[i].x));
  return out;
}
}  // namespace

TEST(MeshRemove, RemovingAVertexRenumbersWhatStays) {
  MeshBase m;
  RemoveMesh(m, 5, {VecI2(0, 1), VecI2(3, 4), VecI2(1, 4)}, {VecI(0, 1, 2), VecI(2, 3, 4)}, {VecI4(1, 2, 4, 0)}, VERTEX_DUPLICATE | TRI_ADJ_FACES);
  m.removeVtx(3);
  EXPECT_EQ(RemoveOldVertices(m), (std::vector<Int>{0, 1, 2, 4}));
  EXPECT_EQ(RemoveIds(m.edgeId, m.edgeCount), (std::vector<Int>{10, 12}));
  EXPECT_EQ(RemoveInts(m.edgeVertices[1]), (std::vector<Int>{1, 3}));
  EXPECT_EQ(RemoveIds(m.triId, m.triCount), (std::vector<Int>{20}));
  EXPECT_EQ(RemoveInts(m.triVertices[0]), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(RemoveInts(m.quadVertices[0]), (std::vector<Int>{1, 2, 3, 0}));
  EXPECT_EQ(m.flag() & MESH_ADJACENCY, 0u);

  // Indices outside the vertices and an empty list change nothing.
  RemoveMesh(m, 3, {}, {VecI(0, 1, 2)}, {}, VERTEX_DUPLICATE);
  Int none[] = {-1, 3};
  for (Int i : none) m.removeVtx(i);
  m.removeVtxs(Memc<Int>());
  EXPECT_EQ(m.vertexCount, 3);
  EXPECT_NE(m.duplicate, nullptr);
  // A list: listed vertices go, those outside are ignored; a face on a corner outside the
  // vertices goes too.
  RemoveMesh(m, 4, {VecI2(0, 7)}, {VecI(0, 1, 3), VecI(1, 2, 3)}, {}, 0);
  Int outside[] = {-1, 4};
  m.removeVtxs(Memp<Int>(outside, 2));
  EXPECT_EQ(m.edgeCount, 0);
  EXPECT_EQ(m.triCount, 2);
  Int zero = 0;
  m.removeVtxs(Memp<Int>(zero));
  EXPECT_EQ(RemoveOldVertices(m), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(RemoveIds(m.triId, m.triCount), (std::vector<Int>{21}));
  EXPECT_EQ(RemoveInts(m.triVertices[0]), (std::vector<Int>{0, 1, 2}));
}

TEST(MeshRemove, EdgesAndFacesByIndexAndList) {
  struct Case {
    const char *what;
    std::vector<Int> faces;
    std::vector<Int> tris, quads;
  };
  const Int Q = Int(0x80000000u);
  const Case cases[] = {
      {"quad 2", {Q | 2}, {20, 21, 22}, {30, 31}},
      {"triangle 2", {2}, {20, 21}, {30, 31, 32}},
      {"both and outside ones", {0, Q | 0, 3, Q | 3, -5}, {21, 22}, {31, 32}},
      {"nothing", {}, {20, 21, 22}, {30, 31, 32}},
  };
  for (const Case &c : cases) {
    MeshBase m;
    RemoveMesh(m, 4, {}, {VecI(0, 1, 2), VecI(1, 2, 3), VecI(0, 2, 3)}, {VecI4(0, 1, 2, 3), VecI4(0, 1, 2, 3), VecI4(0, 1, 2, 3)}, 0);
    if (c.faces.size() == 1)
      m.removeFace(c.faces[0]);
    else
      m.removeFaces(Memp<Int>(c.faces.data(), Int(c.faces.size())), false);
    EXPECT_EQ(RemoveIds(m.triId, m.triCount), c.tris) << c.what;
    EXPECT_EQ(RemoveIds(m.quadId, m.quadCount), c.quads) << c.what;
  }

  // Removing faces drops the adjacency, not the duplicate map; with remove_unused_vtxs the
  // vertices only the removed faces used go too.
  MeshBase m;
  RemoveMesh(m, 5, {VecI2(0, 1)}, {VecI(0, 1, 2), VecI(2, 3, 4)}, {}, VERTEX_DUPLICATE | TRI_ADJ_FACES);
  m.removeTri(5).removeQuad(0).removeTri(-1);
  EXPECT_NE(m.triAdjFaces, nullptr);
  Int face = 1;
  m.removeFaces(Memp<Int>(face), true);
  EXPECT_EQ(m.flag() & MESH_ADJACENCY, 0u);
  EXPECT_EQ(RemoveOldVertices(m), (std::vector<Int>{0, 1, 2}));
  // Edges: by index, by list, and a short selection drops the edges it has no flag for.
  RemoveMesh(m, 4, {VecI2(0, 1), VecI2(1, 2), VecI2(2, 3), VecI2(3, 0)}, {}, {}, 0);
  m.removeEdge(1).removeEdge(4);
  EXPECT_EQ(RemoveIds(m.edgeId, m.edgeCount), (std::vector<Int>{10, 12, 13}));
  Int edges[] = {2, 9};
  m.removeEdges(Memp<Int>(edges, 2), true);
  EXPECT_EQ(RemoveIds(m.edgeId, m.edgeCount), (std::vector<Int>{10, 12}));
  EXPECT_EQ(m.vertexCount, 4);
  Bool first[] = {true};
  m.keepEdges(Memp<Bool>(first, 1));
  EXPECT_EQ(RemoveIds(m.edgeId, m.edgeCount), (std::vector<Int>{10}));
  m.removeEdges(Memp<Int>(edges, 0), true);  // an empty list does nothing, unused vertices stay
  EXPECT_EQ(m.vertexCount, 4);
}

TEST(MeshRemove, UnusedVerticesAndInnerEdges) {
  MeshBase m;
  // All used: the edges stay even when they do not count.
  RemoveMesh(m, 3, {VecI2(0, 2)}, {VecI(0, 1, 2)}, {}, 0);
  m.removeUnusedVtxs(false);
  EXPECT_EQ(m.edgeCount, 1);
  // One unused vertex: it goes, and so do the edges, with the faces' references to them.
  RemoveMesh(m, 4, {VecI2(0, 2)}, {VecI(0, 1, 3)}, {}, VERTEX_DUPLICATE | TRI_ADJ_EDGES | TRI_ADJ_FACES);
  m.removeUnusedVtxs(false);
  EXPECT_EQ(RemoveOldVertices(m), (std::vector<Int>{0, 1, 3}));
  EXPECT_EQ(RemoveInts(m.triVertices[0]), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(m.edgeCount, 0);
  EXPECT_EQ(m.flag() & (VERTEX_DUPLICATE | TRI_ADJ_EDGES), 0u);
  EXPECT_NE(m.triAdjFaces, nullptr);  // face numbers did not change
  // Edge ends count: a vertex only an edge uses stays, and the edge is renumbered.
  RemoveMesh(m, 5, {VecI2(4, 0)}, {VecI(0, 1, 3)}, {}, 0);
  m.removeUnusedVtxs(true);
  EXPECT_EQ(RemoveOldVertices(m), (std::vector<Int>{0, 1, 3, 4}));
  EXPECT_EQ(RemoveInts(m.edgeVertices[0]), (std::vector<Int>{3, 0}));

  // Inner edges (solid on both sides) go, then every vertex no face or edge uses.
  RemoveMesh(m, 6, {VecI2(3, 4), VecI2(4, 5), VecI2(0, 1)}, {VecI(0, 1, 2)}, {}, EDGE_FLAG);
  for (Int e = 0; e < 3; e++) m.edgeFlag[e] = 3;
  m.removeInnerEdges();
  EXPECT_EQ(m.edgeCount, 0);
  EXPECT_EQ(RemoveOldVertices(m), (std::vector<Int>{0, 1, 2}));
  RemoveMesh(m, 6, {VecI2(3, 4), VecI2(4, 5)}, {VecI(0, 1, 2)}, {}, EDGE_FLAG);
  m.edgeFlag[0] = 3;
  m.edgeFlag[1] = 2;
  m.removeInnerEdges();
  EXPECT_EQ(RemoveIds(m.edgeId, m.edgeCount), (std::vector<Int>{11}));
  EXPECT_EQ(RemoveOldVertices(m), (std::vector<Int>{0, 1, 2, 4, 5}));
  RemoveMesh(m, 6, {VecI2(3, 4)}, {VecI(0, 1, 2)}, {}, 0);  // no edge flags: unchanged
  m.removeInnerEdges();
  EXPECT_EQ(m.vertexCount, 6);
}

TEST(MeshRemove, ThinningIsolatedFaces) {
  struct Case {
    Flt keep;
    std::vector<Int> ids;
  };
  const Case cases[] = {{0.5f, {20, 22, 24, 26, 28}}, {0, {}}, {1, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}}};
  for (const Case &c : cases) {
    MeshBase m;
    m.create(30, 0, 10, 0, TRI_ID);
    for (Int t = 0; t < 10; t++) m.triVertices[t] = VecI(3 * t, 3 * t + 1, 3 * t + 2), m.triId[t] = 20 + t;
    for (Int i = 0; i < 30; i++) m.position[i] = Vec(Flt(i), Flt(i % 3), 0);
    m.thinIsolatedFaces(c.keep);
    EXPECT_EQ(RemoveIds(m.triId, m.triCount), c.ids) << c.keep;
  }
  // Faces with a neighbour always stay; the counter runs on into the quads.
  MeshBase m;
  RemoveMesh(m, 12, {}, {VecI(0, 1, 2), VecI(2, 1, 3), VecI(4, 5, 6)}, {VecI4(7, 8, 9, 10), VecI4(8, 7, 11, 9)}, 0);
  m.thinIsolatedFaces(0);
  EXPECT_EQ(RemoveIds(m.triId, m.triCount), (std::vector<Int>{20, 21}));
  EXPECT_EQ(RemoveIds(m.quadId, m.quadCount), (std::vector<Int>{30, 31}));
  RemoveMesh(m, 12, {}, {VecI(4, 5, 6)}, {VecI4(0, 1, 2, 3), VecI4(7, 8, 9, 10)}, 0);
  m.thinIsolatedFaces(0.5f);  // the quads are met second and third
  EXPECT_EQ(RemoveIds(m.triId, m.triCount), (std::vector<Int>{}));
  EXPECT_EQ(RemoveIds(m.quadId, m.quadCount), (std::vector<Int>{31}));
}
