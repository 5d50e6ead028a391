/*
 * Checks a triangle against a segment, a plane and a moving point, and the clipping of a flat
 * segment to a flat triangle. Tables pair the inputs with a result code and the output points, and
 * outputs are prefilled with -7 where it matters that they stay untouched. The plane and clip
 * cases also run in double precision. Strict and tolerant forms are set against each other with
 * points lying just off the plane or just outside an edge.
 */
#include "geometry/TriCuts.h"

#include <gtest/gtest.h>

using namespace XN;

namespace {
const Tri RightTri = Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));  // normal (0, 0, 1)
const Edge Unset{{Vec(-7, -7, -7), Vec(-7, -7, -7)}};
}  // namespace

TEST(TriCuts, SegmentThroughTheTriangle) {
  EXPECT_TRUE(Cuts(Edge{{Vec(0.2f, 0.2f, -1), Vec(0.2f, 0.2f, 1)}}, RightTri));
  EXPECT_TRUE(Cuts(Edge{{Vec(0.2f, 0.2f, 0), Vec(0.2f, 0.2f, 1)}}, RightTri));    // ending on it
  EXPECT_TRUE(Cuts(Edge{{Vec(0.2f, 0.2f, 1e-5f), Vec(0.6f, 0.2f, 1e-5f)}}, RightTri));  // lying within EPS
  EXPECT_FALSE(Cuts(Edge{{Vec(2, 2, -1), Vec(2, 2, 1)}}, RightTri));           // through the plane outside
  EXPECT_FALSE(Cuts(Edge{{Vec(0.2f, 0.2f, 0.5f), Vec(0.2f, 0.2f, 1)}}, RightTri));  // short of it
}

TEST(TriCuts, PlaneAcrossTheTriangle) {
  struct Case {
    const char *what;
    Tri tri;
    // -1 when the triangle lies in the plane, otherwise the number of points written: 0, 1 or 2.
    Int result;
    Edge segment;
  };
  // With the floor at y = 0 the height of a corner is its y. In the crossing case the edge from
  // (0, -1, 0) to (1, 1, 0) goes from -1 to 1 and meets the floor halfway, at (0.5, 0, 0). Points
  // that the result code does not count are expected to keep their -7.
  const Case cases[] = {
      {"lying in the plane", Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 0, 1)), -1, Unset},
      {"on one side", Tri().set(Vec(0, 1, 0), Vec(1, 2, 0), Vec(0, 3, 1)), 0, Unset},
      {"one corner touching", Tri().set(Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 3, 1)), 1, {{Vec(1, 0, 0), Unset.p[1]}}},
      {"an edge in the plane", Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)), 2, {{Vec(0, 0, 0), Vec(1, 0, 0)}}},
      {"the edge p1-p2 in the plane", Tri().set(Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 0, 1)), 2, {{Vec(1, 0, 0), Vec(0, 0, 1)}}},
      {"crossing two edges", Tri().set(Vec(0, -1, 0), Vec(1, 1, 0), Vec(-1, 1, 0)), 2, {{Vec(0.5f, 0, 0), Vec(-0.5f, 0, 0)}}},
      {"through a corner", Tri().set(Vec(0, 0, 0), Vec(1, 1, 0), Vec(1, -1, 0)), 2, {{Vec(0, 0, 0), Vec(1, 0, 0)}}},
  };
  const Plane floor{Vec(3, 0, 3), Vec(0, 1, 0)};
  for (const Case &c : cases) {
    Edge segment = Unset;
    EXPECT_EQ(Cuts(c.tri, floor, segment), c.result) << c.what;
    EXPECT_EQ(segment.p[0], c.segment.p[0]) << c.what;
    EXPECT_EQ(segment.p[1], c.segment.p[1]) << c.what;
    EdgeD wide{{VecD(-7, -7, -7), VecD(-7, -7, -7)}};
    EXPECT_EQ(Cuts(TriD(c.tri), PlaneD{VecD(3, 0, 3), VecD(0, 1, 0)}, wide), c.result) << c.what;
  }
  // Within the tolerance a corner counts as on the plane.
  const Tri near = Tri().set(Vec(0, 1e-5f, 0), Vec(1, 1, 0), Vec(0, 3, 1));
  Edge segment = Unset;
  // No corner is exactly on the plane and all are above it, so the strict form finds nothing. The
  // tolerant one accepts the corner at 1e-5 and returns it as it is, not projected onto the plane.
  EXPECT_EQ(Cuts(near, floor, segment), 0);
  EXPECT_EQ(CutsEps(near, floor, segment), 1);
  EXPECT_EQ(segment.p[0], near.p[0]);
  EdgeD wide;
  // Two corners, 4e-7 above and below the plane, both count as on it, so their edge is the result
  // with its tiny offsets kept.
  EXPECT_EQ(CutsEps(TriD().set(VecD(0, 4e-7, 0), VecD(1, -4e-7, 0), VecD(0, 1, 1)), PlaneD{VecD(0, 0, 0), VecD(0, 1, 0)}, wide), 2);
  EXPECT_EQ(wide.p[1], VecD(1, -4e-7, 0));
}

