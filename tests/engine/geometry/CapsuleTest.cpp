/*
 * Checks how a capsule is built, moved, scaled and measured, and how it converts to a box and a
 * ball. A capsule is held as a radius, a full height that includes both caps, a centre and an
 * axis, so its inner segment is h - 2r long. Most expectations follow from that relation.
 * Transform results are compared with a tolerance, while values that floats hold exactly are
 * compared for equality.
 */
#include "geometry/Capsule.h"

#include <gtest/gtest.h>

#include "engine/math/MatrixTesting.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/CapsuleCuts.h"

using namespace XN;

namespace {
// The axis is compared with its sign, so a capsule pointing the other way fails although it covers
// the same points.
void ExpectCapsuleNear(const Capsule &a, const Capsule &b, Flt tol = 1e-5f) {
  EXPECT_NEAR(a.r, b.r, tol) << "r";
  EXPECT_NEAR(a.h, b.h, tol) << "h";
  EXPECT_LE(MaxDifference(a.pos, b.pos), tol) << "pos";
  EXPECT_LE(MaxDifference(a.up, b.up), tol) << "up";
}
const Capsule UprightCapsule(0.5f, 3, Vec(0, 0, 0), Vec(0, 1, 0));  // inner segment y -1 to 1
}  // namespace

TEST(Capsule, FromTwoPoints) {
  Capsule c;
  // The points are the ends of the inner segment, not the tips: 4 apart plus two caps of 0.5 gives
  // h 5, centred at y 2.
  ExpectCapsuleNear(c.from(0.5f, Vec(1, 0, 0), Vec(1, 4, 0)), Capsule(0.5f, 5, Vec(1, 2, 0), Vec(0, 1, 0)));
  EXPECT_EQ(c.segmentStart(), Vec(1, 0, 0));
  EXPECT_EQ(c.segmentEnd(), Vec(1, 4, 0));
  // Equal points: a zero axis and h = 2r.
  c.from(2, Vec(3, 3, 3), Vec(3, 3, 3));
  EXPECT_EQ(c.up, Vec(0, 0, 0));
  EXPECT_EQ(c.h, 4);
  EXPECT_EQ(c.pos, Vec(3, 3, 3));
}

TEST(Capsule, ScaleRules) {
  const Capsule c(1, 4, Vec(1, 0, 0), Vec(0, 1, 0));
  struct Case {
    const char *name;
    Capsule got, expected;
  };
  // A matrix scales the radius by the mean length of its three axes and the height by the stretch
  // along the capsule's own axis. For the matrix called moved the lengths are 1, 2 and 1, so r
  // becomes 4/3, while h doubles to 8 because up is y.
  const Matrix3 twice(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2));
  const Matrix3 wide_x(Vec(2, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1));
  const Matrix3 x_to_z(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0));
  const Matrix moved(Vec(0, 0, 1), Vec(0, 2, 0), Vec(-1, 0, 0), Vec(5, 0, 0));
  // Dividing by a vector scales by the reciprocals: (0.5 + 1) / 2 = 0.75. It doesn't undo a scale
  // by the same vector, since 1.5 * 0.75 is 1.125 and not 1; only the matrix divisions below are
  // expected to give back the start.
  for (const Case &k : {
           Case{"uniform 2", c * twice, Capsule(2, 8, Vec(2, 0, 0), Vec(0, 1, 0))},
           // The radius follows the mean of the three axis lengths, not the scale across the axis.
           Case{"x by 2", c * wide_x, Capsule((2 + 1 + 1) * 0.33333334f, 4, Vec(2, 0, 0), Vec(0, 1, 0))},
           Case{"Matrix3 moves pos", c * x_to_z, Capsule(1, 4, Vec(0, 0, 1), Vec(0, 1, 0))},
           Case{"Matrix", c * moved, Capsule(4 * 0.33333334f, 8, Vec(5, 0, 1), Vec(0, 1, 0))},
           // The frame across up = y is x (-1, 0, 0) and z (0, 0, -1): r times (2 + 1) / 2.
           Case{"scale (2, 1, 1)", Capsule(c).scale(Vec(2, 1, 1)), Capsule(1.5f, 4, Vec(2, 0, 0), Vec(0, 1, 0))},
           Case{"scale (1, 3, 1)", Capsule(c).scale(Vec(1, 3, 1)), Capsule(1, 12, Vec(1, 0, 0), Vec(0, 1, 0))},
           Case{"/ (2, 1, 1)", Capsule(c) /= Vec(2, 1, 1), Capsule(0.75f, 4, Vec(0.5f, 0, 0), Vec(0, 1, 0))},
           Case{"* 2", c * 2.0f, Capsule(2, 8, Vec(2, 0, 0), Vec(0, 1, 0))},
           Case{"/ 2", c / 2.0f, Capsule(0.5f, 2, Vec(0.5f, 0, 0), Vec(0, 1, 0))},
           Case{"+ -", c + Vec(0, 1, 0) - Vec(1, 0, 0), Capsule(1, 4, Vec(0, 1, 0), Vec(0, 1, 0))},
           // Division undoes the transforms.
           Case{"/ Matrix", c * moved / moved, c},
           Case{"/ Matrix3", c * wide_x / wide_x, c},
       }) {
    SCOPED_TRACE(k.name);
    ExpectCapsuleNear(k.got, k.expected);
  }
  // A scale by a vector never turns the axis.
  Capsule slanted(1, 4, Vec(0, 0, 0), Vec(0.6f, 0.8f, 0));
  // Stretching the axis itself by 5 in x would lean it towards (3, 0.8, 0); the scale changes
  // sizes and position only.
  EXPECT_EQ(slanted.scale(Vec(5, 1, 1)).up, Vec(0.6f, 0.8f, 0));
}

