/*
 * Checks the Sweep overloads in which a capsule takes part, either standing still against a moving
 * point or ball, or moving against a plane, a segment or a triangle. Tables of cases give the
 * shapes, the move and the expected answer, and lambdas bind these to one Sweep overload so that a
 * shared helper can compare them. Fractions run along the move vector, from 0 at its start to 1 at
 * its end. Expected normals point from the fixed shape towards the moving one. The last test calls
 * Sweep directly, since it needs exact comparisons between edge and triangle results.
 */
#include "geometry/CapsuleSweep.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/SweepTesting.h"

using namespace XN;

namespace {
const Capsule StandingCapsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0));  // inner segment y -1 to 1
// No case expects (9, 9, 9): the normals are unit vectors and the plane contacts lie at y 0, so
// this value can't be mistaken for a real answer.
const Vec SweepUntouched(9, 9, 9);

using CapsuleSweepCase = XNTest::SweepCase<Vec>;  // out: the normal, or the contact point for a plane
// The callable takes only the two output pointers; the caller's lambda has already bound the
// shapes and the move. The 1e-5 leaves room for rounding in fractions such as 0.4.
template <typename Sweep> void ExpectCapsuleSweep(const CapsuleSweepCase &k, Sweep sweep) { XNTest::ExpectSweep(k, SweepUntouched, sweep, 1e-5); }
}  // namespace

TEST(CapsuleSweep, PointsAndBallsAgainstACapsule) {
  struct Case {
    CapsuleSweepCase k;
    Ball moving;  // r 0: the point form
    Vec move;
  };
  for (const Case &c : {
           Case{{"a point at the side", true, 0.4f, Vec(1, 0, 0)}, Ball(0, Vec(5, 0, 0)), Vec(-10, 0, 0)},
           Case{{"a point onto the top cap", true, 0.2f, Vec(0, 1, 0)}, Ball(0, Vec(0, 4, 0)), Vec(0, -10, 0)},
           Case{{"a point passing", false, 0, Vec()}, Ball(0, Vec(5, 0, 1.01f)), Vec(-10, 0, 0)},
           Case{{"a point not moving", false, 0, Vec()}, Ball(0, Vec(1, 0, 0)), Vec(0, 0, 0)},
           Case{{"a ball at the side", true, 0.35f, Vec(1, 0, 0)}, Ball(0.5f, Vec(5, 0, 0)), Vec(-10, 0, 0)},
       }) {
    if (c.moving.r == 0)
      ExpectCapsuleSweep(c.k, [&](Flt *frac, Vec *normal) { return Sweep(c.moving.pos, c.move, StandingCapsule, frac, normal); });
    else
      ExpectCapsuleSweep(c.k, [&](Flt *frac, Vec *normal) { return Sweep(c.moving, c.move, StandingCapsule, frac, normal); });
  }
}

TEST(CapsuleSweep, AgainstAPlane) {
  // The plane case returns a contact point, not a normal. The tip is 3 above the plane and falls
  // 6, so the fraction is 0.5; with a slanted move of (4, -6, 0) the contact has also shifted by
  // half of 4, to x 2. Moves along the plane or away from it must miss.
  const Plane ground{Vec(0, 0, 0), Vec(0, 1, 0)};
  const Capsule raised(1, 4, Vec(0, 5, 0), Vec(0, 1, 0));  // bottom tip at 3
  struct Case {
    CapsuleSweepCase k;
    Vec move;
  };
  for (const Case &c : {
           Case{{"falling", true, 0.5f, Vec(0, 0, 0)}, Vec(0, -6, 0)},
           Case{{"slanted", true, 0.5f, Vec(2, 0, 0)}, Vec(4, -6, 0)},
           Case{{"stopping short", false, 0, Vec()}, Vec(0, -2, 0)},
           Case{{"moving along the plane", false, 0, Vec()}, Vec(5, 0, 0)},
           Case{{"rising", false, 0, Vec()}, Vec(0, 5, 0)},
           Case{{"not moving", false, 0, Vec()}, Vec(0, 0, 0)},
       }) {
    ExpectCapsuleSweep(c.k, [&](Flt *frac, Vec *pos) { return Sweep(raised, c.move, ground, frac, pos); });
  }
}

