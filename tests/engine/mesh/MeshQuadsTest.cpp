#include <gtest/gtest.h>

#include <vector>

#include "geometry/Box.h"
#include "mesh/MeshBase.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Ints;
using XNTest::ToInts;

namespace {
// Vertices at the given points (z 0 unless given), then the triangles and quads.
void QuadMesh(MeshBase &m, const std::vector<Vec> &points, const std::vector<VecI> &tris, const std::vector<VecI4> &quads, UInt flag = 0) {
  m.create(Int(points.size()), 0, Int(tris.size()), Int(quads.size()), flag);
  for (size_t i = 0; i < points.size(); i++) m.position[i] = points[i];
  for (size_t i = 0; i < tris.size(); i++) m.triVertices[i] = tris[i];
  for (size_t i = 0; i < quads.size(); i++) m.quadVertices[i] = quads[i];
}
std::vector<Ints> TrisOf(const MeshBase &m) {
  std::vector<Ints> out;
  for (Int i = 0; i < m.triCount; i++) out.push_back(ToInts(m.triVertices[i]));
  return out;
}
std::vector<Ints> QuadsOf(const MeshBase &m) {
  std::vector<Ints> out;
  for (Int i = 0; i < m.quadCount; i++) out.push_back(ToInts(m.quadVertices[i]));
  return out;
}
const std::vector<Vec> Square = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0)};
}  // namespace

TEST(MeshQuads, QuadToTriSplitsByFlatness) {
  struct Case {
    const char *what;
    Flt cos;
    Vec corner2;
    std::vector<Ints> tris;
    Int quads;
  } cases[] = {
      {"every quad", 2, Vec(1, 1, 0), {{0, 1, 3}, {3, 1, 2}}, 0},
      {"flat quad stays", 0.99f, Vec(1, 1, 0), {}, 1},
      {"folded quad splits on b-d", 0.99f, Vec(0.5f, 0.5f, 0.7f), {{0, 1, 3}, {3, 1, 2}}, 0},
      {"cos -1 changes nothing", -1, Vec(0.5f, 0.5f, 0.7f), {}, 1},
  };
  for (const Case &c : cases) {
    MeshBase m;
    std::vector<Vec> points = Square;
    points[2] = c.corner2;
    QuadMesh(m, points, {}, {VecI4(0, 1, 2, 3)});
    m.quadToTri(c.cos);
    EXPECT_EQ(TrisOf(m), c.tris) << c.what;
    EXPECT_EQ(m.quadCount, c.quads) << c.what;
  }

  // Split quads follow the old triangles with the quad's normal, flag and id; old triangles get
  // zeros in the arrays only the quads had; adjacency goes.
  MeshBase m;
  QuadMesh(m, {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0), Vec(2, 0, 0)}, {VecI(3, 2, 4)}, {VecI4(0, 1, 2, 3)},
           QUAD_FLAG | QUAD_ID | TRI_ADJ_FACES);
  m.quadFlag[0] = 7, m.quadId[0] = 5;
  m.quadToTri(2);
  ASSERT_EQ(m.triCount, 3);
  EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{3, 2, 4}));
  EXPECT_EQ(m.triFlag[0], 0);
  EXPECT_EQ(m.triId[0], 0);
  EXPECT_EQ(m.triFlag[2], 7);
  EXPECT_EQ(m.triId[1], 5);
  EXPECT_EQ(m.triAdjFaces, nullptr);
  EXPECT_EQ(m.quadCount, 0);
}

