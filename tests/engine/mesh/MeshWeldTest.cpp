#include <gtest/gtest.h>

#include <vector>

#include "mesh/MeshBase.h"

using namespace XN;

namespace {
// Two triangles of the unit square, each with its own copies of the shared corners.
void SplitSquare(MeshBase &m, UInt flag) {
  m.create(6, 0, 2, 0, flag);
  const Vec p[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
  for (Int i = 0; i < 6; i++) m.position[i] = p[i];
  m.triVertices[0] = VecI(0, 1, 2);
  m.triVertices[1] = VecI(3, 4, 5);
}
std::vector<Int> WeldCorners(const MeshBase &m) {
  std::vector<Int> out;
  for (Int t = 0; t < m.triCount; t++) out.insert(out.end(), {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z});
  return out;
}
}  // namespace

TEST(MeshWeld, CopiesMergeWithinTheTolerance) {
  MeshBase m;
  SplitSquare(m, TRI_FLAG);
  m.triFlag[0] = 4;
  m.triFlag[1] = 9;
  m.position[4] += Vec(2e-5f, 0, 0);  // within 3.5e-5
  m.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(WeldCorners(m), (std::vector<Int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(m.position[2], Vec(1, 1, 0));  // the earliest copy keeps its data
  EXPECT_EQ(m.triFlag[1], 9);

  // Normals 90 degrees apart keep the copies apart when normals are compared.
  SplitSquare(m, VERTEX_NORMAL);
  for (Int i = 0; i < 6; i++) m.normal[i] = i < 3 ? Vec(0, 0, 1) : Vec(1, 0, 0);
  m.weldVtx(VERTEX_NORMAL, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 6);
  m.weldVtx(0, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 4);

  // A negative tolerance changes nothing, the duplicate map included.
  SplitSquare(m, VERTEX_DUPLICATE);
  m.weldVtx(0, -1, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 6);
  EXPECT_NE(m.duplicate, nullptr);
  // Nothing to merge: same mesh without the map.
  m.position[3] = Vec(5, 5, 5);
  m.position[4] = Vec(6, 5, 5);
  m.weldVtx(0, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 6);
  EXPECT_EQ(m.duplicate, nullptr);
}

TEST(MeshWeld, CollapsedElementsGo) {
  MeshBase m;
  m.create(5, 2, 2, 2, EDGE_FLAG | QUAD_FLAG | QUAD_ID | TRI_ID);
  const Vec p[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(1, 1, 0), Vec(3, 0, 0)};
  for (Int i = 0; i < 5; i++) m.position[i] = p[i];
  m.edgeVertices[0] = VecI2(2, 3);  // its ends merge
  m.edgeVertices[1] = VecI2(0, 4);
  m.edgeFlag[1] = 2;
  m.triVertices[0] = VecI(1, 2, 3);  // two corners merge
  m.triVertices[1] = VecI(0, 1, 4);  // collinear: no area
  m.triId[0] = m.triId[1] = 8;
  m.quadVertices[0] = VecI4(0, 1, 2, 3);  // Z and W merge: (X, Y, W) stays
  m.quadVertices[1] = VecI4(2, 3, 2, 3);  // two points: gone
  m.quadFlag[0] = 5;
  m.quadId[0] = 6;
  m.weldVtx(0, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(m.quadCount, 0);
  ASSERT_EQ(m.edgeCount, 1);
  EXPECT_EQ(m.edgeVertices[0].y, 3);
  EXPECT_EQ(m.edgeFlag[0], 2);
  ASSERT_EQ(m.triCount, 1);
  EXPECT_EQ(WeldCorners(m), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(m.triFlag[0], 5);
  EXPECT_EQ(m.triId[0], 6);

  // Without removing degenerate faces the collinear triangle stays.
  m.create(3, 0, 1, 0, 0);
  m.position[0] = Vec(0, 0, 0);
  m.position[1] = Vec(1, 0, 0);
  m.position[2] = Vec(2, 0, 0);
  m.triVertices[0] = VecI(0, 1, 2);
  m.weldVtx(0, 3.5e-5f, 0.999f, false);
  EXPECT_EQ(m.triCount, 1);
}
