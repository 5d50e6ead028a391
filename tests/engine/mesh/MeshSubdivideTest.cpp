#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Box.h"
#include "mesh/MeshBase.h"
#include "support/FaceMeshes.h"
#include "support/VecInts.h"
#include "support/VecClose.h"

using namespace XN;
using XNTest::FaceMesh;
using XNTest::ExpectVecClose;
using XNTest::Ints;
using XNTest::ToInts;

namespace {

// The cube [-1, 1]^3 with its faces wound the same way seen from outside.
const std::vector<Vec> CubeCorners = {Vec(-1, -1, -1), Vec(1, -1, -1), Vec(1, 1, -1), Vec(-1, 1, -1),
                                      Vec(-1, -1, 1),  Vec(1, -1, 1),  Vec(1, 1, 1),  Vec(-1, 1, 1)};
const std::vector<VecI4> CubeQuads = {VecI4(0, 3, 2, 1), VecI4(4, 5, 6, 7), VecI4(0, 1, 5, 4),
                                      VecI4(2, 3, 7, 6), VecI4(1, 2, 6, 5), VecI4(0, 4, 7, 3)};
// The same cube with a vertex of its own for every face corner (texture seams everywhere).
void SeamCube(MeshBase &m) {
  std::vector<Vec> points;
  std::vector<VecI4> quads;
  for (const VecI4 &q : CubeQuads) {
    Int base = Int(points.size());
    for (Int c : {q.x, q.y, q.z, q.w}) points.push_back(CubeCorners[size_t(c)]);
    quads.push_back(VecI4(base, base + 1, base + 2, base + 3));
  }
  FaceMesh(m, points, {}, quads);
}
Bool Closed(MeshBase &m) {
  m.setAdjacencies(true, false);
  for (Int q = 0; q < m.quadCount; q++)
    for (Int s : ToInts(m.quadAdjFaces[q]))
      if (s == -1) return false;
  return true;
}
}  // namespace

TEST(MeshSubdivide, AQuadBecomesFourAroundItsCentre) {
  MeshBase m;
  FaceMesh(m, {Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 2, 0), Vec(0, 2, 0)}, {}, {VecI4(0, 1, 2, 3)}, QUAD_NORMAL | QUAD_FLAG | QUAD_ID);
  m.subdivide();
  ASSERT_EQ(m.vertexCount, 9);
  ASSERT_EQ(m.quadCount, 4);
  EXPECT_EQ(m.triCount, 0);
  // Corners halfway to the mean of their two side midpoints; the centre; the midpoints.
  ExpectVecClose(m.position[0], Vec(0.25f, 0.25f, 0), "corner 0");
  ExpectVecClose(m.position[2], Vec(1.75f, 1.75f, 0), "corner 2");
  ExpectVecClose(m.position[4], Vec(1, 1, 0), "centre");
  std::vector<Vec> mids;
  for (Int v = 5; v < 9; v++) mids.push_back(m.position[v]);
  for (const Vec &mid : {Vec(1, 0, 0), Vec(2, 1, 0), Vec(1, 2, 0), Vec(0, 1, 0)})
    EXPECT_EQ(std::count_if(mids.begin(), mids.end(), [&](const Vec &p) { return Dist(p, mid) < 1e-6f; }), 1);
  // Each corner's quad runs corner, next edge point, centre, previous edge point.
  for (Int k = 0; k < 4; k++) {
    const VecI4 &q = m.quadVertices[k];
    EXPECT_EQ(q.x, k);
    EXPECT_EQ(q.z, 4);
    EXPECT_GE(q.y, 5);
    EXPECT_EQ(q.w, m.quadVertices[(k + 3) % 4].y) << k;
  }
  EXPECT_EQ(m.flag() & ~(VERTEX_POSITION | QUAD_VERTICES | TRI_VERTICES | EDGE_VERTICES), 0u);
}