TEST(MeshQuads, TriToQuadJoinsConvexCoplanarPairs) {
  // The two halves of a square join into the quad that splits back into them.
  MeshBase m;
  QuadMesh(m, Square, {VecI(0, 1, 3), VecI(3, 1, 2)}, {}, TRI_FLAG | TRI_ID);
  m.triToQuad(0.99f);
  EXPECT_EQ(m.triCount, 0);
  EXPECT_EQ(QuadsOf(m), (std::vector<Ints>{{2, 3, 0, 1}}));
  EXPECT_EQ(m.flag() & (TRI_ALL | QUAD_ALL), UInt(QUAD_VERTICES));  // indices only
  m.quadToTri(2);
  EXPECT_EQ(TrisOf(m), (std::vector<Ints>{{2, 3, 1}, {1, 3, 0}}));

  // Three neighbours compete for one triangle: the longest shared side wins.
  const std::vector<Vec> fan = {Vec(0, 0, 0), Vec(0, 3, 0), Vec(2, 0, 0), Vec(-1, 1.5f, 0), Vec(2, 3, 0), Vec(1, -1, 0),
                                Vec(9, 0, 0), Vec(9, 1, 0), Vec(10, 1, 0), Vec(10, 0, 0)};
  const std::vector<VecI> fan_tris = {VecI(0, 1, 2), VecI(1, 0, 3), VecI(2, 1, 4), VecI(0, 2, 5)};
  MeshBase f;
  QuadMesh(f, fan, fan_tris, {VecI4(6, 7, 8, 9)});
  f.triToQuad(0.99f);
  EXPECT_EQ(TrisOf(f), (std::vector<Ints>{{1, 0, 3}, {0, 2, 5}}));
  EXPECT_EQ(QuadsOf(f), (std::vector<Ints>{{6, 7, 8, 9}, {4, 2, 0, 1}}));  // the old quad first

  // A concave quad, or a fold beyond the cosine, stays two triangles (with adjacency and normals).
  struct Case {
    const char *what;
    Vec far;
  } stays[] = {{"concave", Vec(-1, 5, 0)}, {"folded", Vec(-1, 1.5f, 2)}};
  for (const Case &c : stays) {
    MeshBase s;
    QuadMesh(s, {Vec(0, 0, 0), Vec(0, 3, 0), Vec(2, 0, 0), c.far}, {VecI(0, 1, 2), VecI(1, 0, 3)}, {});
    s.triToQuad(0.99f);
    EXPECT_EQ(s.triCount, 2) << c.what;
    EXPECT_EQ(s.quadCount, 0) << c.what;
    EXPECT_NE(s.triNormal, nullptr) << c.what;
  }
}

TEST(MeshQuads, EdgeFins) {
  MeshBase cube;
  cube.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), VERTEX_NORMAL | VERTEX_UV0, 2);
  cube.include(VERTEX_BONES);
  for (Int i = 0; i < cube.vertexCount; i++) cube.bones[i] = VecB4(Byte(i), 0, 0, 0);
  cube.createEdgeFins();
  EXPECT_EQ(cube.vertexCount, 36);
  EXPECT_EQ(cube.triCount, 12);
  EXPECT_EQ(cube.quadCount, 18);  // 12 cube edges and 6 face diagonals
  EXPECT_EQ(cube.flag(), UInt(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_BONES | TRI_VERTICES | QUAD_VERTICES));
  for (Int t = 0; t < cube.triCount; t++) EXPECT_EQ(ToInts(cube.triVertices[t]), (Ints{3 * t, 3 * t + 1, 3 * t + 2}));
  for (Int q = 0; q < cube.quadCount; q++) {
    const VecI4 &f = cube.quadVertices[q];
    // Zero area: the corners pair up by position, the first two on one triangle, the last two on
    // the other.
    EXPECT_EQ(cube.position[f.x], cube.position[f.w]) << q;
    EXPECT_EQ(cube.position[f.y], cube.position[f.z]) << q;
    EXPECT_EQ(f.x / 3, f.y / 3) << q;
    EXPECT_EQ(f.z / 3, f.w / 3) << q;
    EXPECT_NE(f.x / 3, f.z / 3) << q;
    EXPECT_EQ(cube.normal[f.x], cube.normal[f.y]) << q;
  }

  MeshBase one;
  QuadMesh(one, {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 0, 0)}, {VecI(0, 1, 2)}, {});
  one.createEdgeFins();
  EXPECT_EQ(one.vertexCount, 3);
  EXPECT_EQ(one.triCount, 1);
  EXPECT_EQ(one.quadCount, 0);
  EXPECT_EQ(one.normal[0], Vec(0, 0, -1));
}
