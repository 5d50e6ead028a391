/*
 * Checks the 2-D sweeps among points, circles and segments, with either side moving. Each table
 * case runs through the float overload and its double twin, the latter on widened copies of the
 * same shapes, and both are held to one expected answer. Touching at the start counts as a hit at
 * fraction 0 if the move leads inwards, whereas starting inside, moving away or not moving is a
 * miss. Segments are met on their side only from the front, but their ends can be met along the
 * line from either direction.
 */
#include "geometry/CircleSweep.h"

#include <gtest/gtest.h>

#include "engine/geometry/SweepTesting.h"

using namespace XN;

namespace {
// No case expects (9, 9): every expected normal is a unit vector, or zero on a miss.
const Vec2 CircleUntouched(9, 9);
const Edge2 CircleTestEdge{{Vec2(-1, 0), Vec2(1, 0)}};  // its side faces -y

using CircleSweepCase = XNTest::SweepCase<Vec2>;
using XNTest::Widened;
}  // namespace

// From x 10 the rim at x 1 is 9 away on a move of 20. The grazing path along y 1 touches at x 0,
// half way through its 10, and so pins the limit as inclusive.
TEST(CircleSweep, PointAgainstCircle) {
  const Circle circle(1, Vec2(0, 0));
  struct Case {
    CircleSweepCase k;
    Vec2 start, move;
  };
  for (const Case &c : {
           Case{{"straight at the centre", true, 9.0f / 20, Vec2(1, 0)}, Vec2(10, 0), Vec2(-20, 0)},
           Case{{"stopping short", false, 0, Vec2()}, Vec2(10, 0), Vec2(-5, 0)},
           Case{{"grazing", true, 0.5f, Vec2(0, 1)}, Vec2(-5, 1), Vec2(10, 0)},
           Case{{"starting inside", false, 0, Vec2()}, Vec2(0.5f, 0), Vec2(-2, 0)},
           Case{{"starting on the rim", true, 0, Vec2(1, 0)}, Vec2(1, 0), Vec2(-2, 0)},
           Case{{"moving away", false, 0, Vec2()}, Vec2(2, 0), Vec2(2, 0)},
           Case{{"not moving", false, 0, Vec2()}, Vec2(1, 0), Vec2(0, 0)},
       }) {
    XNTest::ExpectSweepTwins(
        c.k, CircleUntouched, [&](Flt *frac, Vec2 *normal) { return Sweep(c.start, c.move, circle, frac, normal); },
        [&](Dbl *frac, VecD2 *normal) { return Sweep(VecD2(c.start), VecD2(c.move), Widened(circle), frac, normal); });
  }
  // The path runs straight through the centre and still misses, because a point can't meet a
  // circle without radius. The null outputs show that neither result is required.
  EXPECT_FALSE(Sweep(Vec2(0, 5), Vec2(0, -10), Circle(0, Vec2(0, 0)), nullptr, nullptr));  // no radius
}

TEST(CircleSweep, CircleAgainstPointAndCircle) {
  struct Case {
    CircleSweepCase k;
    Circle moving;
    Vec2 move;
    Circle fixed;  // r 0: the fixed point form, tried as well
  };
  // Two circles meet when their centres are r + r apart: with radii 1 and 2 that is at 3, after 7
  // of 20 from x 10. The grazing pair passes at exactly 3, the passing pair at 3.1. A fixed radius
  // of 0 is fine here because the moving circle brings its own.
  for (const Case &c : {
           Case{{"at a point", true, 9.0f / 20, Vec2(1, 0)}, Circle(1, Vec2(10, 0)), Vec2(-20, 0), Circle(0, Vec2(0, 0))},
           Case{{"along the centres", true, 7.0f / 20, Vec2(1, 0)}, Circle(1, Vec2(10, 0)), Vec2(-20, 0), Circle(2, Vec2(0, 0))},
           Case{{"grazing", true, 0.5f, Vec2(0, 1)}, Circle(1, Vec2(10, 3)), Vec2(-20, 0), Circle(2, Vec2(0, 0))},
           Case{{"passing", false, 0, Vec2()}, Circle(1, Vec2(10, 3.1f)), Vec2(-20, 0), Circle(2, Vec2(0, 0))},
           Case{{"touching at the start", true, 0, Vec2(1, 0)}, Circle(1, Vec2(3, 0)), Vec2(-20, 0), Circle(2, Vec2(0, 0))},
           Case{{"overlapping at the start", false, 0, Vec2()}, Circle(1, Vec2(2, 0)), Vec2(-20, 0), Circle(2, Vec2(0, 0))},
           Case{{"moving away", false, 0, Vec2()}, Circle(1, Vec2(4, 0)), Vec2(20, 0), Circle(2, Vec2(0, 0))},
           Case{{"not moving", false, 0, Vec2()}, Circle(1, Vec2(3, 0)), Vec2(0, 0), Circle(2, Vec2(0, 0))},
       }) {
    XNTest::ExpectSweepTwins(
        c.k, CircleUntouched, [&](Flt *frac, Vec2 *normal) { return Sweep(c.moving, c.move, c.fixed, frac, normal); },
        [&](Dbl *frac, VecD2 *normal) { return Sweep(Widened(c.moving), VecD2(c.move), Widened(c.fixed), frac, normal); });
    // A fixed circle of radius 0 and a bare point describe the same situation, so both overloads
    // must give the same answer.
    if (c.fixed.r == 0) {
      XNTest::ExpectSweepTwins(
          c.k, CircleUntouched, [&](Flt *frac, Vec2 *normal) { return Sweep(c.moving, c.move, c.fixed.pos, frac, normal); },
          [&](Dbl *frac, VecD2 *normal) { return Sweep(Widened(c.moving), VecD2(c.move), VecD2(c.fixed.pos), frac, normal); });
    }
  }
}

