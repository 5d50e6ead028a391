/*
 * Checks tubes, cones and tori: building and scaling them, containment, segment cuts, point
 * sweeps, area, volume and bounding boxes. Most of the tube cases use one upright tube of radius 1
 * reaching from height -1 to 1, which makes the expected values easy to trace. Cases close to a
 * surface or rim, and shapes of zero or negative size, mark where the answers change.
 */
#include "geometry/Tube.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/SweepTesting.h"
#include "engine/math/MatrixTesting.h"
#include "geometry/Box.h"
#include "geometry/Cone.h"
#include "geometry/Torus.h"
#include "geometry/TubeCuts.h"
#include "math/Constants.h"

using namespace XN;

namespace {
const Tube UprightTube(1, 2, Vec(0, 0, 0), Vec(0, 1, 0));  // heights -1 to 1

// Compares field by field, so a tube with its axis reversed counts as different although it fills
// the same space.
void ExpectTubeNear(const Tube &a, const Tube &b) {
  EXPECT_NEAR(a.r, b.r, 1e-5f) << "r";
  EXPECT_NEAR(a.h, b.h, 1e-5f) << "h";
  EXPECT_LE(MaxDifference(a.pos, b.pos), 1e-5) << "pos";
  EXPECT_LE(MaxDifference(a.up, b.up), 1e-5) << "up";
}
}  // namespace

TEST(Tube, ConstructionAndScaleRules) {
  Tube t;
  // The height is the distance between the two ends, the position their middle, and up points from
  // the first end to the second.
  ExpectTubeNear(t.from(0.5f, Vec(0, 0, 2), Vec(0, 0, -2)), Tube(0.5f, 4, Vec(0, 0, 0), Vec(0, 0, -1)));
  const Matrix3 twice(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2));
  ExpectTubeNear(UprightTube * twice, Tube(2, 4, Vec(0, 0, 0), Vec(0, 1, 0)));
  // A tube keeps one radius, so uneven scaling across the axis is averaged: (2 + 1) / 2 = 1.5. The
  // height follows the scale along the axis, here 1.
  ExpectTubeNear(UprightTube * Vec(2, 1, 1), Tube(1.5f, 2, Vec(0, 0, 0), Vec(0, 1, 0)));
  ExpectTubeNear(UprightTube / Vec(2, 1, 1), Tube(0.75f, 2, Vec(0, 0, 0), Vec(0, 1, 0)));  // r times (1/2 + 1) / 2
  // Division scales the position too: (1, 2, 3) becomes (0.5, 1, 1.5) before the subtraction.
  ExpectTubeNear(Tube(1, 2, Vec(1, 2, 3), Vec(0, 1, 0)) / 2.0f - Vec(0.5f, 0, 0), Tube(0.5f, 1, Vec(0, 1, 1.5f), Vec(0, 1, 0)));

  Torus ring = Torus(3, 1, Vec(1, 0, 0), Vec(0, 0, 1)) * twice;
  EXPECT_EQ(ring.R, 6);
  EXPECT_EQ(ring.r, 2);
  EXPECT_EQ(ring.pos, Vec(2, 0, 0));
  EXPECT_EQ(ring.up, Vec(0, 0, 1));
  Cone cone = Cone(1, 2, 3, Vec(0, 0, 0), Vec(0, 1, 0)) * Matrix3(Vec(1, 0, 0), Vec(0, 2, 0), Vec(0, 0, 3));
  // The height takes the scale along the axis, 3 * 2 = 6, unlike the radii, which take 3.
  EXPECT_EQ(cone.h, 6);
  EXPECT_EQ(cone.r_low, 3);  // the radii follow the largest axis
  EXPECT_EQ(cone.r_high, 6);
  EXPECT_EQ(cone.up, Vec(0, 1, 0));
}

