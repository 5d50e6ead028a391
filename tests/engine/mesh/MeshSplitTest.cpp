#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/CellGrid3D.h"
#include "mesh/MeshBase.h"
#include "support/HeightGrids.h"

using namespace XN;
using XNTest::HeightGrid;

namespace {
// A 4 x 4 flat grid (25 vertices, 32 triangles) with two edges, normals, bone bytes and
// triangle ids (the triangle's index).
void SplitGridMesh(MeshBase &m) {
  HeightGrid(m, 4, [](Int, Int) { return 0.0f; }, VERTEX_NORMAL | VERTEX_BONES | TRI_ID);
  for (Int v = 0; v < m.vertexCount; v++) {
    m.normal[v] = Vec(0, 1, 0);
    m.bones[v] = VecB4(Byte(m.position[v].x < 2 ? 1 : 2), Byte(m.position[v].x < 2 ? 2 : 1), 0, 0);
  }
  for (Int t = 0; t < m.triCount; t++) m.triId[t] = t;
}

std::vector<Int> TriIds(const MeshBase &m) {
  std::vector<Int> ids(m.triId, m.triId + m.triCount);
  std::sort(ids.begin(), ids.end());
  return ids;
}

Int CornersAt(const MeshBase &m, const Vec &p) {
  Int n = 0;
  for (Int v = 0; v < m.vertexCount; v++) n += m.position[v] == p;
  return n;
}
}  // namespace

TEST(MeshSplit, SplitFacesAndSelectionLengths) {
  struct Case {
    const char *what;
    std::vector<Bool> tris;
    Int moved;
  };
  std::vector<Bool> longer(40, false);
  longer[3] = longer[35] = true;  // flags beyond the 32 triangles are ignored
  const Case cases[] = {
      {"first two", {true, true}, 2},    // shorter: nothing beyond its end
      {"beyond the end", longer, 1},     //
      {"none flagged", {false}, 0},      //
  };
  for (const Case &c : cases) {
    MeshBase m, dest;
    SplitGridMesh(m);
    Memc<Bool> sel;
    for (Bool b : c.tris) sel.add(b);
    m.splitFaces(dest, Memp<Bool>(), sel, Memp<Bool>(), 0xFFFFFFFF);
    EXPECT_EQ(dest.triCount, c.moved) << c.what;
    EXPECT_EQ(m.triCount, 32 - c.moved) << c.what;
    EXPECT_EQ(TriIds(dest).size() + TriIds(m).size(), 32u) << c.what;
    if (c.moved) {
      ASSERT_NE(dest.normal, nullptr);
      EXPECT_EQ(dest.normal[0], Vec(0, 1, 0));
    }
  }
  // Three empty selections empty dest and leave the source; dest being the source does nothing.
  MeshBase m, dest;
  SplitGridMesh(m);
  SplitGridMesh(dest);
  m.splitFaces(dest, Memp<Bool>(), Memp<Bool>(), Memp<Bool>(), 0xFFFFFFFF);
  EXPECT_EQ(dest.vertexCount + dest.triCount, 0);
  EXPECT_EQ(m.triCount, 32);
  Memc<Bool> all;
  for (Int i = 0; i < 32; i++) all.add(true);
  m.splitFaces(m, Memp<Bool>(), all, Memp<Bool>(), 0xFFFFFFFF);
  m.splitVtxs(m, all, 0xFFFFFFFF);
  m.splitBone(m, 0, 0xFFFFFFFF);
  EXPECT_EQ(m.triCount, 32);
  EXPECT_EQ(m.vertexCount, 25);
}

