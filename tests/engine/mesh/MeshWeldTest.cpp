#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "math/Random.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"
#include "support/MeshWeldProperty.h"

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

  // A negative tolerance (or not a number) changes nothing, the duplicate map and adjacency
  // included.
  SplitSquare(m, VERTEX_DUPLICATE | TRI_ADJ_FACES);
  for (Flt eps : {-1.0f, std::numeric_limits<Flt>::quiet_NaN()}) {
    m.weldVtx(0, eps, 0.999f, true);
    m.weldVtxXY(0, eps, 0.999f, true);
    EXPECT_EQ(m.vertexCount, 6);
    EXPECT_NE(m.duplicate, nullptr);
    EXPECT_NE(m.triAdjFaces, nullptr);
  }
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
  m.include(QUAD_NORMAL);
  m.quadNormal[0] = Vec(0, 0, -1);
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
  EXPECT_EQ(m.triNormal[0], Vec(0, 0, -1));

  // Without quad ids the quad's triangle gets id -1 beside the kept triangles' ids; kept
  // triangles get flag 0 and a zero normal in the arrays the quads bring.
  m.create(5, 0, 1, 1, TRI_ID | QUAD_FLAG);
  for (Int i = 0; i < 5; i++) m.position[i] = p[i];
  m.position[4] = Vec(0, 1, 0);
  m.triVertices[0] = VecI(0, 1, 4);
  m.triId[0] = 8;
  m.quadVertices[0] = VecI4(0, 1, 2, 3);
  m.quadFlag[0] = 5;
  m.weldVtx(0, 3.5e-5f, 0.999f, false);
  EXPECT_EQ(WeldCorners(m), (std::vector<Int>{0, 1, 3, 0, 1, 2}));
  EXPECT_EQ(m.triId[0], 8);
  EXPECT_EQ(m.triId[1], -1);
  EXPECT_EQ(m.triFlag[0], 0);
  EXPECT_EQ(m.triFlag[1], 5);

  // Without removing degenerate faces the collinear triangle stays.
  m.create(3, 0, 1, 0, 0);
  m.position[0] = Vec(0, 0, 0);
  m.position[1] = Vec(1, 0, 0);
  m.position[2] = Vec(2, 0, 0);
  m.triVertices[0] = VecI(0, 1, 2);
  m.weldVtx(0, 3.5e-5f, 0.999f, false);
  EXPECT_EQ(m.triCount, 1);
}

