#include <gtest/gtest.h>

#include <vector>

#include "math/PseudoAngle.h"
#include "memory/GroupIndex.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
constexpr Int AdjQuad(Int q) { return Int(UInt(q) | 0x80000000u); }

std::vector<Int> AdjFaceList(const MeshBase &m) {
  std::vector<Int> out;
  for (Int t = 0; t < m.triCount; t++) out.insert(out.end(), {m.triAdjFaces[t].x, m.triAdjFaces[t].y, m.triAdjFaces[t].z});
  return out;
}
std::vector<std::vector<Int>> AdjEdgeList(const MeshBase &m) {
  std::vector<std::vector<Int>> out;
  for (Int e = 0; e < m.edgeCount; e++)
    out.push_back({m.edgeVertices[e].x, m.edgeVertices[e].y, m.edgeFaces[e].x, m.edgeFaces[e].y});
  return out;
}
void AdjTris(MeshBase &m, Int vtxs, std::initializer_list<VecI> tris, UInt flag = 0) {
  m.create(vtxs, 0, Int(tris.size()), 0, flag);
  for (Int i = 0; i < vtxs; i++) m.position[i] = Vec(Flt(i % 3), Flt(i / 3), Flt(i % 2));
  Int t = 0;
  for (const VecI &v : tris) m.triVertices[t++] = v;
}
}  // namespace

TEST(MeshAdjacency, PseudoAngleRisesWithTheAngle) {
  const Flt pi = 3.14159265f;
  struct Case {
    Flt d, e, angle;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, pi / 2}, {-1, 0, pi}, {0, -1, -pi / 2}, {1, 1, pi / 4}, {-2, -2, -3 * pi / 4}};
  for (const Case &c : cases) EXPECT_NEAR(PseudoAngle(c.d, c.e), c.angle, 1e-6f) << c.d << " " << c.e;
}

TEST(MeshAdjacency, TwoTrianglesSharingASide) {
  MeshBase m;
  AdjTris(m, 4, {VecI(0, 1, 2), VecI(2, 1, 3)}, EDGE_FLAG);
  m.setAdjacencies(true, true);
  EXPECT_EQ(AdjFaceList(m), (std::vector<Int>{-1, 1, -1, 0, -1, -1}));
  EXPECT_EQ(AdjEdgeList(m), (std::vector<std::vector<Int>>{{1, 2, 0, 1}, {2, 0, 0, -1}, {0, 1, 0, -1}, {3, 2, 1, -1}, {1, 3, 1, -1}}));
  EXPECT_EQ(m.edgeFlag, nullptr);  // the old edge arrays are gone
  EXPECT_EQ(m.triAdjEdges[0].y, 0);
  EXPECT_EQ(m.triAdjEdges[1].x, 0);

  // Edges alone leave no face adjacency behind.
  AdjTris(m, 4, {VecI(0, 1, 2), VecI(2, 1, 3)});
  m.setAdjacencies(false, true);
  EXPECT_EQ(m.flag() & (TRI_ADJ_FACES | QUAD_ADJ_FACES), 0u);
  EXPECT_EQ(m.edgeCount, 5);

  // The same side in the same direction: no neighbours. A corner outside the vertices: none
  // either, and no edges of that face.
  struct Case {
    VecI second;
    std::vector<Int> faces;
  };
  const Case cases[] = {{VecI(1, 2, 3), {-1, -1, -1, -1, -1, -1}}, {VecI(2, 1, 7), {-1, -1, -1, -1, -1, -1}}};
  for (const Case &c : cases) {
    AdjTris(m, 4, {VecI(0, 1, 2), c.second});
    m.setAdjacencies(true, true);
    EXPECT_EQ(AdjFaceList(m), c.faces);
  }
  EXPECT_EQ(m.edgeCount, 3);
  EXPECT_EQ(m.triAdjEdges[1].x, -1);
}

