#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/Poly.h"
#include "math/Constants.h"
#include "memory/Meml.h"
#include "mesh/MeshBase.h"
#include "support/EdgeMeshes.h"
#include "support/VecInts.h"

using namespace XN;
using namespace XNTest;

namespace {
// Clockwise in x and y (x right, y up): the shape lies on the right of each edge.
std::vector<Vec> LoopSquare(Flt x, Flt y, Flt side, Bool clockwise) {
  std::vector<Vec> p = {Vec(x, y, 0), Vec(x, y + side, 0), Vec(x + side, y + side, 0), Vec(x + side, y, 0)};
  if (!clockwise) std::swap(p[1], p[3]);
  return p;
}
std::vector<Flt> LoopAngles(const Poly &poly) {
  std::vector<Flt> out;
  for (MemlNode *n = poly.vtxs.first(); n; n = n->next) out.push_back(Meml<PolyVtx>::elm(n).angle);
  return out;
}
Dbl LoopSignedArea(const Vec &a, const Vec &b, const Vec &c) { return 0.5 * ((Dbl(b.x) - a.x) * (Dbl(c.y) - a.y) - (Dbl(c.x) - a.x) * (Dbl(b.y) - a.y)); }
Dbl LoopTrianglesArea(const MeshBase &m) {
  Dbl sum = 0;
  for (Int t = 0; t < m.triCount; t++) {
    const VecI &v = m.triVertices[t];
    sum += std::fabs(LoopSignedArea(m.position[v.x], m.position[v.y], m.position[v.z]));
  }
  return sum;
}
// Whether p lies inside the closed polygon (crossing count).
Bool InsideLoop(const std::vector<Vec> &poly, Dbl x, Dbl y) {
  Bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec &a = poly[i], &b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (Dbl(b.y) - a.y) + a.x) inside = !inside;
  }
  return inside;
}
}  // namespace

TEST(MeshEdgeLoops, ASquareTracesIntoOneLoopWallsAndTwoTriangles) {
  MeshBase m;
  LoopMesh(m, LoopSquare(0, 0, 1, true), EDGE_FLAG, 2);
  Meml<Poly> loops;
  m.edgeChains(loops);
  ASSERT_EQ(loops.elms(), 1);
  EXPECT_EQ(loops[0].vtxs.elms(), 4);
  EXPECT_EQ(loops[0].id, -1);
  for (Flt a : LoopAngles(loops[0])) EXPECT_NEAR(a, PI_2, 1e-5f);

  MeshBase walls(m, 0xFFFFFFFF);
  walls.edgesToWalls(false);
  EXPECT_EQ(walls.vertexCount, 10);
  EXPECT_EQ(walls.quadCount, 4);
  EXPECT_EQ(walls.edgeCount, 0);

  m.edgesToTris(false);
  EXPECT_EQ(m.triCount, 2);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(m.edgeCount, 4);
  EXPECT_NEAR(LoopTrianglesArea(m), 1, 1e-6);
  EXPECT_EQ(m.triId, nullptr);
}

TEST(MeshEdgeLoops, SideBitsChooseTheLoops) {
  struct Case {
    Bool clockwise;
    Byte flag;
    Int loops, tris;
    Flt angle;  // of every corner of the first loop
  } cases[] = {{true, 2, 1, 2, PI_2}, {false, 2, 1, 0, 3 * PI_2}, {true, 1, 1, 0, 3 * PI_2}, {true, 3, 2, 2, PI_2}, {true, 0, 0, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.clockwise << " flag " << Int(c.flag));
    MeshBase m;
    LoopMesh(m, LoopSquare(0, 0, 1, c.clockwise), EDGE_FLAG, c.flag);
    Meml<Poly> loops;
    m.edgeChains(loops);
    ASSERT_EQ(loops.elms(), c.loops);
    if (c.loops) {
      for (Flt a : LoopAngles(loops[0])) EXPECT_NEAR(a, c.angle, 1e-5f);
      for (Int l = 0; l < loops.elms(); l++) EXPECT_EQ(loops[l].vtxs.elms(), 4);
    }
    m.edgesToTris(false);
    EXPECT_EQ(m.triCount, c.tris);
  }
}

