#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "geometry/Tri.h"
#include "mesh/MeshBase.h"
#include "support/FaceMeshes.h"

using namespace XN;
using XNTest::FaceMesh;

namespace {
constexpr Int QuadRef = Int(0x80000000u);

// Every face as its corner positions in winding order, "x,y,z x,y,z ...", triangles then quads.
std::vector<std::string> FacePositions(const MeshBase &m) {
  std::vector<std::string> out;
  auto face = [&](const Int *c, Int n) {
    std::ostringstream s;
    for (Int k = 0; k < n; k++) {
      const Vec &p = m.position[c[k]];
      s << (k ? " " : "") << p.x << "," << p.y << "," << p.z;
    }
    out.push_back(s.str());
  };
  for (Int i = 0; i < m.triCount; i++) face(&m.triVertices[i].x, 3);
  for (Int i = 0; i < m.quadCount; i++) face(&m.quadVertices[i].x, 4);
  return out;
}
// The unit normals of every face of the triangles and quads (a quad's of corners 0, 1, 3).
std::vector<Vec> FaceNormals(const MeshBase &m) {
  std::vector<Vec> out;
  for (Int i = 0; i < m.triCount; i++) {
    const VecI &t = m.triVertices[i];
    out.push_back(GetNormal(m.position[t.x], m.position[t.y], m.position[t.z]));
  }
  for (Int i = 0; i < m.quadCount; i++) {
    const VecI4 &q = m.quadVertices[i];
    out.push_back(GetNormal(m.position[q.x], m.position[q.y], m.position[q.w]));
  }
  return out;
}

// A triangle (0, 0)-(2, 0)-(1, 1) cut at (1, 0), the middle of its lower side, into two.
const std::vector<Vec> Fan = {Vec(0, 0, 0), Vec(2, 0, 0), Vec(1, 1, 0), Vec(1, 0, 0)};
const std::vector<VecI> FanTris = {VecI(0, 3, 2), VecI(3, 1, 2)};
// A 2 x 1 rectangle cut into two unit quads through the middles of its long sides.
const std::vector<Vec> Strip = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0), Vec(2, 1, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
const std::vector<VecI4> StripQuads = {VecI4(0, 1, 4, 5), VecI4(1, 2, 3, 4)};
}  // namespace

TEST(MeshJoinFaces, JoinsTrianglesQuadsAndMixedPairs) {
  const std::vector<Vec> square = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(2, 0, 0), Vec(2, 1, 0)};
  struct Case {
    const char *what;
    std::vector<Vec> points;
    std::vector<VecI> tris;
    std::vector<VecI4> quads;
    Int a, b;
    std::vector<std::string> faces;
    Int vertices;
  };
  const Case cases[] = {
      {"the two triangles of a square", square, {VecI(0, 1, 2), VecI(0, 2, 3)}, {}, 0, 1, {"1,0,0 1,1,0 0,1,0 0,0,0"}, 4},
      {"triangles whose union is a triangle", Fan, FanTris, {}, 0, 1, {"0,0,0 2,0,0 1,1,0"}, 3},
      {"two quads", square, {}, {VecI4(0, 1, 2, 3), VecI4(1, 4, 5, 2)}, QuadRef | 0, QuadRef | 1, {"0,1,0 0,0,0 2,0,0 2,1,0"}, 4},
      // The trapezoid (0, 0)-(2, 0)-(1, 1)-(0, 1) is the union: the third candidate.
      {"a quad and a triangle", square, {VecI(2, 1, 4)}, {VecI4(0, 1, 2, 3)}, QuadRef, 0, {"0,1,0 0,0,0 2,0,0 1,1,0"}, 4},
      {"a triangle and a quad", square, {VecI(2, 1, 4)}, {VecI4(0, 1, 2, 3)}, 0, QuadRef, {"0,1,0 0,0,0 2,0,0 1,1,0"}, 4},
  };
  for (const Case &c : cases) {
    MeshBase m;
    FaceMesh(m, c.points, c.tris, c.quads);
    m.joinFaces(c.a, c.b);
    EXPECT_EQ(FacePositions(m), c.faces) << c.what;
    EXPECT_EQ(m.vertexCount, c.vertices) << c.what;
  }
}

