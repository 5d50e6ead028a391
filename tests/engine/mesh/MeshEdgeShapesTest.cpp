/*
 * Checks generated shapes: star, circle and rectangle outlines, edge grids, box corners and
 * triangle tubes. Outlines go through ExpectLoop for their numbering and LoopArea for their
 * direction. Box corners and tubes go through FacingSigns and must give the same result as the
 * solid mesh of the same shape, so the tests demand agreement without saying which winding sign is
 * the right one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "geometry/Box.h"
#include "geometry/Circle.h"
#include "geometry/Rect.h"
#include "geometry/Tube.h"
#include "math/VecGeometry.h"
#include "mesh/MeshBase.h"
#include "support/VecClose.h"

using namespace XN;
using XNTest::ExpectVecClose;

namespace {
// Edge i runs from vertex i to i + 1, the last back to 0.
void ExpectLoop(const MeshBase &m, Int n, const char *what) {
  // A wrong count leaves this helper here, before the loop below could index past the arrays.
  ASSERT_EQ(m.vertexCount, n) << what;
  ASSERT_EQ(m.edgeCount, n) << what;
  for (Int i = 0; i < n; i++) {
    EXPECT_EQ(m.edgeVertices[i].x, i) << what;
    EXPECT_EQ(m.edgeVertices[i].y, (i + 1) % n) << what;
    EXPECT_EQ(m.position[i].z, 0) << what;
  }
}
// Twice the signed area of the loop in x-y: negative for clockwise with y up.
Flt LoopArea(const MeshBase &m) {
  Flt a = 0;
  for (Int i = 0; i < m.edgeCount; i++) {
    const Vec &p = m.position[m.edgeVertices[i].x], &q = m.position[m.edgeVertices[i].y];
    // The rectangle tested below, 4 by 6, adds -16, -18, -8 and -6, which makes -48: twice its
    // area, with the minus sign of a clockwise loop.
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

TEST(MeshEdgeShapes, LoopsRunClockwiseWithTheirFlags) {
  MeshBase m;
  m.createStar(1, 2, false, 5);
  ExpectLoop(m, 10, "star");
  EXPECT_EQ(m.flag() & EDGE_FLAG, 0u);
  ExpectVecClose(m.position[0], Vec(0, 2, 0), "star tip");
  EXPECT_NEAR(m.position[1].length(), 1, 1e-5f);
  EXPECT_GT(m.position[1].x, 0);  // clockwise from +y
  EXPECT_LT(LoopArea(m), 0);
  // Fewer than three points are raised to three, and each point takes two vertices, a tip and an
  // inner one, hence 6.
  for (Int points : {2, -3}) EXPECT_EQ(m.createStar(1, 2, true, points).vertexCount, 6) << points;

  m.create(Circle(2, Vec2(5, 1)), true, -1);
  ExpectLoop(m, 24, "circle");
  for (Int e = 0; e < 24; e++) EXPECT_EQ(m.edgeFlag[e], 2);
  ExpectVecClose(m.position[0], Vec(7, 1, 0), "circle start");
  // The start is on the +x side of the centre, so going below the centre's y of 1 next means
  // clockwise.
  EXPECT_LT(m.position[1].y, 1);
  EXPECT_LT(LoopArea(m), 0);
  EXPECT_EQ(m.create(Circle(1, Vec2(0, 0)), false, 2).vertexCount, 3);
  EXPECT_EQ(m.create(Circle(1, Vec2(0, 0)), false, 7).vertexCount, 7);

  m.create(Rect(Vec2(-1, -2), Vec2(3, 4)), true);
  ExpectLoop(m, 4, "rectangle");
  ExpectVecClose(m.position[0], Vec(-1, 4, 0), "rectangle 0");
  ExpectVecClose(m.position[1], Vec(3, 4, 0), "rectangle 1");
  ExpectVecClose(m.position[2], Vec(3, -2, 0), "rectangle 2");
  ExpectVecClose(m.position[3], Vec(-1, -2, 0), "rectangle 3");
  EXPECT_EQ(m.edgeFlag[3], 2);
}

TEST(MeshEdgeShapes, EdgeGrids) {
  // With lines, x + y edges span the square and share only its four corners: 3 by 3 has 6 lines,
  // 12 ends and 8 vertices. Without, each cell side is an edge: 4 by 3 has 3 * 3 + 4 * 2 = 17. A
  // count of 1 is raised to 2.
  struct Case {
    Int x, y;
    Bool lines;
    Int vertices, edges;
  } cases[] = {{3, 3, true, 8, 6}, {3, 3, false, 9, 12}, {1, 1, false, 4, 4}, {4, 2, true, 8, 6}, {4, 3, false, 12, 17}};
  for (const Case &c : cases) {
    MeshBase m;
    m.createEdgeGrid(c.x, c.y, c.lines);
    ASSERT_EQ(m.vertexCount, c.vertices) << c.x << "x" << c.y << " " << c.lines;
    ASSERT_EQ(m.edgeCount, c.edges) << c.x << "x" << c.y << " " << c.lines;
    // Every edge runs along one axis; grid lines span the square, cell sides one step; no edge twice.
    const Flt step_x = 1.0f / (std::max(c.x, 2) - 1), step_y = 1.0f / (std::max(c.y, 2) - 1);
    std::set<std::pair<Int, Int>> seen;
    for (Int e = 0; e < m.edgeCount; e++) {
      const Vec &a = m.position[m.edgeVertices[e].x], &b = m.position[m.edgeVertices[e].y];
      const Bool along_x = a.y == b.y;
      EXPECT_TRUE(along_x || a.x == b.x);
      EXPECT_NEAR(std::fabs(along_x ? b.x - a.x : b.y - a.y), c.lines ? 1 : along_x ? step_x : step_y, 1e-6f);
      // The smaller index goes first, so an edge repeated in the opposite direction is caught as
      // well.
      EXPECT_TRUE(seen.insert({std::min(m.edgeVertices[e].x, m.edgeVertices[e].y), std::max(m.edgeVertices[e].x, m.edgeVertices[e].y)}).second);
    }
  }
  MeshBase square;
  square.createEdgeGrid(1, 1, false);
  ExpectVecClose(square.position[3], Vec(1, 1, 0), "unit square corner");
}

// Dot of each face's winding normal with the direction from the centre: one sign per mesh.
std::set<Int> FacingSigns(const MeshBase &m, const Vec &centre) {
  std::set<Int> signs;
  auto add = [&](const Vec &a, const Vec &b, const Vec &c) {
    // The sign tells whether the normal points away from the centre or toward it. That is a fair
    // test only for a convex body with the centre inside; a face without area adds 0 to the set.
    const Flt d = Dot(Cross(b - a, c - a), (a + b + c) * (1.0f / 3) - centre);
    signs.insert(d > 0 ? 1 : d < 0 ? -1 : 0);
  };
  for (Int t = 0; t < m.triCount; t++) add(m.position[m.triVertices[t].x], m.position[m.triVertices[t].y], m.position[m.triVertices[t].z]);
  // Three corners settle a quad's winding as long as it is flat and convex, as a box side is.
  for (Int q = 0; q < m.quadCount; q++) add(m.position[m.quadVertices[q].x], m.position[m.quadVertices[q].y], m.position[m.quadVertices[q].z]);
  return signs;
}

TEST(MeshEdgeShapes, BoxCornersFaceLikeTheBox) {
  const Box box(Vec(-1, 0, 2), Vec(3, 5, 4));
  MeshBase corners, solid;
  corners.createBoxCorners(box);
  solid.create(box, 0, 1);
  EXPECT_EQ(corners.vertexCount, 8);
  EXPECT_EQ(corners.quadCount, 6);
  EXPECT_EQ(corners.flag(), UInt(VERTEX_POSITION | QUAD_VERTICES));  // positions only
  ExpectVecClose(corners.position[5], Vec(3, 0, 4), "corner 5");
  const Vec centre(1, 2.5f, 3);
  EXPECT_EQ(FacingSigns(corners, centre), FacingSigns(solid, centre));
  // Equal sets could still both hold mixed signs; a size of one proves that all six quads face the
  // same way.
  EXPECT_EQ(FacingSigns(corners, centre).size(), 1u);
}

TEST(MeshEdgeShapes, TriangleTubes) {
  // A tube has two rings of n vertices, 2n side triangles and n - 2 per cap, 4n - 4 in all: n = 5
  // gives 16. Resolution 2 is raised to 3, and -1 gives n = 12.
  struct Case {
    Int resolution, vertices, tris;
  } cases[] = {{3, 6, 8}, {2, 6, 8}, {-1, 24, 44}, {5, 10, 16}};
  const Tube tube(0.5f, 4, Vec(10, 0, 0), Vec(1, 0, 0));
  MeshBase solid;
  solid.create(tube, 0, 8);
  for (const Case &c : cases) {
    MeshBase m;
    m.createTriTube(tube, c.resolution);
    EXPECT_EQ(m.vertexCount, c.vertices) << c.resolution;
    EXPECT_EQ(m.triCount, c.tris) << c.resolution;
    EXPECT_EQ(m.flag(), UInt(VERTEX_POSITION | TRI_VERTICES)) << c.resolution;
    const Int n = c.vertices / 2;
    for (Int i = 0; i < n; i++) {
      EXPECT_NEAR(m.position[i].x, 12, 1e-5f);  // the first ring at the top, along up
      EXPECT_NEAR(m.position[n + i].x, 8, 1e-5f);
      // Leaving x out measures the distance from the tube's axis, so a vertex in the middle of a
      // cap would fail here.
      EXPECT_NEAR(Vec(0, m.position[i].y, m.position[i].z).length(), 0.5f, 1e-5f);
    }
    EXPECT_EQ(FacingSigns(m, tube.pos), FacingSigns(solid, tube.pos)) << c.resolution;
  }
}
}  // namespace
