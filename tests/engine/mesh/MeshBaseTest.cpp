/*
 * Checks the in-memory geometry record: which arrays exist after creating, including and
 * excluding, and what copying, merging, appending and shrinking do to them. The flag word stands
 * for the arrays present, so most checks compare it with a mask, and array pointers are compared
 * where an operation must leave storage in place. Two small edge helpers and the stop on oversized
 * counts are covered at the end.
 */
#include "mesh/MeshBase.h"

#include <gtest/gtest.h>

#include <cstring>

#include "memory/Memt.h"
#include "mesh/MeshShrink.h"

using namespace XN;

TEST(MeshBase, CreateIncludesTheCoreOfNonEmptyGroups) {
  struct Case {
    const char *what;
    Int vtxs, edges, tris, quads;
    UInt flag, has;
  };
  // Positions and face or edge indexes come with any group whose count is above zero, even when
  // the mask leaves them out, while a group with no elements gets no arrays whatever the mask
  // asks.
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0, 0xFFFFFFFF, 0},
      {"normals and one triangle", 3, 0, 1, 0, VERTEX_NORMAL, VERTEX_POSITION | VERTEX_NORMAL | TRI_VERTICES},
      {"every array", 4, 2, 2, 1, 0xFFFFFFFF, 0xFFFFFFFF},
      {"triangle and quad flags without quads", 5, 0, 3, 0, TRI_FLAG | QUAD_FLAG, VERTEX_POSITION | TRI_VERTICES | TRI_FLAG},
      {"negative counts are none", -1, -2, 1, 0, VERTEX_ALL, TRI_VERTICES},
  };
  for (const Case &c : cases) {
    MeshBase m;
    m.create(c.vtxs, c.edges, c.tris, c.quads, c.flag);
    EXPECT_EQ(m.flag(), c.has) << c.what;
  }

  MeshBase m;
  m.create(3, 0, 2, 0, VERTEX_NORMAL | TRI_FLAG);
  Vec *kept = m.position;
  m.include(VERTEX_POSITION | VERTEX_COLOR);
  EXPECT_EQ(m.position, kept);  // present arrays stay
  EXPECT_NE(m.color, nullptr);
  m.exclude(VERTEX_ALL);  // the vertices go, the triangles stay
  EXPECT_EQ(m.vertexCount, 0);
  EXPECT_EQ(m.triCount, 2);
  EXPECT_EQ(m.flag(), TRI_VERTICES | TRI_FLAG);
  m.del();
  EXPECT_EQ(m.triCount, 0);
  EXPECT_EQ(m.flag(), 0u);
}

