/*
 * Checks the operations that cut and merge mesh edges: splitting by length, near the ends or at
 * the middle, then merging duplicate and collinear edges. The tests build small meshes from listed
 * points and edges, run an operation and compare counts, positions and per-edge data with expected
 * values. Edge order and the numbering of new vertices are compared too, so a change that merely
 * reorders the output fails here. Where a mesh variable is reused, EdgeMesh or LoopMesh fills it
 * anew first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "memory/Memp.h"
#include "mesh/BoneWeights.h"
#include "mesh/MeshBase.h"
#include "support/EdgeMeshes.h"
#include "support/VecInts.h"
#include "support/VecClose.h"

using namespace XN;
using XNTest::EdgeMesh;
using XNTest::ExpectVecClose;
using XNTest::Ints;
using XNTest::LoopMesh;
using XNTest::ToInts;

namespace {
// Every edge's two ends in order, as one list.
Ints EdgeEnds(const MeshBase &m) {
  Ints out;
  for (Int e = 0; e < m.edgeCount; e++) out.push_back(m.edgeVertices[e].x), out.push_back(m.edgeVertices[e].y);
  return out;
}
template <typename T> Ints EdgeOpsList(const T *values, Int count) { return Ints(values, values + count); }
}  // namespace

TEST(MeshEdgeOps, SplitByLengthMakesRoundedPiecesAndRefusesBadLengths) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  // The piece count is edge_length over length, rounded to the nearest whole number: 3.4 gives 3
  // and 3.6 gives 4. A zero, negative or NaN length leaves one edge, and so does 1e30 by 1e-30,
  // whose quotient is past the float range.
  struct Case {
    Flt edge_length, length;
    Int edges;
  } cases[] = {{3.4f, 1, 3}, {3.6f, 1, 4}, {1.4f, 1, 1}, {2, 0.5f, 4}, {2, 0, 1}, {2, -1, 1}, {2, nan, 1}, {1e30f, 1e-30f, 1}};
  for (const Case &c : cases) {
    MeshBase m;
    EdgeMesh(m, {Vec(0, 0, 5), Vec(c.edge_length, 0, 5), Vec(9, 9, 9)}, {VecI2(0, 1)}, EDGE_FLAG | EDGE_ID, 2);
    m.edgeId[0] = 7;
    m.addTri(VecI(0, 1, 2));  // a face, which every split drops
    m.splitEdgesByLength(c.length, nullptr);
    SCOPED_TRACE(testing::Message() << c.edge_length << " by " << c.length);
    ASSERT_EQ(m.edgeCount, c.edges);
    ASSERT_EQ(m.vertexCount, 3 + c.edges - 1);
    EXPECT_EQ(m.triCount, 0);
    for (Int e = 0; e < m.edgeCount; e++) {
      EXPECT_EQ(m.edgeFlag[e], 2);
      EXPECT_EQ(m.edgeId[e], 7);
    }
    // New points evenly spaced from the first end; edges written from the second end back.
    for (Int k = 1; k < c.edges; k++) ExpectVecClose(m.position[2 + k], Vec(c.edge_length * k / c.edges, 0, 5), "new point");
    // Vertices 3 and 4 lie at one and two thirds. The list starts with the piece at the second
    // end, yet each piece still points from the first end toward the second.
    if (c.edges == 3) {
      EXPECT_EQ(EdgeEnds(m), (Ints{4, 1, 3, 4, 0, 3}));
    }
  }
}

TEST(MeshEdgeOps, SplitNearEndsPutsTwoPointsAtTheEndDistanceOrAThird) {
  // The end distance is capped: 0.5 becomes 1/3, which is a third of min_length 1 and not of the
  // edge's own length 2. The minimum itself still splits, so length 1 is cut while 0.9 stays
  // whole.
  struct Case {
    Flt length, min_length, end_dist, expect;  // expect: distance of the new points from the ends, 0 for none
  } cases[] = {{2, 1, 0.1f, 0.1f}, {2, 1, 0.5f, 1.0f / 3}, {0.9f, 1, 0.1f, 0}, {1, 1, 0.1f, 0.1f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    MeshBase m;
    EdgeMesh(m, {Vec(0, 0, 0), Vec(0, c.length, 0)}, {VecI2(0, 1)});
    m.splitEdgesNearEnds(c.min_length, c.end_dist, nullptr);
    if (c.expect == 0) {
      EXPECT_EQ(m.vertexCount, 2);
      EXPECT_EQ(EdgeEnds(m), (Ints{0, 1}));
      continue;
    }
    ASSERT_EQ(m.vertexCount, 4);
    ExpectVecClose(m.position[2], Vec(0, c.length - c.expect, 0), "near the second end");
    ExpectVecClose(m.position[3], Vec(0, c.expect, 0), "near the first end");
    EXPECT_EQ(EdgeEnds(m), (Ints{2, 1, 3, 2, 0, 3}));
  }
}

TEST(MeshEdgeOps, SplitsFollowTheSelectionAndDropEdgesOutsideTheVertices) {
  MeshBase m;
  // With three vertices, 3 and -1 are out of range. Edge (1, 3) must be judged by the vertex count
  // before the split, because cutting (1, 2) creates a vertex 3.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(3, 0, 0), Vec(3, 3, 0)}, {VecI2(0, 1), VecI2(1, 2), VecI2(1, 3), VecI2(-1, 0)});
  const Bool selected[] = {false, true, true, true};
  m.splitEdgesByLength(1, selected);
  EXPECT_EQ(m.vertexCount, 5);
  // Edge (0, 1) is 3 long too but unselected, so it stays whole. The last pair (1, 3) is the first
  // piece of edge (1, 2), not the dropped input edge with the same numbers.
  EXPECT_EQ(EdgeEnds(m), (Ints{0, 1, 4, 2, 3, 4, 1, 3}));
  EXPECT_EQ(m.duplicate, nullptr);
}

TEST(MeshEdgeOps, NewPointsBlendColoursTextureCoordinatesAndBones) {
  MeshBase m;
  EdgeMesh(m, {Vec(0, 0, 0), Vec(3, 0, 0)}, {VecI2(0, 1)}, VERTEX_COLOR | VERTEX_UV0 | VERTEX_BONES | VERTEX_WEIGHTS | VERTEX_FLAG | VERTEX_DUPLICATE);
  m.color[0] = Color(0, 0, 0, 255), m.color[1] = Color(255, 30, 90, 255);
  m.uv0[0] = Vec2(0, 1), m.uv0[1] = Vec2(3, -2);
  m.bones[0] = VecB4(1, 0, 0, 0), m.bones[1] = VecB4(2, 0, 0, 0);
  m.weights[0] = m.weights[1] = VecB4(255, 0, 0, 0);
  m.vertexFlag[0] = 1, m.vertexFlag[1] = 4;
  m.duplicate[0] = m.duplicate[1] = 0;
  m.splitEdgesByLength(1, nullptr);
  ASSERT_EQ(m.vertexCount, 4);
  EXPECT_EQ(m.color[2].r, 85);  // a third of the way
  EXPECT_EQ(m.color[3].g, 20);
  EXPECT_NEAR(m.uv0[2].x, 1, 1e-5f);
  EXPECT_NEAR(m.uv0[3].y, -1, 1e-5f);
  EXPECT_EQ(m.vertexFlag[3], 5);
  // Vertex 1 was entered as a copy of vertex 0; after the split every vertex names itself.
  EXPECT_EQ(EdgeOpsList(m.duplicate, 4), (Ints{0, 1, 2, 3}));
  const Flt t = 1.0f / 3;
  // Four slots per end, scaled by 1 - t and t: bone 1 gets 170 and bone 2 gets 85. Packing them
  // with PackBoneWeights makes the expected bytes follow that function's own rounding.
  BoneWeight list[8] = {{1, 255 * (1 - t)}, {0, 0}, {0, 0}, {0, 0}, {2, 255 * t}, {0, 0}, {0, 0}, {0, 0}};
  VecB4 bones, weights;
  PackBoneWeights(Memp<BoneWeight>(list, 8), bones, weights);
  EXPECT_EQ(ToInts(m.bones[2]), ToInts(bones));
  EXPECT_EQ(ToInts(m.weights[2]), ToInts(weights));
}

TEST(MeshEdgeOps, SubdivideSplitsSelectedEdgesAndSmoothsCorners) {
  const std::vector<Vec> square = {Vec(0, 0, 1), Vec(2, 0, 1), Vec(2, 2, 1), Vec(0, 2, 1)};
  MeshBase m;
  LoopMesh(m, square, EDGE_FLAG | EDGE_ID, 2);
  for (Int e = 0; e < 4; e++) m.edgeId[e] = 10 + e;
  m.subdivideEdges(false, Memp<Bool>());
  ASSERT_EQ(m.vertexCount, 8);
  ASSERT_EQ(m.edgeCount, 8);
  // A corner becomes half itself plus a quarter of each neighbouring midpoint: x is 0.5 * 0 + 0.25
  // * 1 + 0.25 * 0 = 0.25.
  ExpectVecClose(m.position[0], Vec(0.25f, 0.25f, 1), "corner 0");
  ExpectVecClose(m.position[2], Vec(1.75f, 1.75f, 1), "corner 2");
  ExpectVecClose(m.position[4], Vec(1, 0, 1), "midpoint 0");
  ExpectVecClose(m.position[7], Vec(0, 1, 1), "midpoint 3");
  // First halves keep their edge's slot and second halves follow in the same order, so edge e ends
  // up at e and e + 4, joined at vertex 4 + e.
  EXPECT_EQ(EdgeEnds(m), (Ints{0, 4, 1, 5, 2, 6, 3, 7, 4, 1, 5, 2, 6, 3, 7, 0}));
  EXPECT_EQ(EdgeOpsList(m.edgeId, 8), (Ints{10, 11, 12, 13, 10, 11, 12, 13}));

  // One selected edge: its ends have one split edge each and stay.
  LoopMesh(m, square);
  // The selection may be shorter than the edge list; edges past its end count as unselected.
  Bool first[] = {true};
  m.subdivideEdges(false, Memp<Bool>(first, 1));
  ASSERT_EQ(m.vertexCount, 5);
  ASSERT_EQ(m.edgeCount, 5);
  ExpectVecClose(m.position[0], square[0], "corner 0 stays");

  // An inner diagonal (both side bits) adds nothing; with keep_inner_z its ends keep their z.
  for (Bool keep_z : {false, true}) {
    EdgeMesh(m, {Vec(0, 0, 0), Vec(2, 0, 2), Vec(2, 2, 0), Vec(0, 2, 2)},
             {VecI2(0, 1), VecI2(1, 2), VecI2(2, 3), VecI2(3, 0), VecI2(0, 2)}, EDGE_FLAG, 2);
    // Vertex 0 now has three edges, but only the midpoints (1, 0, 1) and (0, 1, 1) pull on it,
    // giving z = 0.5. Averaging in the diagonal's midpoint (1, 1, 0) would move x and y off 0.25.
    m.edgeFlag[4] = 3;
    m.subdivideEdges(keep_z, Memp<Bool>());
    ExpectVecClose(m.position[1], Vec(1.75f, 0.25f, 1.5f), "plain corner");
    ExpectVecClose(m.position[0], Vec(0.25f, 0.25f, keep_z ? 0 : 0.5f), "end of the inner edge");
  }
}

TEST(MeshEdgeOps, DuplicateEdgesMergeWithTheReversedSidesSwapped) {
  MeshBase m;
  EdgeMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)}, {VecI2(1, 2), VecI2(1, 0), VecI2(0, 1)}, EDGE_FLAG | EDGE_ID);
  // Turning (1, 0) into (0, 1) swaps bits 1 and 2 and leaves bit 4: 1 | 4 becomes 2 | 4, and
  // joining the third edge's 1 gives 7. The merged edge keeps the id of the earlier one, 6.
  m.edgeFlag[0] = 2, m.edgeFlag[1] = 1 | 4, m.edgeFlag[2] = 1;
  m.edgeId[0] = 5, m.edgeId[1] = 6, m.edgeId[2] = 7;
  m.removeDuplicateEdges();
  // A merge also reorders: slot 0 held (1, 2) before and holds (0, 1) now, so edge indices taken
  // earlier may name another edge.
  EXPECT_EQ(EdgeEnds(m), (Ints{0, 1, 1, 2}));
  EXPECT_EQ(EdgeOpsList(m.edgeFlag, 2), (Ints{2 | 4 | 1, 2}));
  EXPECT_EQ(EdgeOpsList(m.edgeId, 2), (Ints{6, 5}));

  // Without edge flags a reversed edge's normal is negated before the sum.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0)}, {VecI2(1, 0), VecI2(0, 1)}, EDGE_NORMAL);
  m.edgeNormal[0] = Vec(0, 1, 0), m.edgeNormal[1] = Vec(1, 0, 0);
  m.removeDuplicateEdges();
  ASSERT_EQ(m.edgeCount, 1);
  ExpectVecClose(m.edgeNormal[0], Vec(std::sqrt(0.5f), -std::sqrt(0.5f), 0), "normal");

  // Nothing to merge: the edges keep their order and direction.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)}, {VecI2(2, 1), VecI2(1, 0), VecI2(5, 6)});
  m.removeDuplicateEdges();
  EXPECT_EQ(EdgeEnds(m), (Ints{2, 1, 1, 0, 5, 6}));
}

TEST(MeshEdgeOps, CollinearEdgesMergeAndCornersStay) {
  // The middle vertex goes when the cosine between the two edge directions is high enough for the
  // 0.99 passed below. A sideways step of 0.01 gives about 0.9998; going up and down in z gives 0
  // once z counts, and a steady climb gives 1.
  struct Case {
    std::vector<Vec> points;
    Bool check_z;
    Int vertices, edges;
  } cases[] = {
      {{Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0)}, false, 2, 1},
      {{Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)}, false, 3, 2},      // a right angle
      {{Vec(0, 0, 0), Vec(1, 0.01f, 0), Vec(2, 0, 0)}, false, 2, 1},  // within the cosine
      {{Vec(0, 0, 0), Vec(1, 0, 1), Vec(2, 0, 0)}, false, 2, 1},      // z is not looked at
      {{Vec(0, 0, 0), Vec(1, 0, 1), Vec(2, 0, 0)}, true, 3, 2},       // unless asked
      {{Vec(0, 0, 0), Vec(1, 0, 1), Vec(2, 0, 2)}, true, 2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.points[1].y + c.points[1].z * 10 + c.check_z * 100);
    MeshBase m;
    EdgeMesh(m, c.points, {VecI2(0, 1), VecI2(1, 2)});
    m.mergeCollinearEdges(0.99f, -1, c.check_z);
    EXPECT_EQ(m.vertexCount, c.vertices);
    EXPECT_EQ(m.edgeCount, c.edges);
    if (c.edges == 1) {
      EXPECT_EQ(EdgeEnds(m), (Ints{0, 1}));
    }
  }
  // A chain of four collinear points becomes one edge; an edge naming no vertex is left alone.
  MeshBase m;
  EdgeMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0), Vec(3, 0, 0)}, {VecI2(0, 1), VecI2(1, 2), VecI2(2, 3)});
  m.mergeCollinearEdges(0.99f, -1, false);
  EXPECT_EQ(m.vertexCount, 2);
  EXPECT_EQ(EdgeEnds(m), (Ints{0, 1}));
  // Vertex normals of the neighbours must agree when asked.
  EdgeMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0)}, {VecI2(0, 1), VecI2(1, 2)}, VERTEX_NORMAL);
  m.normal[0] = Vec(0, 1, 0), m.normal[1] = Vec(0, 1, 0), m.normal[2] = Vec(1, 0, 0);
  // The points are collinear, but the normal of vertex 2 is at right angles to the others: cosine
  // 0 is below the 0.5 asked for, so both edges stay.
  m.mergeCollinearEdges(0.99f, 0.5f, false);
  EXPECT_EQ(m.edgeCount, 2);
}