TEST(MeshAdjacency, QuadsAndSeams) {
  // Triangle 0 and quad 0 share the side 1-2; quads 0 and 1 share 2-4.
  MeshBase m;
  m.create(7, 0, 1, 2, 0);
  for (Int i = 0; i < 7; i++) m.position[i] = Vec(Flt(i), Flt(i * i % 5), 0);
  m.triVertices[0] = VecI(0, 1, 2);
  m.quadVertices[0] = VecI4(2, 1, 3, 4);
  m.quadVertices[1] = VecI4(4, 5, 6, 2);
  m.setAdjacencies(true, false);
  EXPECT_EQ(AdjFaceList(m), (std::vector<Int>{-1, AdjQuad(0), -1}));
  EXPECT_EQ(m.quadAdjFaces[0].x, 0);
  EXPECT_EQ(m.quadAdjFaces[0].w, AdjQuad(1));
  EXPECT_EQ(m.quadAdjFaces[1].w, AdjQuad(0));
  EXPECT_EQ(m.quadAdjFaces[1].x, -1);

  // A texture seam: the second triangle uses copies 4 and 5 of vertices 2 and 1.
  AdjTris(m, 6, {VecI(0, 1, 2), VecI(4, 5, 3)});
  m.position[4] = m.position[2];
  m.position[5] = m.position[1];
  m.setAdjacencies(true, false);
  EXPECT_EQ(AdjFaceList(m), (std::vector<Int>{-1, -1, -1, -1, -1, -1}));
  m.setDuplicates(0, 0, 1).setAdjacencies(true, true);
  EXPECT_EQ(AdjFaceList(m), (std::vector<Int>{-1, 1, -1, 0, -1, -1}));
  EXPECT_EQ(AdjEdgeList(m)[0], (std::vector<Int>{1, 2, 0, 1}));  // representatives
}

TEST(MeshAdjacency, ThreeFacesOnOneSideChooseByAngle) {
  // Side 0-1 along +z, triangle 0's third corner on +x (angle 0 about the side). Across it three
  // faces open towards -x (angle pi), +y (pi/2) and -y (-pi/2, wrapped to 3pi/2): the greatest
  // wrapped angle wins.
  MeshBase m;
  m.create(6, 0, 4, 0, 0);
  const Vec p[] = {Vec(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, -1, 0)};
  for (Int i = 0; i < 6; i++) m.position[i] = p[i];
  m.triVertices[0] = VecI(0, 1, 2);
  m.triVertices[1] = VecI(1, 0, 4);
  m.triVertices[2] = VecI(1, 0, 3);
  m.triVertices[3] = VecI(1, 0, 5);
  m.setAdjacencies(true, false);
  EXPECT_EQ(m.triAdjFaces[0].x, 3);
  EXPECT_EQ(m.triAdjFaces[3].x, 0);
  EXPECT_EQ(m.triAdjFaces[1].x, -1);
  EXPECT_EQ(m.triAdjFaces[2].x, -1);
}

TEST(MeshAdjacency, VertexFacesThroughTheDuplicateMap) {
  MeshBase m;
  AdjTris(m, 4, {VecI(0, 1, 2), VecI(3, 1, 9)}, VERTEX_DUPLICATE);
  for (Int i = 0; i < 4; i++) m.duplicate[i] = i == 3 ? 0 : i;
  GroupIndex g;
  m.linkVtxFace(g);
  ASSERT_EQ(g.groups, 4);
  EXPECT_EQ(std::vector<Int>(g.group[0].elm, g.group[0].elm + g.group[0].elms), (std::vector<Int>{0, 1}));
  EXPECT_EQ(std::vector<Int>(g.group[1].elm, g.group[1].elm + g.group[1].elms), (std::vector<Int>{0, 1}));
  EXPECT_EQ(g.group[3].elms, 0);
}

TEST(MeshAdjacency, AFaceHoldingAVertexTwice) {
  // Triangles 1 and 3 hold vertex 0 at two corners, so each is listed twice around it; the
  // sides into 0 are found corner by corner there, beside triangles holding it once.
  MeshBase m;
  AdjTris(m, 4, {VecI(0, 1, 2), VecI(1, 0, 0), VecI(2, 1, 3), VecI(0, 0, 1)}, EDGE_FLAG);
  m.setAdjacencies(true, true);
  EXPECT_EQ(AdjFaceList(m), (std::vector<Int>{1, 2, -1, 0, -1, -1, 0, -1, -1, -1, -1, -1}));
  EXPECT_EQ(AdjEdgeList(m), (std::vector<std::vector<Int>>{{1, 2, 0, 2}, {0, 1, 0, 1}, {2, 0, 0, -1}, {0, 1, 1, -1}, {0, 0, 1, -1},
                                                            {3, 2, 2, -1}, {1, 3, 2, -1}, {1, 0, 3, -1}, {0, 1, 3, -1}, {0, 0, 3, -1}}));
}
