#include <gtest/gtest.h>

#include <vector>

#include "mesh/MeshBase.h"
#include "support/FaceMeshes.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::FaceMesh;
using XNTest::Ints;
using XNTest::ToInts;

namespace {
void ExpectIslandUv(const Vec2 &uv, Flt u, Flt v, Int i) {
  EXPECT_NEAR(uv.x, u, 1e-5f) << "vertex " << i;
  EXPECT_NEAR(uv.y, v, 1e-5f) << "vertex " << i;
}
// A band of quads around a cylinder: column k (u = k / 10) holds vertices 2k (bottom) and 2k + 1
// (top); quad k joins column k to column k + 1, the last one back to column 0.
void WrapCylinderBand(MeshBase &m) {
  std::vector<Vec> points;
  std::vector<VecI4> quads;
  for (Int k = 0; k < 10; k++) {
    points.push_back(Vec(Flt(k), 0, 0));
    points.push_back(Vec(Flt(k), 1, 0));
    const Int n = (k + 1) % 10;
    quads.push_back(VecI4(2 * k, 2 * k + 1, 2 * n + 1, 2 * n));
  }
  FaceMesh(m, points, {}, quads, VERTEX_UV0 | EDGE_VERTICES);
  for (Int k = 0; k < 10; k++) m.uv0[2 * k] = Vec2(k / 10.0f, 1), m.uv0[2 * k + 1] = Vec2(k / 10.0f, 0);
}
}  // namespace

TEST(MeshTexIslands, RecentreMovesEachIslandByWholeRepeats) {
  MeshBase m;
  // Island 0-1-2 at u 3.2..3.9, v -1.8..-1.1; island 3-4-5 already centred in the unit square;
  // vertex 6 on its own; a triangle naming no vertex links nothing.
  FaceMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 0)},
           {VecI(0, 1, 2), VecI(3, 4, 5), VecI(2, 6, 9)}, {}, VERTEX_UV1 | VERTEX_DUPLICATE);
  const Vec2 uv[] = {Vec2(3.2f, -1.8f), Vec2(3.9f, -1.1f), Vec2(3.5f, -1.5f), Vec2(-0.2f, 0.1f), Vec2(1.1f, 0.8f), Vec2(0.5f, 0.5f), Vec2(-2.5f, 7.25f)};
  for (Int i = 0; i < 7; i++) m.uv1[i] = uv[i], m.duplicate[i] = 0;
  m.texRecenter(1);
  EXPECT_EQ(m.duplicate, nullptr);
  ExpectIslandUv(m.uv1[0], 0.2f, 0.2f, 0);
  ExpectIslandUv(m.uv1[1], 0.9f, 0.9f, 1);
  ExpectIslandUv(m.uv1[2], 0.5f, 0.5f, 2);
  for (Int i = 3; i < 6; i++) ExpectIslandUv(m.uv1[i], uv[i].x, uv[i].y, i);
  ExpectIslandUv(m.uv1[6], 0.5f, 0.25f, 6);
}

TEST(MeshTexIslands, AnAbsentChannelChangesNothing) {
  for (Byte channel : {Byte(3), Byte(2)}) {
    MeshBase m;
    FaceMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)}, {VecI(0, 1, 2)}, {}, VERTEX_UV0 | VERTEX_DUPLICATE);
    for (Int i = 0; i < 3; i++) m.uv0[i] = Vec2(5.5f, 0.95f), m.duplicate[i] = 0;
    m.texRecenter(channel).texFixWrap(channel);
    EXPECT_NE(m.duplicate, nullptr);
    EXPECT_EQ(m.vertexCount, 3);
    ExpectIslandUv(m.uv0[0], 5.5f, 0.95f, 0);
  }
  // The duplicate map goes even when no island moves.
  MeshBase m;
  FaceMesh(m, {Vec(0, 0, 0)}, {}, {}, VERTEX_UV0 | VERTEX_DUPLICATE);
  m.uv0[0] = Vec2(0.5f, 0.5f), m.duplicate[0] = 0;
  m.texRecenter(0);
  EXPECT_EQ(m.duplicate, nullptr);
  ExpectIslandUv(m.uv0[0], 0.5f, 0.5f, 0);
}

TEST(MeshTexIslands, FixWrapDuplicatesTheSeamOfACylinderBand) {
  MeshBase m;
  WrapCylinderBand(m);
  m.edgeCount = 1, m.include(EDGE_VERTICES), m.edgeVertices[0] = VecI2(18, 0);
  m.texFixWrap(0);
  // Columns 0 (vertices 0, 1) and 9 (18, 19) see 0 .. 0.9 and get copies 20, 21, 22, 23.
  ASSERT_EQ(m.vertexCount, 24);
  ExpectIslandUv(m.uv0[18], -0.1f, 1, 18);  // the vertex at 0.9 moves down, its copy stays
  ExpectIslandUv(m.uv0[22], 0.9f, 1, 22);
  ExpectIslandUv(m.uv0[0], 0, 1, 0);  // the vertex at 0 stays, its copy one repeat up
  ExpectIslandUv(m.uv0[20], 1, 1, 20);
  EXPECT_EQ(m.position[22].x, 9);
  EXPECT_EQ(ToInts(m.quadVertices[8]), (Ints{16, 17, 23, 22}));  // 0.8 .. 0.9 takes the copies
  EXPECT_EQ(ToInts(m.quadVertices[9]), (Ints{18, 19, 1, 0}));    // every corner copied: kept
  EXPECT_EQ(ToInts(m.quadVertices[0]), (Ints{0, 1, 3, 2}));      // 0.0 .. 0.1 keeps the vertex
  for (Int q = 0; q < m.quadCount; q++)
    for (Int c : ToInts(m.quadVertices[q])) EXPECT_NE(c, 20) << "the copy at 1.0 stays unused";
  EXPECT_EQ(ToInts(m.edgeVertices[0]), (Ints{18, 0}));
}

TEST(MeshTexIslands, FixWrapLeavesRangesUnderTwoThirdsAlone) {
  // Vertices 0 to 2 see u from 0 to far, vertex 3 from 0.1 to far.
  struct Case {
    Flt far;
    Int vertices;
  } cases[] = {{0.66666f, 4}, {0.6666667f, 7}, {2.5f, 8}};
  for (const auto [far, vertices] : cases) {
    SCOPED_TRACE(far);
    MeshBase m;
    FaceMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0)}, {VecI(0, 1, 2), VecI(1, 3, 2), VecI(0, 1, 7)}, {}, VERTEX_UV2);
    m.uv2[0] = Vec2(0, 0), m.uv2[1] = Vec2(far, 0), m.uv2[2] = Vec2(0.1f, 0), m.uv2[3] = Vec2(0.2f, 0);
    m.texFixWrap(2);
    EXPECT_EQ(m.vertexCount, vertices);
    if (far == 2.5f) {  // three repeats apart: vertex 1 (the high end) goes down by 3
      ExpectIslandUv(m.uv2[1], -0.5f, 0, 1);
      ExpectIslandUv(m.uv2[5], 2.5f, 0, 5);
      ExpectIslandUv(m.uv2[4], 3, 0, 4);
    }
  }
}