TEST(MeshSubdivide, ATriangleBecomesFourWithTheMiddleOnItsEdgePoints) {
  MeshBase m;
  FaceMesh(m, {Vec(0, 0, 0), Vec(4, 0, 0), Vec(0, 4, 0)}, {VecI(0, 1, 2)}, {}, TRI_NORMAL | TRI_FLAG);
  m.subdivide();
  ASSERT_EQ(m.vertexCount, 6);
  ASSERT_EQ(m.triCount, 4);
  EXPECT_EQ(m.quadCount, 0);
  for (Int k = 0; k < 3; k++) EXPECT_EQ(m.triVertices[k].x, k);
  for (Int c : ToInts(m.triVertices[3])) EXPECT_GE(c, 3);
  // The edge points stay at the midpoints; corner 0 moves halfway to the mean of (2, 0) and (0, 2).
  std::vector<Vec> middle;
  for (Int c : ToInts(m.triVertices[3])) middle.push_back(m.position[c]);
  ExpectVecClose(middle[0], Vec(2, 0, 0), "E0");
  ExpectVecClose(middle[1], Vec(2, 2, 0), "E1");
  ExpectVecClose(middle[2], Vec(0, 2, 0), "E2");
  ExpectVecClose(m.position[0], Vec(0.5f, 0.5f, 0), "corner 0");
  EXPECT_EQ(m.triFlag, nullptr);
  EXPECT_EQ(m.triNormal, nullptr);
}

TEST(MeshSubdivide, ACubeSmoothsEveryCornerByItsFacesAndEdges) {
  MeshBase m;
  FaceMesh(m, CubeCorners, {}, CubeQuads);
  m.subdivide();
  ASSERT_EQ(m.vertexCount, 26);
  ASSERT_EQ(m.quadCount, 24);
  // F = the three face centres, R = the three edge midpoints: (F + 2R) / 9 = 5/9 of the corner.
  for (Int v = 0; v < 8; v++) ExpectVecClose(m.position[v], CubeCorners[size_t(v)] * (5.0f / 9), "corner");
  for (Int v = 8; v < 14; v++) EXPECT_NEAR(m.position[v].length(), 1, 1e-6f) << v;  // face centres
  for (Int v = 14; v < 26; v++) EXPECT_NEAR(m.position[v].length(), std::sqrt(2 * 0.75f * 0.75f), 1e-6f) << v;
  EXPECT_TRUE(Closed(m));

  // Again: still closed, and inside the cube's box.
  m.subdivide();
  EXPECT_EQ(m.quadCount, 96);
  EXPECT_TRUE(Closed(m));
  Box box;
  ASSERT_TRUE(m.getBox(box));
  EXPECT_TRUE(box.min.x >= -1 && box.min.y >= -1 && box.min.z >= -1 && box.max.x <= 1 && box.max.y <= 1 && box.max.z <= 1);
}

TEST(MeshSubdivide, ADuplicateMapJoinsSeamsAndWithoutItSeamsAreBorders) {
  MeshBase smooth, plain, seams;
  FaceMesh(smooth, CubeCorners, {}, CubeQuads);
  smooth.subdivide();
  SeamCube(seams);
  seams.setDuplicates(0, 1e-4f, 0.999f);
  seams.subdivide();
  ASSERT_NE(seams.duplicate, nullptr);
  EXPECT_EQ(seams.quadCount, 24);
  // Every vertex lies where the welded cube's result has one, and copies share their position.
  for (Int v = 0; v < seams.vertexCount; v++) {
    Bool found = false;
    for (Int w = 0; w < smooth.vertexCount && !found; w++) found = Dist(seams.position[v], smooth.position[w]) < 1e-5f;
    EXPECT_TRUE(found) << v;
    EXPECT_LT(Dist(seams.position[v], seams.position[seams.duplicate[v]]), 1e-6f) << v;
  }
  // Without the map each face is a lone quad: its corners move along its own plane.
  SeamCube(plain);
  plain.subdivide();
  EXPECT_EQ(plain.duplicate, nullptr);
  // Vertex 0 is the corner (-1, -1, -1) of the face at z = -1.
  ExpectVecClose(plain.position[0], Vec(-0.75f, -0.75f, -1), "seam corner");
}

