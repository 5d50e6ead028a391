#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "math/VecGeometry.h"
#include "mesh/MeshBase.h"
#include "support/EdgeMeshes.h"
#include "support/VecClose.h"

using namespace XN;
using XNTest::EdgeMesh;
using XNTest::ExpectVecClose;

namespace {
// The positions of quad q's corners.
std::vector<Vec> QuadCorners(const MeshBase &m, Int q) {
  const VecI4 v = m.quadVertices[q];
  return {m.position[v.x], m.position[v.y], m.position[v.z], m.position[v.w]};
}
Vec2 QuadUv(const MeshBase &m, Int q, Int corner) { return m.uv0[(&m.quadVertices[q].x)[corner]]; }

TEST(MeshEdgeStrips, SingleEdgeQuadAndItsOutline) {
  MeshBase m;
  EdgeMesh(m, {Vec(0, 0, 3), Vec(10, 0, 3)}, {VecI2(0, 1)});
  m.edgesToStrips(0, 0, false);
  ASSERT_EQ(m.quadCount, 1);
  EXPECT_EQ(m.triCount, 0);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(m.flag() & VERTEX_UV0, 0u);  // no texture coordinates asked
  const std::vector<Vec> want = {Vec(0, 1, 3), Vec(10, 1, 3), Vec(10, -1, 3), Vec(0, -1, 3)};
  for (Int k = 0; k < 4; k++) ExpectVecClose(QuadCorners(m, 0)[size_t(k)], want[size_t(k)], "corner");

  // The outline of the same edge: a closed rectangle of four edges of flag 2.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(10, 0, 0)}, {VecI2(0, 1)}, VERTEX_SIZE);
  m.size[0] = m.size[1] = 2;
  m.edgesToStrips(0, 0, true);
  ASSERT_EQ(m.edgeCount, 4);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(m.quadCount + m.triCount, 0);
  std::vector<Int> leaving(4, 0), arriving(4, 0);  // one way round: every corner left and reached once
  for (Int e = 0; e < 4; e++) {
    EXPECT_EQ(m.edgeFlag[e], 2);
    leaving[size_t(m.edgeVertices[e].x)]++, arriving[size_t(m.edgeVertices[e].y)]++;
  }
  EXPECT_EQ(leaving, std::vector<Int>(4, 1));
  EXPECT_EQ(arriving, std::vector<Int>(4, 1));
  for (Int v = 0; v < 4; v++) EXPECT_NEAR(std::fabs(m.position[v].y), 2, 1e-5f);
}

TEST(MeshEdgeStrips, MitersAndFillingTriangles) {
  // A right angle: the second edge's corners at the bend are sqrt(2) away, no filling triangle.
  MeshBase m;
  EdgeMesh(m, {Vec(-10, 0, 0), Vec(0, 0, 0), Vec(0, 10, 0)}, {VecI2(0, 1), VecI2(1, 2)});
  m.edgesToStrips(0, 0, false);
  EXPECT_EQ(m.triCount, 0);
  ASSERT_EQ(m.quadCount, 2);
  ExpectVecClose(QuadCorners(m, 0)[0], Vec(-1, 1, 0), "left at the bend");  // the last edge comes first
  ExpectVecClose(QuadCorners(m, 0)[3], Vec(1, -1, 0), "right at the bend");

  // Three edges at one vertex: one filling triangle per edge end there, each touching it.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(10, 0, 0), Vec(-5, 8.66f, 0), Vec(-5, -8.66f, 0)}, {VecI2(0, 1), VecI2(2, 0), VecI2(0, 3)});
  m.edgesToStrips(0, 0, false);
  EXPECT_EQ(m.quadCount, 3);
  ASSERT_EQ(m.triCount, 3);
  for (Int t = 0; t < 3; t++) ExpectVecClose(m.position[m.triVertices[t].z], Vec(0, 0, 0), "centre");

  // A hairpin turn: no corner beyond sqrt(2) widths from its vertex.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(10, 0, 0), Vec(0, 0.5f, 0)}, {VecI2(0, 1), VecI2(1, 2)}, VERTEX_SIZE);
  m.size[0] = m.size[1] = m.size[2] = 0.5f;
  MeshBase source(m, 0xFFFFFFFF);
  m.edgesToStrips(0, 0, false);
  for (Int v = 0; v < m.vertexCount; v++) {
    Flt nearest = 1e9f;
    for (Int s = 0; s < 3; s++) nearest = std::min(nearest, Dist(m.position[v], source.position[s]));
    EXPECT_LE(nearest, 0.5f * std::sqrt(2.0f) + 1e-4f) << v;
  }
}

TEST(MeshEdgeStrips, TextureModes) {
  // One edge from a (uv (0.25, 0.5)) to b (uv (0.75, 0.125)), half width 2; the quad's corners are
  // left a, left b, right b, right a.
  struct Case {
    Int u_mode;
    UInt v_mode;
    Flt u[4], v[4];
  } cases[] = {
      {1, 0, {0.25f, 0.75f, 0.75f, 0.25f}, {0, 0, 0, 0}},   {2, 0, {0, 0, 1, 1}, {0, 0, 0, 0}},
      {3, 0, {-2, -2, 2, 2}, {0, 0, 0, 0}},                 {7, 1, {0, 0, 0, 0}, {0.5f, 0.125f, 0.125f, 0.5f}},
      {0, 2, {0, 0, 0, 0}, {0, 1, 1, 0}},                   {0, 3, {0, 0, 0, 0}, {0, 10, 10, 0}},
  };
  for (const Case &c : cases) {
    MeshBase m;
    EdgeMesh(m, {Vec(0, 0, 0), Vec(10, 0, 0)}, {VecI2(0, 1)}, VERTEX_UV0 | VERTEX_SIZE);
    m.uv0[0] = Vec2(0.25f, 0.5f), m.uv0[1] = Vec2(0.75f, 0.125f);
    m.size[0] = m.size[1] = 2;
    m.edgesToStrips(c.u_mode, c.v_mode, false);
    ASSERT_EQ(m.quadCount, 1);
    ASSERT_TRUE(m.uv0) << c.u_mode << " " << c.v_mode;
    for (Int k = 0; k < 4; k++) {
      EXPECT_NEAR(QuadUv(m, 0, k).x, c.u[k], 1e-5f) << c.u_mode << " " << c.v_mode << " corner " << k;
      EXPECT_NEAR(QuadUv(m, 0, k).y, c.v[k], 1e-5f) << c.u_mode << " " << c.v_mode << " corner " << k;
    }
  }
  // Modes 1 without source coordinates, and other modes, make none.
  MeshBase plain;
  EdgeMesh(plain, {Vec(0, 0, 0), Vec(10, 0, 0)}, {VecI2(0, 1)});
  EXPECT_EQ(plain.edgesToStrips(1, 1, false).flag() & VERTEX_UV0, 0u);
  EdgeMesh(plain, {Vec(0, 0, 0), Vec(10, 0, 0)}, {VecI2(0, 1)}, VERTEX_UV0);
  EXPECT_EQ(plain.edgesToStrips(-1, 9, false).flag() & VERTEX_UV0, 0u);
}

TEST(MeshEdgeStrips, DistancesAlongTheNetwork) {
  // Two separate networks: v mode 2 maps all distances together onto 0..1.
  MeshBase m;
  EdgeMesh(m, {Vec(0, 0, 0), Vec(10, 0, 0), Vec(0, 5, 0), Vec(5, 5, 0)}, {VecI2(0, 1), VecI2(2, 3)});
  m.edgesToStrips(0, 2, true);
  std::vector<Flt> seen;
  for (Int v = 0; v < m.vertexCount; v++) seen.push_back(m.uv0[v].y);
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<Flt>{0, 0.5f, 1}));

  // In v mode 3 an edge going down counts shorter, one going up its full length; an edge
  // followed backwards subtracts.
  struct Case {
    Vec a, b;
    VecI2 edge;
    Flt v_at_end;
  } cases[] = {{Vec(0, 0, 0), Vec(10, 0, 1), VecI2(0, 1), std::sqrt(101.0f)}, {Vec(0, 0, 1), Vec(10, 0, 0), VecI2(0, 1), 0},
               {Vec(0, 0, 0), Vec(10, 0, 0), VecI2(1, 0), -10}};
  const Flt l = std::sqrt(101.0f), a = 1 - 1 / l;
  cases[1].v_at_end = l * (0.9f * a * a + 0.1f);
  for (const Case &c : cases) {
    EdgeMesh(m, {c.a, c.b}, {c.edge});
    m.edgesToStrips(0, 3, false);
    Flt at_end = 0;
    for (Int v = 0; v < m.vertexCount; v++)
      if (m.position[v].x > 5) at_end = m.uv0[v].y;
    EXPECT_NEAR(at_end, c.v_at_end, 1e-4f) << c.b.z;
  }
}