TEST(TriCuts, ClipSegmentToTriangle) {
  struct Case {
    const char *what;
    Edge2 edge;
    Int result;
    Edge2 clipped;
  };
  // The triangle is bounded by x = 0, y = 0 and x + y = 4. The segment at y = 1 from x -1 to 5 is
  // therefore cut to 0..3. A miss leaves the segment unchanged, and the clipped points keep the
  // segment's direction.
  const Case cases[] = {
      {"strictly inside", {{Vec2(1, 1), Vec2(2, 1)}}, 2, {{Vec2(1, 1), Vec2(2, 1)}}},
      {"missing it", {{Vec2(10, 10), Vec2(11, 11)}}, 0, {{Vec2(10, 10), Vec2(11, 11)}}},
      {"leaving through an edge", {{Vec2(1, 1), Vec2(1, -1)}}, 2, {{Vec2(1, 1), Vec2(1, 0)}}},
      {"entering through an edge", {{Vec2(1, -1), Vec2(1, 1)}}, 2, {{Vec2(1, 0), Vec2(1, 1)}}},
      {"across two edges", {{Vec2(-1, 1), Vec2(5, 1)}}, 2, {{Vec2(0, 1), Vec2(3, 1)}}},
      {"touching a corner", {{Vec2(4, 0), Vec2(6, 0)}}, 1, {{Vec2(4, 0), Vec2(6, 0)}}},
      {"along an edge", {{Vec2(-1, 0), Vec2(2, 0)}}, 2, {{Vec2(0, 0), Vec2(2, 0)}}},
  };
  // The same corners in both turning directions must give the same results.
  for (Bool clockwise : {false, true}) {
    const Tri2 tri = clockwise ? Tri2(Vec2(0, 0), Vec2(0, 4), Vec2(4, 0)) : Tri2(Vec2(0, 0), Vec2(4, 0), Vec2(0, 4));
    for (const Case &c : cases) {
      Edge2 e = c.edge;
      EXPECT_EQ(Clip(e, tri), c.result) << c.what << clockwise;
      EXPECT_EQ(e.p[0], c.clipped.p[0]) << c.what << clockwise;
      // With a single touching point only the first end is meaningful, so the second is left
      // unchecked.
      if (c.result != 1) {
        EXPECT_EQ(e.p[1], c.clipped.p[1]) << c.what << clockwise;
      }
      // Built from the table's segment, since e has already been clipped.
      EdgeD2 d{{VecD2(c.edge.p[0]), VecD2(c.edge.p[1])}};
      EXPECT_EQ(Clip(d, TriD2(tri)), c.result) << c.what << clockwise;
    }
  }
}

TEST(TriCuts, PointSweep) {
  Flt frac = -7;
  Vec hit(-7, -7, -7);
  // From z = 1 a move of -2 reaches the plane at fraction 0.5. The last argument asks for hits
  // from the front only, the side the normal points to.
  EXPECT_TRUE(Sweep(Vec(0.2f, 0.2f, 1), Vec(0, 0, -2), RightTri, &frac, &hit, false));
  EXPECT_EQ(frac, 0.5f);
  EXPECT_EQ(hit, Vec(0.2f, 0.2f, 0));
  // The plane is hit outside the triangle: false, with the fraction already written.
  frac = -7;
  hit = Vec(-7, -7, -7);
  EXPECT_FALSE(Sweep(Vec(5, 5, 1), Vec(0, 0, -2), RightTri, &frac, &hit, false));
  EXPECT_EQ(frac, 0.5f);
  EXPECT_EQ(hit, Vec(-7, -7, -7));
  // From behind: only two-sided.
  EXPECT_FALSE(Sweep(Vec(0.2f, 0.2f, -1), Vec(0, 0, 2), RightTri, nullptr, nullptr, false));
  EXPECT_TRUE(Sweep(Vec(0.2f, 0.2f, -1), Vec(0, 0, 2), RightTri, nullptr, nullptr, true));
  // Just outside an edge: only the tolerant sweep hits.
  EXPECT_FALSE(Sweep(Vec(0.5f, -2e-5f, 1), Vec(0, 0, -2), RightTri, nullptr, nullptr, false));
  EXPECT_TRUE(SweepEps(Vec(0.5f, -2e-5f, 1), Vec(0, 0, -2), RightTri, &frac, &hit, false));
  // The tolerance decides only whether it is a hit; the point keeps its y of -2e-5 and is not
  // pulled onto the edge.
  EXPECT_EQ(hit, Vec(0.5f, -2e-5f, 0));
}