TEST(MeshEdgeLoops, WallsFollowHeightsFlagsIdsAndWholeU) {
  // Side 0.9: a loop of 3.6 ends at u = 4 with whole_u; side 0.075 (0.3 around) ends at u = 1.
  struct Case {
    Flt side;
    Bool whole_u;
    Flt end_u;
  } cases[] = {{0.9f, false, 3.6f}, {0.9f, true, 4}, {0.075f, true, 1}, {1, true, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    MeshBase m;
    LoopMesh(m, LoopSquare(0, 0, c.side, true), EDGE_FLAG, 2);
    m.edgesToWalls(c.whole_u);
    ASSERT_EQ(m.vertexCount, 10);
    EXPECT_NEAR(m.uv0[0].x, 0, 1e-6f);
    EXPECT_NEAR(m.uv0[8].x, c.end_u, 1e-5f);
    EXPECT_NEAR(m.uv0[9].x, c.end_u, 1e-5f);
    EXPECT_NEAR(m.uv0[2].x, c.end_u / 4, 1e-5f);
  }

  // Heights from VERTEX_SIZE; bit 4 leaves a wall out; edge ids become quad ids.
  MeshBase m;
  LoopMesh(m, LoopSquare(0, 0, 1, true), EDGE_FLAG | EDGE_ID | VERTEX_SIZE, 2);
  for (Int i = 0; i < 4; i++) m.size[i] = Flt(i + 1), m.edgeId[i] = 20 + i, m.position[i].z = 5;
  m.edgeFlag[1] |= 4;
  m.edgesToWalls(false);
  ASSERT_EQ(m.quadCount, 3);
  ASSERT_NE(m.quadId, nullptr);
  // The loop starts at the last edge (3, from vertex 3); the walk begins at its last corner.
  Ints ids;
  for (Int q = 0; q < 3; q++) ids.push_back(m.quadId[q]);
  EXPECT_EQ(ids, (Ints{22, 23, 20}));
  EXPECT_EQ(ToInts(m.quadVertices[0]), (Ints{0, 2, 3, 1}));
  EXPECT_EQ(m.flag() & (VERTEX_SIZE | EDGE_VERTICES | TRI_VERTICES), 0u);
  const Int top = 0, base = 1;  // the last corner of the loop: vertex 2 of the square, size 3
  EXPECT_NEAR(m.position[top].z, 8, 1e-6f);
  EXPECT_NEAR(m.position[base].z, 5, 1e-6f);
  EXPECT_NEAR(m.uv0[base].y, 3, 1e-6f);
}

TEST(MeshEdgeLoops, ASquareHoleIsBridgedAndTheRingFilled) {
  std::vector<Vec> points = LoopSquare(0, 0, 4, true);
  for (const Vec &p : LoopSquare(1, 1, 2, false)) points.push_back(p);
  for (Byte hole_flag : {Byte(2), Byte(1)}) {
    MeshBase m;
    EdgeMesh(m, points, {VecI2(0, 1), VecI2(1, 2), VecI2(2, 3), VecI2(3, 0), VecI2(4, 5), VecI2(5, 6), VecI2(6, 7), VecI2(7, 4)},
             EDGE_FLAG | EDGE_ID, 2);
    for (Int e = 0; e < 8; e++) m.edgeId[e] = e < 4 ? 1 : 2;
    if (hole_flag == 1) {  // the hole drawn clockwise with its solid side on the left
      for (Int e = 4; e < 8; e++) m.edgeVertices[e] = VecI2(m.edgeVertices[e].y, m.edgeVertices[e].x), m.edgeFlag[e] = 1;
    }
    m.edgesToTris(true);
    SCOPED_TRACE(Int(hole_flag));
    EXPECT_EQ(m.triCount, 8);
    EXPECT_NEAR(LoopTrianglesArea(m), 12, 1e-5);
    for (Int t = 0; t < m.triCount; t++) {
      const VecI &v = m.triVertices[t];
      const Vec c = (m.position[v.x] + m.position[v.y] + m.position[v.z]) / 3.0f;
      EXPECT_FALSE(c.x > 1 && c.x < 3 && c.y > 1 && c.y < 3) << "triangle " << t << " in the hole";
      EXPECT_EQ(m.triId[t], 1);
    }
  }
}

TEST(MeshEdgeLoops, ShortChainsAndBrokenEdgesGiveNothingAndNeverSpin) {
  MeshBase m;
  EdgeMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)}, {VecI2(0, 1), VecI2(1, 2)}, EDGE_FLAG, 2);
  Meml<Poly> loops;
  m.edgeChains(loops);
  EXPECT_EQ(loops.elms(), 0);

  // A square with an edge naming no vertex: that edge is not traced, and the three corners
  // reached before it close into a triangle.
  LoopMesh(m, LoopSquare(0, 0, 1, true), EDGE_FLAG, 2);
  m.edgeVertices[2].y = 9;
  m.edgeChains(loops);
  ASSERT_EQ(loops.elms(), 1);
  Ints corners;
  for (MemlNode *n = loops[0].vtxs.first(); n; n = n->next) corners.push_back(Meml<PolyVtx>::elm(n).vtx);
  EXPECT_EQ(corners, (Ints{3, 0, 1}));
  m.edgesToTris(false);
  EXPECT_EQ(m.triCount, 1);
  EXPECT_EQ(m.edgeCount, 4);

  // A self-crossing bow tie, and a loop through one point: what can be cut is, and the call ends.
  LoopMesh(m, {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 0, 0), Vec(1, 1, 0)}, EDGE_FLAG, 2);
  m.edgesToTris(false);
  EXPECT_LE(m.triCount, 2);
  LoopMesh(m, {Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0)}, EDGE_FLAG, 2);
  m.edgesToTris(false);
  EXPECT_LE(m.triCount, 2);
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  LoopMesh(m, {Vec(0, 0, 0), Vec(0, nan, 0), Vec(1, 1, 0), Vec(1e30f, 0, 0)}, EDGE_FLAG, 2);
  m.edgesToTris(false);
  EXPECT_LE(m.triCount, 2);
}