TEST(MeshEdgeStrips, ColoursAndBadEdges) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  MeshBase m;
  EdgeMesh(m, {Vec(0, 0, 0), Vec(10, 0, 0), Vec(0, 10, 0), Vec(20, 0, 0)}, {VecI2(0, 1), VecI2(0, 7), VecI2(-1, 2), VecI2(2, 3)},
           VERTEX_COLOR | VERTEX_SIZE);
  for (Int v = 0; v < 4; v++) m.color[v] = Color(Byte(v * 60), 0, 0, 255), m.size[v] = 1;
  m.size[3] = nan;
  m.edgesToStrips(0, 0, false);
  ASSERT_EQ(m.quadCount, 1);  // only the edge (0, 1) is sound
  EXPECT_EQ(m.triCount, 0);
  const VecI4 q = m.quadVertices[0];
  EXPECT_EQ(m.color[q.x].r, 0);
  EXPECT_EQ(m.color[q.y].r, 60);
  EXPECT_EQ(m.color[q.z].r, 60);
  EXPECT_EQ(m.color[q.w].r, 0);

  // Positions that are not finite make no crash.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(nan, 0, 0), Vec(1e38f, -1e38f, 0)}, {VecI2(0, 1), VecI2(0, 2), VecI2(1, 2)});
  m.edgesToStrips(3, 2, false);
  EdgeMesh(m, {Vec(0, 0, 0), Vec(nan, 0, 0)}, {VecI2(0, 1)});
  m.edgesToStrips(0, 3, true);
}
}  // namespace