TEST(MeshJoinFaces, FacesThatCannotJoinChangeNothing) {
  // Triangles 0 and 1 share a side; triangle 2 shares only a corner; triangle 3 names a vertex
  // that does not exist.
  const std::vector<Vec> points = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(2, 1, 0), Vec(2, 2, 0)};
  const std::vector<VecI> tris = {VecI(0, 1, 2), VecI(0, 2, 3), VecI(2, 4, 5), VecI(2, 1, 99)};
  MeshBase m;
  FaceMesh(m, points, tris, {});
  for (VecI2 pair : {VecI2(0, 0), VecI2(1, 2), VecI2(0, 3), VecI2(3, 0), VecI2(0, 4), VecI2(-1, 0), VecI2(QuadRef, 0)}) {
    m.joinFaces(pair.x, pair.y);
    EXPECT_EQ(m.triCount, 4) << pair.x << " " << pair.y;
    EXPECT_EQ(m.vertexCount, 6) << pair.x << " " << pair.y;
  }
  for (Int i = 0; i < 4; i++) {
    const VecI &t = m.triVertices[i], &was = tris[size_t(i)];
    EXPECT_TRUE(t.x == was.x && t.y == was.y && t.z == was.z) << i;
  }
}

TEST(MeshMergeCoplanar, MergesTVertexFansAndSplitRectangles) {
  MeshBase m;
  FaceMesh(m, Fan, FanTris, {});
  m.mergeCoplanarFaces(0.99f, -1, false, -1);
  EXPECT_EQ(FacePositions(m), (std::vector<std::string>{"0,0,0 2,0,0 1,1,0"}));
  EXPECT_EQ(m.vertexCount, 3);
  EXPECT_NE(m.triNormal, nullptr);
  EXPECT_EQ(m.flag() & (MESH_ADJACENCY | EDGE_ALL), 0u);

  for (Bool border_only : {false, true}) {
    FaceMesh(m, Strip, {}, StripQuads);
    m.mergeCoplanarFaces(0.99f, -1, border_only, -1);
    EXPECT_EQ(FacePositions(m), (std::vector<std::string>{"0,0,0 2,0,0 2,1,0 0,1,0"})) << border_only;
    EXPECT_EQ(m.vertexCount, 4);
    EXPECT_NE(m.quadNormal, nullptr);
  }
}