TEST(TubeCuts, PointsOnTheSurfaceAreInside) {
  struct Case {
    Vec point;
    Bool inside;
  };
  // The surface belongs to the tube: (0.6, -1, 0.8) is on the bottom rim, since 0.36 + 0.64 = 1. A
  // step of 0.001 outwards is already outside.
  for (const Case &k : {Case{Vec(1, 0.5f, 0), true}, Case{Vec(0, 1, 0), true}, Case{Vec(0.6f, -1, 0.8f), true},
                        Case{Vec(0, 1.001f, 0), false}, Case{Vec(0, -1.001f, 0), false}, Case{Vec(1.001f, 0, 0), false}}) {
    EXPECT_EQ(Cuts(k.point, UprightTube), k.inside) << k.point.x << " " << k.point.y << " " << k.point.z;
  }
}

TEST(TubeCuts, Segments) {
  struct Case {
    const char *name;
    Edge edge;
    Bool cuts;
  };
  // The first segment lies on the axis, so its height alone rules it out. The slanted one is at x
  // = 3.5 - 3.2 * 3/4 = 1.1 when it reaches height 1, and reversing its ends must not change the
  // answer.
  for (const Case &k : {
           Case{"along the axis above it", Edge{{Vec(0, 2, 0), Vec(0, 5, 0)}}, false},
           Case{"piercing both discs", Edge{{Vec(0.5f, -3, 0), Vec(0.5f, 3, 0)}}, true},
           Case{"through the side", Edge{{Vec(-3, 0.5f, 0), Vec(3, 0.5f, 0)}}, true},
           Case{"beside it", Edge{{Vec(-3, 0, 1.1f), Vec(3, 0, 1.1f)}}, false},
           Case{"touching the side", Edge{{Vec(-3, 0, 1), Vec(3, 0, 1)}}, true},
           // Slanted past the top rim: within heights -1..1 it stays 1.1 or more from the axis.
           Case{"past the rim", Edge{{Vec(3.5f, -2, 0), Vec(0.3f, 2, 0)}}, false},
           Case{"the same reversed", Edge{{Vec(0.3f, 2, 0), Vec(3.5f, -2, 0)}}, false},
       }) {
    EXPECT_EQ(Cuts(k.edge, UprightTube), k.cuts) << k.name;
  }
}

TEST(TubeCuts, PointSweeps) {
  struct Case {
    const char *name;
    Vec start, move;
    Bool hit;
    Flt frac;
    Vec normal;
  };
  // frac is the part of the move made before contact: from height 5 to the disc at 1 is 4 of 10,
  // or 0.4. The normal faces out of the tube, against the move.
  for (const Case &k : {
           Case{"down the axis onto the top disc", Vec(0, 5, 0), Vec(0, -10, 0), true, 0.4f, Vec(0, 1, 0)},
           Case{"up onto the bottom disc", Vec(0.5f, -3, 0), Vec(0, 4, 0), true, 0.5f, Vec(0, -1, 0)},
           Case{"across the side", Vec(5, 0.5f, 0), Vec(-10, 0, 0), true, 0.4f, Vec(1, 0, 0)},
           Case{"past the end", Vec(5, 1.5f, 0), Vec(-10, 0, 0), false, 0, Vec()},
           Case{"down beside the disc", Vec(2, 5, 0), Vec(0, -10, 0), false, 0, Vec()},
           Case{"stopping short", Vec(0, 5, 0), Vec(0, -3, 0), false, 0, Vec()},
           Case{"not moving", Vec(0, 5, 0), Vec(0, 0, 0), false, 0, Vec()},
       }) {
    // Names the case in failures reported from inside the shared helper.
    SCOPED_TRACE(k.name);
    XNTest::ExpectSweep([&](Flt *frac, Vec *normal) { return Sweep(k.start, k.move, UprightTube, frac, normal); }, k.hit, k.frac, k.normal,
                        Vec(9, 9, 9));
  }
}