TEST(MeshSubdivide, NonManifoldAndLoneCornersKeepTheirPositions) {
  // Two fans meet only at the origin: two triangles on the right, one on the left; vertex 6 is
  // used by nothing.
  MeshBase m;
  FaceMesh(m, {Vec(0, 0, 0), Vec(1, -1, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(-1, 1, 0), Vec(-2, -1, 0), Vec(5, 5, 5)},
             {VecI(0, 1, 2), VecI(0, 2, 3), VecI(0, 4, 5)}, {});
  m.subdivide();
  EXPECT_EQ(m.position[0], Vec(0, 0, 0));
  EXPECT_EQ(m.position[6], Vec(5, 5, 5));
  EXPECT_EQ(m.triCount, 12);
}

TEST(MeshSubdivide, BadCornersAndDuplicateEntriesAreNotFollowed) {
  MeshBase m;
  FaceMesh(m, {Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 2, 0), Vec(0, 2, 0)}, {VecI(0, 1, 9), VecI(-1, 0, 1)}, {VecI4(0, 1, 2, 3), VecI4(0, 1, 2, 40)},
             VERTEX_DUPLICATE);
  for (Int v = 0; v < 4; v++) m.duplicate[v] = v;
  m.duplicate[3] = 1000;
  m.subdivide();
  EXPECT_EQ(m.triCount, 0);
  EXPECT_EQ(m.quadCount, 4);
  EXPECT_EQ(m.vertexCount, 9);
  ExpectVecClose(m.position[0], Vec(0.25f, 0.25f, 0), "corner 0");
}

TEST(MeshSubdivide, NewVerticesBlendTheirSourcesData) {
  MeshBase m;
  FaceMesh(m, {Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 2, 0), Vec(0, 2, 0)}, {}, {VecI4(0, 1, 2, 3)},
             VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR | VERTEX_FLAG | VERTEX_BONES | VERTEX_WEIGHTS);
  const Color colors[4] = {Color(0, 10, 255, 255), Color(1, 20, 255, 255), Color(2, 30, 0, 255), Color(0, 40, 0, 255)};
  for (Int v = 0; v < 4; v++) {
    m.normal[v] = v < 2 ? Vec(0, 0, 1) : Vec(1, 0, 0);
    m.uv0[v] = Vec2(Flt(v), Flt(v * v));
    m.color[v] = colors[v];
    m.vertexFlag[v] = Byte(1 << v);
    m.bones[v] = VecB4(Byte(v + 1), 0, 0, 0);
    m.weights[v] = VecB4(255, 0, 0, 0);
  }
  m.subdivide();
  ASSERT_EQ(m.vertexCount, 9);
  // The face point: means, (sum + 2) >> 2 per byte, every flag, the four bones packed.
  const Flt s = std::sqrt(0.5f);
  ExpectVecClose(m.normal[4], Vec(s, 0, s), "normal");
  EXPECT_EQ(m.uv0[4].x, 1.5f);
  EXPECT_EQ(m.uv0[4].y, 3.5f);
  EXPECT_EQ(m.color[4].r, 1);  // (3 + 2) >> 2
  EXPECT_EQ(m.color[4].g, 25);
  EXPECT_EQ(m.color[4].b, 128);  // (510 + 2) >> 2
  EXPECT_EQ(m.vertexFlag[4], 15);
  Int bones = 0;
  for (Int b : ToInts(m.bones[4])) bones += b != 0;
  EXPECT_EQ(bones, 3);  // at most three influences are packed
  // The edge point between vertices 0 and 1: (a + b + 1) >> 1 per byte, both flags.
  Int e01 = m.quadVertices[0].y;
  EXPECT_EQ(m.color[e01].r, 1);
  EXPECT_EQ(m.color[e01].g, 15);
  EXPECT_EQ(m.vertexFlag[e01], 3);
  EXPECT_EQ(m.uv0[e01].x, 0.5f);
  // The old vertices keep everything but their positions.
  EXPECT_EQ(m.uv0[3].y, 9);
  EXPECT_EQ(m.vertexFlag[2], 4);
}