TEST(MeshMergeCoplanar, EachRuleBlocksAMergeTheOthersAllow) {
  // The fan with vertex normals, texture coordinates and colours that all blend linearly along
  // the lower side; each case spoils one of them or tightens one argument.
  struct Case {
    const char *what;
    Flt face_cos, nrm_cos, max_length;
    Bool border_only;
    Vec apex;         // the corner opposite the lower side
    Vec normal1;      // vertex 1's normal
    Vec2 uv_middle;   // the removed vertex's texture coordinates
    Color color_middle;
    Int tris;
  };
  const Vec up(0, 0, 1);
  const Color grey(128, 128, 128, 255);
  const Case cases[] = {
      {"everything agrees", 0.99f, -1, -1, false, Vec(1, 1, 0), up, Vec2(0.5f, 0), grey, 1},
      {"a texture jump", 0.99f, -1, -1, false, Vec(1, 1, 0), up, Vec2(0.7f, 0), grey, 2},
      {"a texture step within 0.01", 0.99f, -1, -1, false, Vec(1, 1, 0), up, Vec2(0.509f, 0), grey, 1},
      {"a colour off by 4", 0.99f, -1, -1, false, Vec(1, 1, 0), up, Vec2(0.5f, 0), Color(132, 128, 128, 255), 2},
      {"a colour off by 3", 0.99f, -1, -1, false, Vec(1, 1, 0), up, Vec2(0.5f, 0), Color(131, 128, 128, 255), 1},
      {"normals apart, not asked", 0.99f, -1, -1, false, Vec(1, 1, 0), Vec(0, 0.6f, 0.8f), Vec2(0.5f, 0), grey, 1},
      {"normals apart, nrm_cos 0.9", 0.99f, 0.9f, -1, false, Vec(1, 1, 0), Vec(0, 0.6f, 0.8f), Vec2(0.5f, 0), grey, 2},
      {"normals apart, nrm_cos 0.7", 0.99f, 0.7f, -1, false, Vec(1, 1, 0), Vec(0, 0.6f, 0.8f), Vec2(0.5f, 0), grey, 1},
      {"max_length above the long side", 0.99f, -1, 2.01f, false, Vec(1, 1, 0), up, Vec2(0.5f, 0), grey, 1},
      {"max_length below the long side", 0.99f, -1, 1.99f, false, Vec(1, 1, 0), up, Vec2(0.5f, 0), grey, 2},
      {"face_cos above 1", 1.01f, -1, -1, false, Vec(1, 1, 0), up, Vec2(0.5f, 0), grey, 2},
      {"border_only, the lower side open", 0.99f, -1, -1, true, Vec(1, 1, 0), up, Vec2(0.5f, 0), grey, 1},
  };
  for (const Case &c : cases) {
    MeshBase m;
    FaceMesh(m, {Vec(0, 0, 0), Vec(2, 0, 0), c.apex, Vec(1, 0, 0)}, FanTris, {}, VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR);
    const Vec2 uv[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 1), c.uv_middle};
    const Color colors[4] = {Color(100, 128, 128, 255), Color(156, 128, 128, 255), grey, c.color_middle};
    for (Int i = 0; i < 4; i++) m.normal[i] = up, m.uv0[i] = uv[i], m.color[i] = colors[i];
    m.normal[1] = c.normal1;
    m.mergeCoplanarFaces(c.face_cos, c.nrm_cos, c.border_only, c.max_length);
    EXPECT_EQ(m.triCount, c.tris) << c.what;
    EXPECT_EQ(m.vertexCount, c.tris == 1 ? 3 : 4) << c.what;
  }
}

TEST(MeshMergeCoplanar, FoldsAndClosedSidesStay) {
  // Two quads folded by 90 degrees along x = 1.
  MeshBase m;
  FaceMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 0, 1), Vec(1, 1, 1), Vec(1, 1, 0), Vec(0, 1, 0)}, {}, {VecI4(0, 1, 4, 5), VecI4(1, 2, 3, 4)});
  m.mergeCoplanarFaces(0.99f, -1, false, -1);
  EXPECT_EQ(m.quadCount, 2);
  EXPECT_EQ(m.vertexCount, 6);

  // The fan mirrored below its lower side: the middle vertex is inside, so border_only keeps all
  // four triangles, and without it each pair merges.
  const std::vector<Vec> points = {Vec(0, 0, 0), Vec(2, 0, 0), Vec(1, 1, 0), Vec(1, 0, 0), Vec(1, -1, 0)};
  const std::vector<VecI> tris = {VecI(0, 3, 2), VecI(3, 1, 2), VecI(3, 0, 4), VecI(1, 3, 4)};
  FaceMesh(m, points, tris, {});
  m.mergeCoplanarFaces(0.99f, -1, true, -1);
  EXPECT_EQ(m.triCount, 4);
  FaceMesh(m, points, tris, {});
  m.mergeCoplanarFaces(0.99f, -1, false, -1);
  EXPECT_EQ(m.triCount, 2);
  EXPECT_EQ(m.vertexCount, 4);
}

