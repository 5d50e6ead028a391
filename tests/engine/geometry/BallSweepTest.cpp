/*
 * Checks sweeps of a point against a ball, and of a ball against a point, another ball and a
 * segment. Each test walks a table whose rows hold a label, whether a hit is expected, the
 * fraction of the move at contact and the normal there, followed by the inputs. Every row goes to
 * ExpectSweepTwins with two callbacks, one calling the Flt overload and one the Dbl overload on
 * the same inputs widened, so both precisions answer to one expectation.
 */
#include "geometry/BallSweep.h"

#include <gtest/gtest.h>

#include "engine/geometry/SweepTesting.h"

using namespace XN;

namespace {
// Far longer than a unit normal, so it cannot be mistaken for one that a sweep has written.
const Vec BallUntouched(9, 9, 9);
const Ball UnitBall(1, Vec(0, 0, 0));

using BallSweepCase = XNTest::SweepCase<Vec>;
using XNTest::Widened;
}  // namespace

TEST(BallSweep, PointAgainstBall) {
  struct Case {
    BallSweepCase k;
    Vec start, move;
    Ball ball;
  };
  for (const Case &c : {
           // From 10 the surface at 1 is 9 away, hence 9 / 20 of the move. The rows near the
           // surface pin the tolerance: a start 0.0001 inside still hits at 0, but one 0.0003
           // inside is a miss, like any deeper start. A zero move misses even when touching, and
           // so does a ball of radius 0 crossed through its centre.
           Case{{"at the centre from 10", true, 9.0f / 20, Vec(1, 0, 0)}, Vec(10, 0, 0), Vec(-20, 0, 0), UnitBall},
           Case{{"at a ball of radius 2", true, 8.0f / 20, Vec(1, 0, 0)}, Vec(10, 0, 0), Vec(-20, 0, 0), Ball(2, Vec(0, 0, 0))},
           Case{{"a move of 5 stops short", false, 0, Vec()}, Vec(10, 0, 0), Vec(-5, 0, 0), UnitBall},
           Case{{"starting inside", false, 0, Vec()}, Vec(0.5f, 0, 0), Vec(-20, 0, 0), UnitBall},
           Case{{"0.0001 outside", true, 0.0001f / 20, Vec(1, 0, 0)}, Vec(1.0001f, 0, 0), Vec(-20, 0, 0), UnitBall},
           Case{{"0.0001 inside counts at 0", true, 0, Vec(1, 0, 0)}, Vec(0.9999f, 0, 0), Vec(-20, 0, 0), UnitBall},
           Case{{"0.0003 inside", false, 0, Vec()}, Vec(0.9997f, 0, 0), Vec(-20, 0, 0), UnitBall},
           Case{{"grazing at r", true, 0.5f, Vec(0, 1, 0)}, Vec(-5, 1, 0), Vec(10, 0, 0), UnitBall},
           Case{{"passing beside", false, 0, Vec()}, Vec(-5, 1.01f, 0), Vec(10, 0, 0), UnitBall},
           Case{{"moving away", false, 0, Vec()}, Vec(2, 0, 0), Vec(5, 0, 0), UnitBall},
           Case{{"not moving", false, 0, Vec()}, Vec(1, 0, 0), Vec(0, 0, 0), UnitBall},
           Case{{"radius 0", false, 0, Vec()}, Vec(5, 0, 0), Vec(-10, 0, 0), Ball(0, Vec(0, 0, 0))},
       }) {
    XNTest::ExpectSweepTwins(
        c.k, BallUntouched, [&](Flt *frac, Vec *normal) { return Sweep(c.start, c.move, c.ball, frac, normal); },
        [&](Dbl *frac, VecD *normal) { return Sweep(VecD(c.start), VecD(c.move), Widened(c.ball), frac, normal); });
  }
}