TEST(Cone, PointsMeasuresAndBadInputs) {
  // The position is the centre of the low disc, not the middle as with a tube, so this cone spans
  // heights 0 to 2. Halfway up its radius is 0.5, which separates 0.5 from 0.51 below.
  const Cone pointed(1, 0, 2, Vec(0, 0, 0), Vec(0, 1, 0));
  EXPECT_TRUE(Cuts(Vec(0, 2, 0), pointed));  // the apex
  EXPECT_TRUE(Cuts(Vec(1, 0, 0), pointed));  // the base rim
  EXPECT_TRUE(Cuts(Vec(0.5f, 1, 0), pointed));
  EXPECT_FALSE(Cuts(Vec(0.51f, 1, 0), pointed));
  EXPECT_FALSE(Cuts(Vec(0, 2.001f, 0), pointed));
  EXPECT_FALSE(Cuts(Vec(0, -0.001f, 0), pointed));
  const Cone flat(1, 1, 0, Vec(0, 0, 0), Vec(0, 1, 0));
  // A cone without height contains nothing, not even its own position.
  for (const Vec &p : {Vec(0, 0, 0), Vec(0.5f, 0, 0)}) EXPECT_FALSE(Cuts(p, flat));

  struct Case {
    Cone cone;
    Dbl area, volume;
  };
  // Side lengths by Pythagoras: radius 1 over height 2 gives sqrt(1 + 4), and a radius change of 1
  // over height 1 gives sqrt(1 + 1).
  const Dbl slant = std::sqrt(5.0), frustum_slant = std::sqrt(2.0);
  for (const Case &k : {
           Case{Cone(1, 1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 6 * PID, 2 * PID},
           Case{pointed, PID * (slant + 1), PID * 2 / 3},  // its base counted once
           Case{Cone(0, 1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), PID * (slant + 1), PID * 2 / 3},
           // A frustum of radii 1 and 2, height 1: mantle pi (1 + 2) sqrt(2) plus both discs.
           Case{Cone(2, 1, 1, Vec(0, 0, 0), Vec(0, 1, 0)), PID * (3 * frustum_slant + 5), PID * 7 / 3},
           Case{Cone(0, 0, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 0},
       }) {
    // The fixed 1e-6 leaves some tolerance for the cone whose expected area and volume are 0.
    EXPECT_NEAR(k.cone.area(), k.area, 1e-5 * k.area + 1e-6);
    EXPECT_NEAR(k.cone.volume(), k.volume, 1e-5 * k.volume + 1e-6);
  }
  // Negative and zero sizes give finite results.
  for (const Cone &c : {Cone(-1, 1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), Cone(1, 2, -1, Vec(0, 0, 0), Vec(0, 1, 0)),
                        Cone(1, 2, 0, Vec(0, 0, 0), Vec(0, 1, 0))}) {
    EXPECT_TRUE(std::isfinite(c.area()) && std::isfinite(c.volume()));
    if (c.h <= 0) {
      EXPECT_FALSE(Cuts(Vec(0, 0, 0), c));
    }
  }
}

TEST(Tube, BoundsOfTheRoundShapes) {
  struct Case {
    const char *name;
    Box got, expected;
  };
  auto bounds = [](const auto &shape) {
    Box b;
    return b.from(shape);
  };
  // For the axis (s, s, 0) the half height 1 reaches s along x and the disc's tilt adds another s,
  // giving 2 * s; along z the full radius 1 counts.
  const Flt s = std::sqrt(0.5f);
  for (const Case &k : {
           // The ends set x, the discs y and z.
           Case{"tube along x", bounds(Tube(1, 4, Vec(0, 0, 0), Vec(1, 0, 0))), Box(Vec(-2, -1, -1), Vec(2, 1, 1))},
           Case{"slanted tube", bounds(Tube(1, 2, Vec(0, 0, 0), Vec(s, s, 0))), Box(Vec(-2 * s, -2 * s, -1), Vec(2 * s, 2 * s, 1))},
           Case{"cone widening up", bounds(Cone(1, 2, 3, Vec(0, 1, 0), Vec(0, 1, 0))), Box(Vec(-2, 1, -2), Vec(2, 4, 2))},
           Case{"cone narrowing along x", bounds(Cone(2, 1, 3, Vec(0, 0, 0), Vec(1, 0, 0))), Box(Vec(0, -2, -2), Vec(3, 2, 2))},
           Case{"torus", bounds(Torus(3, 1, Vec(1, 0, 0), Vec(0, 1, 0))), Box(Vec(-3, -1, -4), Vec(5, 1, 4))},
       }) {
    SCOPED_TRACE(k.name);
    EXPECT_LE(MaxDifference(k.got.min, k.expected.min), 1e-5);
    EXPECT_LE(MaxDifference(k.got.max, k.expected.max), 1e-5);
  }
}