TEST(Capsule, PointsOnTheSurfaceAreInside) {
  struct Case {
    Vec point;
    Bool inside;
  };
  // The limit is inclusive: a distance of exactly r, 0.5 here, counts as inside, on the side as
  // well as at the tips.
  for (const Case &k : {Case{Vec(0.5f, 0.3f, 0), true}, Case{Vec(0, 0, -0.5f), true}, Case{Vec(0.501f, 0, 0), false},
                        Case{Vec(0, 1.5f, 0), true},  // beyond the segment end by r
                        Case{Vec(0, 1.501f, 0), false}, Case{Vec(0, -1.5f, 0), true}, Case{Vec(0, 0, 0), true}}) {
    EXPECT_EQ(Cuts(k.point, UprightCapsule), k.inside) << k.point.x << " " << k.point.y << " " << k.point.z;
  }
}

TEST(Capsule, NearestTowardADirection) {
  // The result is the surface point furthest against the given direction, so up yields the bottom
  // tip.
  EXPECT_EQ(UprightCapsule.nearest(Vec(0, 1, 0)), Vec(0, -1.5f, 0));  // the bottom tip
  EXPECT_EQ(UprightCapsule.nearest(Vec(0, -1, 0)), Vec(0, 1.5f, 0));
  EXPECT_EQ(UprightCapsule.nearest(Vec(1, 0, 0)), Vec(-0.5f, 0, 0));  // across: the segment's middle
  // The direction has an upward part, so the lower segment end (0, -1, 0) is chosen, and then r is
  // subtracted along it: -0.5 * (0.6, 0.8) gives (-0.3, -1.4).
  Vec n = UprightCapsule.nearest(Vec(0.6f, 0.8f, 0));
  EXPECT_LE(MaxDifference(n, Vec(-0.3f, -1.4f, 0)), 1e-6);
}

TEST(Capsule, BoundsAndBall) {
  Box box;
  box.from(UprightCapsule);
  EXPECT_EQ(box.min, Vec(-0.5f, -1.5f, -0.5f));
  EXPECT_EQ(box.max, Vec(0.5f, 1.5f, 0.5f));
  // h < 2r: the segment's ends swap sides and still widen the box.
  box.from(Capsule(1, 1, Vec(0, 0, 0), Vec(0, 1, 0)));
  // Half the inner length is 0.5 - 1 = -0.5, which puts the ends at y 0.5 and -0.5 in swapped
  // order; r 1 around them reaches 1.5, more than the h / 2 of 0.5.
  EXPECT_EQ(box.min, Vec(-1, -1.5f, -1));
  EXPECT_EQ(box.max, Vec(1, 1.5f, 1));
  Ball ball;
  ball.from(Capsule(0.5f, 3, Vec(1, 2, 3), Vec(0, 0, 1)));
  // The ball reaches the tips, so its radius is h / 2 and not the capsule's r.
  EXPECT_EQ(ball.r, 1.5f);
  EXPECT_EQ(ball.pos, Vec(1, 2, 3));
}