TEST(BallSweep, BallAgainstPointAndBall) {
  struct Case {
    BallSweepCase k;
    Ball moving;
    Vec move;
    Ball fixed;  // r 0: the fixed point form, tried as well
  };
  for (const Case &c : {
           // Contact comes when the centres are the sum of the radii apart: 10 - (1 + 2) = 7 of 20
           // along the centres. Off the path by 0.6, the moving centre stops at height sqrt(1 -
           // 0.36) = 0.8, after 4.2 of 10. The normal points from the fixed centre to the moving
           // one.
           Case{{"onto a point", true, 0.4f, Vec(0, 1, 0)}, Ball(1, Vec(0, 5, 0)), Vec(0, -10, 0), Ball(0, Vec(0, 0, 0))},
           Case{{"a point off the path", true, 0.42f, Vec(0.6f, 0.8f, 0)}, Ball(1, Vec(0.6f, 5, 0)), Vec(0, -10, 0), Ball(0, Vec(0, 0, 0))},
           Case{{"along the centres", true, 7.0f / 20, Vec(1, 0, 0)}, Ball(1, Vec(10, 0, 0)), Vec(-20, 0, 0), Ball(2, Vec(0, 0, 0))},
           Case{{"the gap not closed", false, 0, Vec()}, Ball(1, Vec(10, 0, 0)), Vec(-6, 0, 0), Ball(2, Vec(0, 0, 0))},
           Case{{"overlapping at the start", false, 0, Vec()}, Ball(1, Vec(2, 0, 0)), Vec(-6, 0, 0), Ball(2, Vec(0, 0, 0))},
           Case{{"not moving", false, 0, Vec()}, Ball(1, Vec(3, 0, 0)), Vec(0, 0, 0), Ball(2, Vec(0, 0, 0))},
       }) {
    XNTest::ExpectSweepTwins(
        c.k, BallUntouched, [&](Flt *frac, Vec *normal) { return Sweep(c.moving, c.move, c.fixed, frac, normal); },
        [&](Dbl *frac, VecD *normal) { return Sweep(Widened(c.moving), VecD(c.move), Widened(c.fixed), frac, normal); });
    // A fixed ball of radius 0 must give the same answer as the overload that takes a bare point.
    if (c.fixed.r == 0) {
      XNTest::ExpectSweepTwins(
          c.k, BallUntouched, [&](Flt *frac, Vec *normal) { return Sweep(c.moving, c.move, c.fixed.pos, frac, normal); },
          [&](Dbl *frac, VecD *normal) { return Sweep(Widened(c.moving), VecD(c.move), VecD(c.fixed.pos), frac, normal); });
    }
  }
}

TEST(BallSweep, BallAgainstSegment) {
  const Edge edge{{Vec(-1, 0, 0), Vec(1, 0, 0)}};
  // Both ends coincide, so there is no direction to normalise; the sweep must treat it as a point.
  const Edge point_edge{{Vec(0, 0, 0), Vec(0, 0, 0)}};
  struct Case {
    BallSweepCase k;
    Vec start, move;
    Edge edge;
  };
  for (const Case &c : {
           // With radius 0.5, a fall from 3 meets the middle after 2.5 of 5. At x = 1.3 the ball
           // is 0.3 past the end, so it stops at height sqrt(0.25 - 0.09) = 0.4, after 2.6 of 5,
           // with normal (0.3, 0.4) / 0.5.
           Case{{"into the middle", true, 0.5f, Vec(0, 1, 0)}, Vec(0, 3, 0), Vec(0, -5, 0), edge},
           Case{{"into the middle from below", true, 0.5f, Vec(0, -1, 0)}, Vec(0, -3, 0), Vec(0, 5, 0), edge},
           Case{{"slanted into the middle", true, 0.5f, Vec(0, 0.6f, 0.8f)}, Vec(0.5f, 3, 4), Vec(0, -5.4f, -7.2f), edge},
           Case{{"stopped by the end", true, 0.52f, Vec(0.6f, 0.8f, 0)}, Vec(1.3f, 3, 0), Vec(0, -5, 0), edge},
           Case{{"along the line to the near end", true, 0.375f, Vec(-1, 0, 0)}, Vec(-3, 0, 0), Vec(4, 0, 0), edge},
           Case{{"passing beside", false, 0, Vec()}, Vec(0, 3, 2), Vec(0, -5, 0), edge},
           Case{{"a segment of no length", true, 0.5f, Vec(0, 1, 0)}, Vec(0, 3, 0), Vec(0, -5, 0), point_edge},
           Case{{"not moving", false, 0, Vec()}, Vec(0, 0.5f, 0), Vec(0, 0, 0), edge},
       }) {
    // One radius serves all the rows, so the expected fractions depend on it.
    const Ball ball(0.5f, c.start);
    XNTest::ExpectSweepTwins(
        c.k, BallUntouched, [&](Flt *frac, Vec *normal) { return Sweep(ball, c.move, c.edge, frac, normal); },
        [&](Dbl *frac, VecD *normal) { return Sweep(Widened(ball), VecD(c.move), Widened(c.edge), frac, normal); });
  }
}