TEST(MeshWeld, FlatWeldIgnoresZ) {
  MeshBase m;
  SplitSquare(m, 0);
  m.position[3].z = 0.5f;  // a copy of corner 0 above it
  m.weldVtx(0, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 5);
  SplitSquare(m, 0);
  m.position[3].z = 0.5f;
  m.weldVtxXY(0, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(m.position[0], Vec(0, 0, 0));  // the representative's data
}

TEST(MeshWeld, CornersOutsideTheVerticesBecomeMinusOne) {
  MeshBase m;
  SplitSquare(m, 0);
  MeshBase e;
  e.create(6, 2, 2, 0, 0);
  for (Int i = 0; i < 6; i++) e.position[i] = m.position[i];
  e.triVertices[0] = VecI(0, 1, 2);
  e.triVertices[1] = VecI(3, 4, 9);  // one corner outside
  e.edgeVertices[0] = VecI2(4, -7);
  e.edgeVertices[1] = VecI2(8, 9);  // both outside: the same -1, so it goes
  e.weldVtx(0, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(e.vertexCount, 4);
  EXPECT_EQ(WeldCorners(e), (std::vector<Int>{0, 1, 2, 0, 2, -1}));
  ASSERT_EQ(e.edgeCount, 1);
  EXPECT_EQ(e.edgeVertices[0].x, 2);
  EXPECT_EQ(e.edgeVertices[0].y, -1);
}

TEST(MeshWeld, ValuesAreSharedWithoutRemovingVertices) {
  MeshBase m;
  m.create(4, 0, 1, 0, VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR | VERTEX_BONES | VERTEX_WEIGHTS);
  const Vec normals[] = {Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(1, 0, 0)};
  for (Int i = 0; i < 4; i++) {
    m.position[i] = i < 3 ? Vec(1, 1, 1) + Vec(Flt(i) * 1e-5f, 0, 0) : Vec(5, 0, 0);
    m.normal[i] = normals[i];
    m.uv0[i] = Vec2(Flt(i), 1);
    m.color[i] = Color(Byte(i), 0, 0, 255);
    m.bones[i] = VecB4(Byte(i + 1), 0, 0, 0);
    m.weights[i] = VecB4(255, 0, 0, 0);
  }
  m.triVertices[0] = VecI(0, 1, 3);
  m.weldVtxValues(VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR | VERTEX_BONES, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_NE(m.duplicate, nullptr);
  Flt third = 1 / std::sqrt(3.0f);
  for (Int i = 0; i < 3; i++) {
    EXPECT_NEAR(m.normal[i].x, third, 1e-6f) << i;
    EXPECT_NEAR(m.normal[i].z, third, 1e-6f) << i;
    EXPECT_EQ(m.uv0[i], Vec2(1, 1)) << i;
    EXPECT_EQ(m.color[i].r, i) << i;  // colours never change
    EXPECT_EQ(m.bones[i].x, i + 1) << i;  // bones only with weights
  }
  EXPECT_EQ(m.position[1].x, 1 + 1e-5f);  // positions only when named
  EXPECT_EQ(m.normal[3], Vec(1, 0, 0));
  EXPECT_EQ(m.triCount, 1);

  // Positions, bones and weights named: they take the representative's; a triangle whose
  // corners now coincide goes.
  m.weldVtxValues(VERTEX_POSITION | VERTEX_BONES | VERTEX_WEIGHTS, 3.5e-5f, 0.999f, true);
  EXPECT_EQ(m.position[1], Vec(1, 1, 1));
  EXPECT_EQ(m.bones[2].x, 1);
  EXPECT_EQ(m.triCount, 0);
}

TEST(MeshWeld, UnweldedMeshesWeldBackToTheSameFacesAndPositions) {
  // Hand-made solids, every side shared in opposite directions.
  MeshBase m;
  m.create(8, 0, 0, 6, 0);  // a cube of quads, vertex x + 2y + 4z
  for (Int i = 0; i < 8; i++) m.position[i] = Vec(Flt(i & 1), Flt((i >> 1) & 1), Flt(i >> 2));
  const VecI4 cube[] = {VecI4(0, 2, 3, 1), VecI4(4, 5, 7, 6), VecI4(0, 1, 5, 4), VecI4(2, 6, 7, 3), VecI4(0, 4, 6, 2), VecI4(1, 3, 7, 5)};
  for (Int q = 0; q < 6; q++) m.quadVertices[q] = cube[q];
  XNTest::ExpectWeldRoundTrip(m, "cube");

  m.create(4, 0, 4, 0, 0);
  const Vec tetra[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0.2f, 0.3f, 1)};
  const VecI tetra_faces[] = {VecI(0, 1, 2), VecI(0, 3, 1), VecI(1, 3, 2), VecI(2, 3, 0)};
  for (Int i = 0; i < 4; i++) m.position[i] = tetra[i], m.triVertices[i] = tetra_faces[i];
  XNTest::ExpectWeldRoundTrip(m, "tetrahedron");

  m.create(6, 0, 2, 3, 0);  // a prism: triangles and quads together
  for (Int i = 0; i < 6; i++) m.position[i] = Vec(i % 3 == 1 ? 1.0f : 0.0f, i % 3 == 2 ? 1.0f : 0.0f, Flt(i / 3));
  m.triVertices[0] = VecI(0, 2, 1);
  m.triVertices[1] = VecI(3, 4, 5);
  m.quadVertices[0] = VecI4(0, 1, 4, 3);
  m.quadVertices[1] = VecI4(1, 2, 5, 4);
  m.quadVertices[2] = VecI4(2, 0, 3, 5);
  XNTest::ExpectWeldRoundTrip(m, "prism");

  // Random height grids, each cell a quad or either pair of triangles.
  Random random(0x5EEDu, 60u, 171u, 177u);
  for (Int round = 0; round < 20; round++) {
    Int w = random.range(2, 9), h = random.range(2, 9), cells = (w - 1) * (h - 1);
    Memc<Int> kinds;
    Int tris = 0, quads = 0;
    for (Int c = 0; c < cells; c++) {
      Int kind = random.range(0, 2);
      kinds.add(kind);
      (kind ? tris : quads) += kind ? 2 : 1;
    }
    m.create(w * h, 0, tris, quads, 0);
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) m.position[x + y * w] = Vec(Flt(x), Flt(y), random.flt());
    tris = quads = 0;
    for (Int c = 0; c < cells; c++) {
      Int x = c % (w - 1), y = c / (w - 1);
      Int a = x + y * w, b = a + 1, d = a + w, e = d + 1;
      if (kinds[c] == 0) m.quadVertices[quads++] = VecI4(a, b, e, d);
      if (kinds[c] == 1) m.triVertices[tris++] = VecI(a, b, e), m.triVertices[tris++] = VecI(a, e, d);
      if (kinds[c] == 2) m.triVertices[tris++] = VecI(a, b, d), m.triVertices[tris++] = VecI(b, e, d);
    }
    XNTest::ExpectWeldRoundTrip(m, "grid");
  }
}