TEST(MeshMergeCoplanar, TheSurfaceStaysTheSame) {
  // A flat grid of quads, the fan mirrored below its lower side, a sheet bent twice, and a quad
  // with a triangle whose union is a trapezoid: after merging, the same area, box and facing.
  std::vector<MeshBase> meshes(4);
  meshes[0].createGrid(7, 5, 0);
  FaceMesh(meshes[1], {Vec(0, 0, 0), Vec(2, 0, 0), Vec(1, 1, 0), Vec(1, 0, 0), Vec(1, -1, 0)}, {VecI(0, 3, 2), VecI(3, 1, 2), VecI(3, 0, 4), VecI(1, 3, 4)}, {});
  meshes[2].createGrid(6, 6, 0);
  for (Int i = 0; i < meshes[2].vertexCount; i++) {
    Vec &p = meshes[2].position[i];
    p.z = p.x > 0.5f ? p.x - 0.5f : 0;
  }
  FaceMesh(meshes[3], {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(2, 0, 0)}, {VecI(2, 1, 4)}, {VecI4(0, 1, 2, 3)});
  for (size_t k = 0; k < meshes.size(); k++) {
    MeshBase &m = meshes[k];
    Box before, after;
    ASSERT_TRUE(m.getBox(before));
    Flt area = m.area();
    Int faces = m.triCount + m.quadCount;
    Vec facing = FaceNormals(m)[0];
    m.mergeCoplanarFaces(0.99f, -1, false, -1);
    ASSERT_TRUE(m.getBox(after));
    EXPECT_NEAR(m.area(), area, 1e-5f) << k;
    EXPECT_NEAR(Dist(after.min, before.min), 0, 1e-5f) << k;
    EXPECT_NEAR(Dist(after.max, before.max), 0, 1e-5f) << k;
    EXPECT_LT(m.triCount + m.quadCount, faces) << k;
    for (const Vec &n : FaceNormals(m)) EXPECT_GT(Dot(n, facing), 0.5f) << k;
  }
  EXPECT_EQ(FacePositions(meshes[3]), (std::vector<std::string>{"0,0,0 2,0,0 1,1,0 0,1,0"}));
}

TEST(MeshMergeCoplanar, FacesOnMissingVerticesAreLeftAlone) {
  // The fan and a triangle naming vertex 50: the fan merges, the other stays as it was.
  MeshBase m;
  FaceMesh(m, Fan, {FanTris[0], FanTris[1], VecI(2, 1, 50)}, {VecI4(0, 1, -3, 2)});
  m.mergeCoplanarFaces(0.99f, -1, false, -1);
  ASSERT_EQ(m.triCount, 2);
  ASSERT_EQ(m.quadCount, 1);
  EXPECT_EQ(m.vertexCount, 3);
  const VecI &merged = m.triVertices[0];
  EXPECT_TRUE(m.position[merged.x] == Vec(0, 0, 0) && m.position[merged.y] == Vec(2, 0, 0) && m.position[merged.z] == Vec(1, 1, 0));
  // Corners outside the vertices stay outside (renumbered as -1 when the unused vertex went).
  EXPECT_EQ(m.triVertices[1].z, -1);
  EXPECT_EQ(m.quadVertices[0].z, -1);
}

TEST(MeshMergeCoplanar, VertexDataTestBlendsAlongTheSide) {
  MeshBase m(3, 0, 0, 0, VERTEX_MATERIAL);
  m.position[0] = Vec(0, 0, 0), m.position[1] = Vec(4, 0, 0), m.position[2] = Vec(1, 0, 0);
  m.material[0] = VecB4(0, 100, 255, 0), m.material[1] = VecB4(200, 100, 55, 0);
  struct Case {
    VecB4 middle;
    Bool differs;
  };
  // At t = 1/4 the blend is (50, 100, 205, 0).
  for (const Case &c : {Case{VecB4(50, 100, 205, 0), false}, Case{VecB4(55, 95, 210, 5), false}, Case{VecB4(56, 100, 205, 0), true},
                        Case{VecB4(50, 100, 199, 0), true}}) {
    m.material[2] = c.middle;
    EXPECT_EQ(m.vtxDataDiffers(2, 0, 1), c.differs) << Int(c.middle.x) << " " << Int(c.middle.z);
  }
  m.material[2] = VecB4(255, 255, 255, 255);
  m.position[1] = m.position[0];
  EXPECT_FALSE(m.vtxDataDiffers(2, 0, 1));  // the ends coincide
  EXPECT_FALSE(m.vtxDataDiffers(2, 0, 7));  // outside the vertices
}