namespace {
// Equal bytes: the integer vectors and colours have no comparison of their own.
template <typename T> Bool MeshSame(const T &a, const T &b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// A record of n vertices at (i, 0, 0) and one triangle (0, 1, 2) when n >= 3.
void MeshBaseLine(MeshBase &m, Int n, UInt flag) {
  // Below three vertices there is no triangle and so no index array, which is why the pointer is
  // tested before it is written.
  m.create(n, 0, n >= 3 ? 1 : 0, 0, flag);
  for (Int i = 0; i < n; i++) m.position[i] = Vec(Flt(i), 0, 0);
  if (m.triVertices) m.triVertices[0] = VecI(0, 1, 2);
}
}  // namespace

TEST(MeshBase, CopiesKeepTheMaskedArrays) {
  MeshBase src;
  MeshBaseLine(src, 3, VERTEX_NORMAL | VERTEX_COLOR | TRI_ID);
  for (Int i = 0; i < 3; i++) src.normal[i] = Vec(0, 0, 1), src.color[i] = Color(1, 2, 3, 4);
  src.triId[0] = 7;
  // Three vertices at 12 bytes of position, 12 of normal and 4 of colour, plus one triangle at 12
  // of indexes and 4 of id: 84 + 16 = 100.
  EXPECT_EQ(src.memUsage(), 3 * (12 + 12 + 4) + 1 * (12 + 4));

  // The mask names texture coordinates the source lacks and omits its normals: neither appears in
  // the copy, while positions and triangle indexes come along unasked.
  MeshBase copy(src, VERTEX_COLOR | TRI_ID | VERTEX_UV0);
  EXPECT_EQ(copy.flag(), VERTEX_POSITION | VERTEX_COLOR | TRI_VERTICES | TRI_ID);
  EXPECT_EQ(copy.position[2], Vec(2, 0, 0));
  EXPECT_TRUE(MeshSame(copy.color[1], Color(1, 2, 3, 4)));
  EXPECT_EQ(copy.triId[0], 7);

  // Core arrays the source lacks are zeroed.
  MeshBase no_positions;
  // The normals keep the two vertices alive after the positions are gone.
  no_positions.create(2, 0, 0, 0, VERTEX_NORMAL).exclude(VERTEX_POSITION);
  no_positions.normal[0] = no_positions.normal[1] = Vec(1, 0, 0);
  copy.create(no_positions, 0xFFFFFFFF);
  EXPECT_EQ(copy.flag(), VERTEX_POSITION | VERTEX_NORMAL);
  EXPECT_EQ(copy.position[1], Vec(0, 0, 0));

  // From itself: only the arrays outside the mask go, even the core is not added.
  src.exclude(VERTEX_POSITION);
  Vec *normals = src.normal;
  // Colours and ids fall outside the mask and go. The normals must stay at the same address, so
  // this works in place rather than through a new allocation.
  src.create(src, VERTEX_NORMAL | TRI_VERTICES);
  EXPECT_EQ(src.flag(), VERTEX_NORMAL | TRI_VERTICES);
  EXPECT_EQ(src.normal, normals);
}

TEST(MeshBase, MergeDefaultsAndIds) {
  MeshBase a, b;
  MeshBaseLine(a, 3, VERTEX_COLOR | VERTEX_WEIGHTS | VERTEX_BONES | TRI_ID);
  for (Int i = 0; i < 3; i++) a.color[i] = Color(9, 9, 9, 9), a.weights[i] = VecB4(100, 155, 0, 0), a.bones[i] = VecB4(3, 4, 0, 0);
  a.triId[0] = 5;
  MeshBaseLine(b, 4, 0);
  b.triVertices[0] = VecI(3, 2, 1);

  MeshBase m;
  const MeshBase *list[] = {&a, nullptr, &b};
  // The null entry is skipped. Vertices 0 to 2 come from the first record and 3 to 6 from the
  // second, which has no colours, weights or bones and so gets white, full weight on the first
  // bone slot and bone 0.
  m.create(list, 3, 0xFFFFFFFF, false);
  ASSERT_EQ(m.vertexCount, 7);
  ASSERT_EQ(m.triCount, 2);
  EXPECT_TRUE(MeshSame(m.color[3], Color(255, 255, 255, 255)));
  EXPECT_TRUE(MeshSame(m.weights[6], VecB4(255, 0, 0, 0)));
  EXPECT_TRUE(MeshSame(m.bones[6], VecB4(0, 0, 0, 0)));
  EXPECT_TRUE(MeshSame(m.weights[0], VecB4(100, 155, 0, 0)));
  EXPECT_TRUE(MeshSame(m.triVertices[1], VecI(6, 5, 4)));  // moved past the first source's vertices
  EXPECT_EQ(m.triId[0], 5);
  EXPECT_EQ(m.triId[1], 0);  // copied, zero where the source has none

  // With the last argument true, ids are replaced by the source's place in the list, so stored id
  // 5 becomes 0.
  m.create(list, 3, 0xFFFFFFFF, true);
  EXPECT_EQ(m.triId[0], 0);
  EXPECT_EQ(m.triId[1], 2);  // the place in the list, the null entry counted
  EXPECT_EQ(m.flag() & MESH_IDS, UInt(TRI_ID));  // empty edge and quad groups have none

  // A single source: ids copied, or all 0.
  m.create(&a, 1, 0xFFFFFFFF, false);
  EXPECT_EQ(m.triId[0], 5);
  m.create(&a, 1, 0xFFFFFFFF, true);
  EXPECT_EQ(m.triId[0], 0);

  // Adjacency is never carried; the destination may be a source.
  a.include(VERTEX_DUPLICATE | TRI_ADJ_FACES);
  // The record is both first source and destination, so its old arrays must last until they have
  // been read. The added triangle (3, 2, 1) moves up by 3 to (6, 5, 4).
  a.add(b, 0xFFFFFFFF);
  EXPECT_EQ(a.vertexCount, 7);
  EXPECT_EQ(a.flag() & MESH_ADJACENCY, 0u);
  EXPECT_TRUE(MeshSame(a.triVertices[1], VecI(6, 5, 4)));

  // Adding an empty record leaves the arrays where they were.
  Vec *kept = a.position;
  MeshBase empty;
  a.add(empty, 0xFFFFFFFF);
  EXPECT_EQ(a.position, kept);
}

TEST(MeshBase, CopyFaceTakesTheVerticesItUses) {
  MeshBase m;
  MeshBaseLine(m, 10, VERTEX_COLOR | TRI_ADJ_FACES | EDGE_FLAG);
  m.triVertices[0] = VecI(5, 2, 9);
  m.color[2] = Color(2, 2, 2, 2);
  MeshBase dest;
  // An empty selection picks nothing of its kind; the middle one selects triangles.
  Memt<Bool> none, one;
  one.setNum(1);
  one[0] = true;
  m.copyFace(dest, none, one, none, 0xFFFFFFFF);
  ASSERT_EQ(dest.vertexCount, 3);
  // Used vertices keep their old order: 2, 5 and 9 become 0, 1 and 2, so triangle (5, 2, 9) turns
  // into (1, 0, 2).
  EXPECT_TRUE(MeshSame(dest.triVertices[0], VecI(1, 0, 2)));
  EXPECT_EQ(dest.position[0], Vec(2, 0, 0));
  EXPECT_TRUE(MeshSame(dest.color[0], Color(2, 2, 2, 2)));
  EXPECT_EQ(dest.flag(), VERTEX_POSITION | VERTEX_COLOR | TRI_VERTICES);

  // With no face selected the destination is emptied, although it still holds the previous copy.
  one[0] = false;
  m.copyFace(dest, none, one, none, 0xFFFFFFFF);
  EXPECT_EQ(dest.flag(), 0u);
  EXPECT_EQ(dest.vertexCount, 0);
}

TEST(MeshBase, AppendOneElement) {
  MeshBase m;
  MeshBaseLine(m, 3, VERTEX_COLOR | VERTEX_DUPLICATE | TRI_ADJ_FACES | TRI_FLAG);
  for (Int i = 0; i < 3; i++) m.color[i] = Color(255, 255, 255, 255);
  m.addVtx(Vec(7, 8, 9));
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(m.position[3], Vec(7, 8, 9));
  // An appended vertex gets zeros in its other arrays, unlike a merge, where missing colours
  // become white.
  EXPECT_TRUE(MeshSame(m.color[3], Color(0, 0, 0, 0)));
  // The duplicate map no longer covers the vertices once one is added, so it is dropped, as is the
  // triangle adjacency below.
  EXPECT_EQ(m.duplicate, nullptr);

  m.addTri(VecI(1, 2, 3));
  EXPECT_EQ(m.triCount, 2);
  EXPECT_TRUE(MeshSame(m.triVertices[1], VecI(1, 2, 3)));
  EXPECT_EQ(m.triFlag[1], 0);
  EXPECT_EQ(m.triAdjFaces, nullptr);

  m.include(EDGE_ALL);  // no edges yet: nothing made
  m.addEdge(VecI2(0, 3));
  EXPECT_EQ(m.edgeCount, 1);
  EXPECT_EQ(m.flag() & EDGE_ALL, UInt(EDGE_VERTICES));
  m.include(EDGE_FLAG);
  m.addEdge(VecI2(3, 1));
  // An appended edge starts with flag 2, where an appended triangle starts with 0.
  EXPECT_EQ(m.edgeFlag[1], 2);
  EXPECT_TRUE(MeshSame(m.edgeVertices[1], VecI2(3, 1)));

  m.addQuad(VecI4(0, 1, 2, 3));
  EXPECT_EQ(m.quadCount, 1);
  EXPECT_TRUE(MeshSame(m.quadVertices[0], VecI4(0, 1, 2, 3)));
}

TEST(MeshBase, ShrinkMeshKeepsTheFirstVerticesAndTriangles) {
  MeshBase m;
  m.create(100, 2, 40, 1, VERTEX_NORMAL | VERTEX_BONES | TRI_ID);
  // Each vertex carries values made from its own number, so an array cut or shifted wrongly shows
  // up. Numbers below 100 fit the byte of the bone index.
  for (Int i = 0; i < 100; i++) m.position[i] = Vec(Flt(i), 0, 0), m.normal[i] = Vec(0, Flt(i), 0), m.bones[i] = VecB4(Byte(i), 0, 0, 0);
  for (Int t = 0; t < 40; t++) m.triVertices[t] = VecI(t, t + 1, t + 2), m.triId[t] = t;
  m.edgeVertices[1] = VecI2(3, 4);
  m.quadVertices[0] = VecI4(1, 2, 3, 4);
  // The new vertex count is 30 and the new triangle count 5. The last triangle kept is (4, 5, 6),
  // and the edge and quad set above reach vertex 4, so their indexes stay below 30.
  ShrinkMesh(m, 30, 5);
  ASSERT_EQ(m.vertexCount, 30);
  ASSERT_EQ(m.triCount, 5);
  EXPECT_EQ(m.flag(), UInt(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_BONES | TRI_VERTICES | TRI_ID | EDGE_VERTICES | QUAD_VERTICES));
  for (Int i = 0; i < 30; i++) {
    EXPECT_EQ(m.position[i], Vec(Flt(i), 0, 0));
    EXPECT_EQ(m.normal[i], Vec(0, Flt(i), 0));
    EXPECT_EQ(m.bones[i].x, i);
  }
  for (Int t = 0; t < 5; t++) {
    EXPECT_TRUE(MeshSame(m.triVertices[t], VecI(t, t + 1, t + 2)));
    EXPECT_EQ(m.triId[t], t);
  }
  EXPECT_EQ(m.edgeCount, 2);  // edges and quads stay
  EXPECT_TRUE(MeshSame(m.edgeVertices[1], VecI2(3, 4)));
  EXPECT_TRUE(MeshSame(m.quadVertices[0], VecI4(1, 2, 3, 4)));
}

TEST(MeshBase, EdgeSides) {
  struct Case {
    VecI2 edge;
    Int tri, quad;
  };
  const VecI tri(1, 2, 3);
  const VecI4 quad(1, 2, 3, 4);
  // The result is 1 when the edge runs along the face's winding, 0 when it runs against it and -1
  // when it is no side. Edge (3, 1) closes the triangle, giving 1, but is a diagonal of the quad,
  // giving -1.
  const Case cases[] = {
      {VecI2(1, 2), 1, 1}, {VecI2(2, 1), 0, 0}, {VecI2(3, 1), 1, -1}, {VecI2(4, 1), -1, 1}, {VecI2(1, 3), 0, -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(EdgeFaceSide(c.edge, tri), c.tri) << c.edge.x << c.edge.y;
    EXPECT_EQ(EdgeFaceSide(c.edge, quad), c.quad) << c.edge.x << c.edge.y;
  }
  EXPECT_EQ(EdgeFaceSide(VecI2(1, 2), VecI(2, 1, 2)), 1);  // degenerate: the winding order wins
  EXPECT_EQ(ReverseEdgeFlag(1), 2);
  // Bits 0 and 1 trade places and higher bits stay: 10 becomes 9. With both set nothing changes.
  EXPECT_EQ(ReverseEdgeFlag(2 | 8), 1 | 8);
  EXPECT_EQ(ReverseEdgeFlag(3), 3);
}

TEST(MeshBaseDeathTest, CountsBeyondAnAllocationStop) {
  // Positions are made even with an empty mask: 0x20000000 vertices at 12 bytes come to 6442450944
  // bytes, more than 32 bits can count.
  EXPECT_DEATH({ MeshBase m(0x20000000, 0, 0, 0, 0); }, "Can't allocate");
  // Kept in a lambda because the comma inside the braces of the list would split the macro's
  // arguments.
  auto merge_too_many = [] {
    MeshBase a;
    a.vertexCount = 0x7FFFFFFF;  // counts are not validated; two of them overflow an Int
    const MeshBase *list[] = {&a, &a};
    MeshBase m;
    m.create(list, 2, 0xFFFFFFFF, false);
  };
  EXPECT_DEATH(merge_too_many(), "Can't allocate");
}