TEST(CapsuleSweep, AgainstSegments) {
  struct Case {
    CapsuleSweepCase k;
    // The end order must not matter, and equal ends must act as a point: the segment of no length
    // at (3, 0, 0) gives the same 0.5 as a full one.
    Edge edge;
    Vec move;
  };
  // The side starts at x 1 and meets x 3 after 2 of 4, so 0.5. At y 1.6 the segment is 0.6 above
  // the cap centre, leaving sqrt(1 - 0.36) = 0.8 across: the centre stops at x 2.2, fraction 0.55,
  // with normal (-0.8, -0.6, 0).
  const Vec sideways(4, 0, 0);
  for (const Case &c : {
           // The cylinder meets it: a normal across the axis.
           Case{{"a crossing segment at the side", true, 0.5f, Vec(-1, 0, 0)}, Edge{{Vec(3, 0.5f, -1), Vec(3, 0.5f, 1)}}, sideways},
           Case{{"a segment along the axis", true, 0.5f, Vec(-1, 0, 0)}, Edge{{Vec(3, -0.5f, 0), Vec(3, 0.5f, 0)}}, sideways},
           Case{{"the same reversed", true, 0.5f, Vec(-1, 0, 0)}, Edge{{Vec(3, 0.5f, 0), Vec(3, -0.5f, 0)}}, sideways},
           // Only the top cap meets it.
           Case{{"a crossing segment above the cylinder", true, 0.55f, Vec(-0.8f, -0.6f, 0)}, Edge{{Vec(3, 1.6f, -1), Vec(3, 1.6f, 1)}}, sideways},
           Case{{"a parallel segment above the top", true, (2 - std::sqrt(0.75f)) / 4, Vec(-std::sqrt(0.75f), -0.5f, 0)},
                Edge{{Vec(2, 1.5f, 0), Vec(2, 4, 0)}}, sideways},
           Case{{"falling onto a segment's end", true, 0.5f, Vec(0, 1, 0)}, Edge{{Vec(0, -5, 0), Vec(0, -4, 0)}}, Vec(0, -4, 0)},
           Case{{"passing above", false, 0, Vec()}, Edge{{Vec(3, 3.1f, -1), Vec(3, 3.1f, 1)}}, sideways},
           Case{{"moving away", false, 0, Vec()}, Edge{{Vec(3, 0.5f, -1), Vec(3, 0.5f, 1)}}, -sideways},
           Case{{"a segment of no length", true, 0.5f, Vec(-1, 0, 0)}, Edge{{Vec(3, 0, 0), Vec(3, 0, 0)}}, sideways},
           Case{{"not moving", false, 0, Vec()}, Edge{{Vec(1, 0.5f, -1), Vec(1, 0.5f, 1)}}, Vec(0, 0, 0)},
       }) {
    ExpectCapsuleSweep(c.k, [&](Flt *frac, Vec *normal) { return Sweep(StandingCapsule, c.move, c.edge, frac, normal); });
  }
}