TEST(CircleSweep, CircleAgainstSegment) {
  // Equal ends leave the segment no direction or side, so the circle stops as at a point: 3 - 0.5
  // = 2.5 of 4 is 0.625.
  const Edge2 point_edge{{Vec2(0, 0), Vec2(0, 0)}};
  struct Case {
    CircleSweepCase k;
    Vec2 start, move;
    Edge2 edge;
  };
  // The side is met when the centre is 0.5 below it, after 2.5 of 5. At x 1.3 the centre is 0.3
  // past the end at x 1, so it stops 0.4 below the line: 2.6 of 5 is 0.52, and (0.3, -0.4) / 0.5
  // is the normal. Along the line it stops at 1.5 from the middle, 1.5 of 4.
  for (const Case &c : {
           Case{{"into the side", true, 0.5f, Vec2(0, -1)}, Vec2(0, -3), Vec2(0, 5), CircleTestEdge},
           Case{{"from behind the side", false, 0, Vec2()}, Vec2(0, 3), Vec2(0, -5), CircleTestEdge},
           Case{{"stopped by the end", true, 0.52f, Vec2(0.6f, -0.8f)}, Vec2(1.3f, -3), Vec2(0, 5), CircleTestEdge},
           Case{{"along the line to the near end", true, 0.375f, Vec2(-1, 0)}, Vec2(-3, 0), Vec2(4, 0), CircleTestEdge},
           Case{{"along the line from the other side", true, 0.375f, Vec2(1, 0)}, Vec2(3, 0), Vec2(-4, 0), CircleTestEdge},
           Case{{"passing beside", false, 0, Vec2()}, Vec2(3, -3), Vec2(0, 5), CircleTestEdge},
           Case{{"a segment of no length", true, 0.625f, Vec2(-1, 0)}, Vec2(-3, 0), Vec2(4, 0), point_edge},
           Case{{"not moving", false, 0, Vec2()}, Vec2(0, -0.5f), Vec2(0, 0), CircleTestEdge},
       }) {
    const Circle circle(0.5f, c.start);
    XNTest::ExpectSweepTwins(
        c.k, CircleUntouched, [&](Flt *frac, Vec2 *normal) { return Sweep(circle, c.move, c.edge, frac, normal); },
        [&](Dbl *frac, VecD2 *normal) { return Sweep(Widened(circle), VecD2(c.move), Widened(c.edge), frac, normal); });
  }
}

// The mirror of the test above: the segment moves and the circle stands still. The fractions carry
// over, but the normals turn round, as they now point from the circle to the segment: the end case
// gives (-0.6, 0.8) where it gave (0.6, -0.8).
TEST(CircleSweep, SegmentAgainstCircle) {
  struct Case {
    CircleSweepCase k;
    Vec2 centre, move;
  };
  for (const Case &c : {
           // The segment moves down with its side, which faces -y, in front. In the next case it
           // moves up with its back in front, so it passes over the circle without a hit.
           Case{{"side first", true, 0.5f, Vec2(0, 1)}, Vec2(0, -3), Vec2(0, -5)},
           Case{{"back first", false, 0, Vec2()}, Vec2(0, 3), Vec2(0, 5)},
           Case{{"the end meets it", true, 0.52f, Vec2(-0.6f, 0.8f)}, Vec2(1.3f, -3), Vec2(0, -5)},
           Case{{"along the line, the end ahead", true, 0.375f, Vec2(-1, 0)}, Vec2(3, 0), Vec2(4, 0)},
           Case{{"along the line backwards", true, 0.375f, Vec2(1, 0)}, Vec2(-3, 0), Vec2(-4, 0)},
           Case{{"not moving", false, 0, Vec2()}, Vec2(0, -0.5f), Vec2(0, 0)},
       }) {
    const Circle circle(0.5f, c.centre);
    XNTest::ExpectSweepTwins(
        c.k, CircleUntouched, [&](Flt *frac, Vec2 *normal) { return Sweep(CircleTestEdge, c.move, circle, frac, normal); },
        [&](Dbl *frac, VecD2 *normal) { return Sweep(Widened(CircleTestEdge), VecD2(c.move), Widened(circle), frac, normal); });
  }
}