TEST(MeshEdgeLoops, RandomSimplePolygonsAreCoveredExactly) {
  std::mt19937 random(131);
  for (Int n : {3, 7, 50, 400, 2000}) {
    SCOPED_TRACE(n);
    // A star-shaped outline of random radii at evenly turning angles, clockwise.
    std::uniform_real_distribution<Flt> radius(0.3f, 1.0f);
    std::vector<Vec> points;
    for (Int i = 0; i < n; i++) {
      const Dbl a = -2 * 3.141592653589793 * i / n;
      const Flt r = radius(random);
      points.push_back(Vec(Flt(r * std::cos(a)), Flt(r * std::sin(a)), 0));
    }
    Dbl area = 0;
    for (Int i = 0; i < n; i++) area -= LoopSignedArea(Vec(0, 0, 0), points[size_t(i)], points[size_t((i + 1) % n)]);
    MeshBase m;
    LoopMesh(m, points, EDGE_FLAG, 2);
    m.edgesToTris(false);
    EXPECT_EQ(m.triCount, n - 2);
    EXPECT_NEAR(LoopTrianglesArea(m), area, 1e-4);
    Int outside = 0;
    for (Int t = 0; t < m.triCount; t++) {
      const VecI &v = m.triVertices[t];
      const Vec &a = m.position[v.x], &b = m.position[v.y], &c = m.position[v.z];
      outside += InsideLoop(points, (Dbl(a.x) + b.x + c.x) / 3, (Dbl(a.y) + b.y + c.y) / 3) ? 0 : 1;
    }
    EXPECT_EQ(outside, 0);
  }
}