// A face with one selected corner moves whole; a vertex shared with a kept face is on both
// sides; a selected vertex no face uses still moves.
TEST(MeshSplit, SplitVtxsSharesBorderVertices) {
  MeshBase m, dest;
  SplitGridMesh(m);
  m.addVtx(Vec(9, 9, 9));  // unused vertex 25
  Memc<Bool> sel;
  sel.setNumZero(26);
  sel[12] = true;  // the centre (2, 0, 2)
  sel[25] = true;
  m.splitVtxs(dest, sel, 0xFFFFFFFF);
  EXPECT_EQ(dest.triCount, 6);  // the six triangles around the centre
  EXPECT_EQ(m.triCount, 26);
  EXPECT_EQ(dest.vertexCount, 8);  // centre, its six neighbours, the unused one
  EXPECT_EQ(CornersAt(dest, Vec(2, 0, 2)), 1);
  EXPECT_EQ(CornersAt(m, Vec(2, 0, 2)), 0);
  EXPECT_EQ(CornersAt(m, Vec(1, 0, 2)), 1);  // shared: on both sides
  EXPECT_EQ(CornersAt(dest, Vec(1, 0, 2)), 1);
  EXPECT_EQ(CornersAt(dest, Vec(9, 9, 9)), 1);
  EXPECT_EQ(CornersAt(m, Vec(9, 9, 9)), 0);
  EXPECT_EQ(dest.flag() & VERTEX_DUPLICATE, 0u);
  for (Int t = 0; t < dest.triCount; t++) EXPECT_TRUE(dest.position[dest.triVertices[t].x] == Vec(2, 0, 2) ||
                                                      dest.position[dest.triVertices[t].y] == Vec(2, 0, 2) ||
                                                      dest.position[dest.triVertices[t].z] == Vec(2, 0, 2));
}

// Only the first bone byte counts.
TEST(MeshSplit, SplitBoneTestsFirstIndexOnly) {
  MeshBase m, dest;
  SplitGridMesh(m);
  m.splitBone(dest, 0, 0xFFFFFFFF);  // bone byte 1: vertices with x < 2
  EXPECT_EQ(dest.triCount, 16);      // every triangle of the two columns has a corner at x < 2
  for (Int v = 0; v < dest.vertexCount; v++) EXPECT_LE(dest.position[v].x, 2);
  for (Int t = 0; t < m.triCount; t++)
    for (Int k = 0; k < 3; k++) EXPECT_GE(m.position[(&m.triVertices[t].x)[k]].x, 2);

  MeshBase plain;
  HeightGrid(plain, 2, [](Int, Int) { return 0.0f; });
  plain.splitBone(dest, 0, 0xFFFFFFFF);
  EXPECT_EQ(dest.vertexCount + dest.triCount, 0);
}

TEST(MeshSplit, SplitGridCells) {
  MeshBase m;
  SplitGridMesh(m);
  m.setAdjacencies(true, false);
  Memc<MeshBase> pieces;
  struct Case {
    VecI cells;
    Int pieces;
  };
  const Case cases[] = {{VecI(1, 1, 1), 1}, {VecI(0, -3, 1), 1}, {VecI(2, 1, 2), 4}, {VecI(4, 1, 4), 16}};
  for (const Case &c : cases) {
    m.splitGrid(pieces, c.cells, 0xFFFFFFFF);
    ASSERT_EQ(pieces.elms(), c.pieces);
    Int tris = 0;
    for (const MeshBase &p : pieces) {
      tris += p.triCount;
      EXPECT_EQ(p.flag() & MESH_ADJACENCY, 0u);
      ASSERT_NE(p.triId, nullptr);
      ASSERT_NE(p.bones, nullptr);
      for (Int t = 0; t < p.triCount; t++)  // the same triangle as in the source
        for (Int k = 0; k < 3; k++)
          EXPECT_EQ(p.position[(&p.triVertices[t].x)[k]], m.position[(&m.triVertices[p.triId[t]].x)[k]]);
    }
    EXPECT_EQ(tris, 32);
  }
  m.splitGrid(pieces, VecI(1, 1, 1), 0xFFFFFFFF);
  EXPECT_EQ(pieces[0].vertexCount, 25);

  // A triangle outside the grid's box goes to the nearest border cell.
  CellGrid3D grid;
  grid.set(Box(Vec(0, -1, 0), Vec(2, 1, 2)), VecI(2, 1, 2));
  m.splitGrid(pieces, grid, 0xFFFFFFFF);
  ASSERT_EQ(pieces.elms(), 4);
  EXPECT_EQ(pieces[0].triCount + pieces[1].triCount + pieces[2].triCount + pieces[3].triCount, 32);
  EXPECT_EQ(pieces[3].triCount, 18);  // cell (1, 1) takes everything beyond x, z > 1 too
}