TEST(CapsuleSweep, AgainstTriangles) {
  const Capsule raised(1, 4, Vec(0, 5, 0), Vec(0, 1, 0));  // bottom tip at 3, bottom cap centre at 4
  const Vec down(0, -6, 0);
  Tri ground, aside;
  ground.set(Vec(-5, 0, -5), Vec(0, 0, 5), Vec(5, 0, -5));      // normal up
  // At 0.6 beside the path the cap centre stops 0.8 above the edge: it falls from 4 to 0.8, which
  // is 3.2 of 6.
  aside.set(Vec(0.6f, 0, -5), Vec(0.6f, 0, 5), Vec(10, 0, 0));  // one edge 0.6 beside the path
  ExpectCapsuleSweep({"onto the face", true, 0.5f, Vec(0, 1, 0)}, [&](Flt *frac, Vec *normal) { return Sweep(raised, down, ground, frac, normal); });
  ExpectCapsuleSweep({"grazing an edge", true, 3.2f / 6, Vec(-0.6f, 0.8f, 0)},
                     [&](Flt *frac, Vec *normal) { return Sweep(raised, down, aside, frac, normal); });
  // Lowered by 10, the capsule has its top tip at y -3 and would pass right through the face while
  // rising 6. It must still miss, because a triangle is met only from the side its normal points
  // to.
  ExpectCapsuleSweep({"from behind", false, 0, Vec()}, [&](Flt *frac, Vec *normal) { return Sweep(raised - Vec(0, 10, 0), -down, ground, frac, normal); });
  ExpectCapsuleSweep({"not moving", false, 0, Vec()}, [&](Flt *frac, Vec *normal) { return Sweep(raised, Vec(0, 0, 0), ground, frac, normal); });
}

TEST(CapsuleSweep, TriangleEdgesTieInTheirOrder) {
  // A lying capsule (axis z) drops into the V of two mirrored edges of a steep triangle; its
  // deepest point misses the face, and both edges are met at the same fraction.
  const Capsule lying(1, 10, Vec(0, 0.5f, 0), Vec(0, 0, 1));
  const Vec move(0, -2, 0);
  // Seen along z the edges rise at 45 degrees from y -2, so the axis is (y + 2) / sqrt(2) away
  // from each. That equals the radius 1 at y = sqrt(2) - 2, after a fall of 0.5 + 2 - sqrt(2) out
  // of 2.
  const Vec bottom(0, -2, -0.5f), left(-4, 2, 0.5f), right(4, 2, 0.5f);
  Flt frac_left, frac_right;
  Vec normal_left, normal_right;
  ASSERT_TRUE(Sweep(lying, move, Edge{{bottom, left}}, &frac_left, &normal_left));
  // This edge runs from right to bottom, the direction it has in the triangles below, so the exact
  // comparisons there repeat the same arithmetic.
  ASSERT_TRUE(Sweep(lying, move, Edge{{right, bottom}}, &frac_right, &normal_right));
  // The tie has to be exact. If one fraction were smaller by a single float step, the nearer edge
  // could win and the order of testing would no longer show.
  ASSERT_EQ(frac_left, frac_right);
  EXPECT_NEAR(frac_left, (0.5f + 2 - std::sqrt(2.0f)) / 2, 1e-5f);
  EXPECT_LE(MaxDifference(normal_left, Vec(0.70710677f, 0.70710677f, 0)), 1e-5);
  EXPECT_LE(MaxDifference(normal_right, Vec(-0.70710677f, 0.70710677f, 0)), 1e-5);
  // The same triangle named from each corner: of (p2, p0), (p1, p2), (p0, p1) the first that
  // meets the capsule wins.
  struct Case {
    const char *name;
    Vec p0, p1, p2;
    Vec normal;
  };
  // The three cases are rotations of one corner order, so the winding and the face normal stay the
  // same and only the edge tested first changes. In the last one (p2, p0) is the upper edge at y
  // 2, which the falling capsule leaves behind.
  for (const Case &k : {
           Case{"(p2, p0) is the left edge", left, right, bottom, normal_left},
           Case{"(p2, p0) is the right edge", bottom, left, right, normal_right},
           Case{"(p2, p0) misses, (p1, p2) is the left edge", right, bottom, left, normal_left},
       }) {
    SCOPED_TRACE(k.name);
    Tri tri;
    tri.set(k.p0, k.p1, k.p2);
    // The face must look upwards, or the falling capsule would come from behind and the edges
    // would not be what decides.
    ASSERT_GT(tri.n.y, 0);
    Flt frac;
    Vec normal;
    ASSERT_TRUE(Sweep(lying, move, tri, &frac, &normal));
    EXPECT_EQ(frac, frac_left);
    EXPECT_EQ(normal, k.normal);
  }
}
