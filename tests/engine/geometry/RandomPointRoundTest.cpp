#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/Circle.h"
#include "geometry/CircleCuts.h"
#include "geometry/Cone.h"
#include "geometry/Pyramid.h"
#include "geometry/Torus.h"
#include "geometry/Tube.h"
#include "geometry/TubeCuts.h"
#include "math/Random.h"
#include "math/VecGeometry.h"

using namespace XN;

namespace {
// The point relative to an axis through pos along the unit up: the place along it and the
// distance from it.
struct AxisPlace {
  Flt along, away;
};
AxisPlace PlaceOnAxis(const Vec &p, const Vec &pos, const Vec &up) {
  Vec d = p - pos;
  Flt along = Dot(d, up);
  return {along, Dist(d, up * along)};
}

// The share of n cone points (inside or on the side) below half its height.
Flt ShareBelowHalf(Random &random, const Cone &cone, Int n) {
  Int below = 0;
  for (Int i = 0; i < n; i++) below += PlaceOnAxis(random.point(cone, true), cone.pos, cone.up).along < cone.h * 0.5f;
  return Flt(below) / n;
}
}  // namespace

TEST(RandomPointRound, EveryPointInsideOrOnItsShape) {
  Random random(0xA11CE, 0xB0B);
  const Vec up = Vec(1, 2, 2) / 3;
  const Circle circle(1.5f, Vec2(2, -1));
  const Tube tube(0.5f, 3, Vec(1, 1, 1), up), grown_tube(0.5f * 1.0001f, 3 * 1.0001f, Vec(1, 1, 1), up);
  const Torus torus(2, 0.5f, Vec(-1, 0, 2), up);
  const Cone cones[] = {Cone(1, 0, 2, Vec(0, 1, 0), up), Cone(0.5f, 1.5f, 1, Vec(0, 1, 0), up), Cone(1, 1, 2, Vec(0, 1, 0), up)};
  const Pyramid pyramid(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(1, 2, 3)), 0.5f, 2);
  for (Int i = 0; i < 2000; i++) {
    for (Bool inside : {true, false}) {
      Vec2 c = random.point(circle, inside);
      Flt from_centre = Dist(c, circle.pos);
      ASSERT_LE(from_centre, circle.r * 1.0001f);
      if (!inside) {
        ASSERT_NEAR(from_centre, circle.r, 1e-5f);
      }

      // The tube's surface is its side: never a point of an end disc, but anywhere along it.
      Vec p = random.point(tube, inside);
      ASSERT_TRUE(Cuts(p, grown_tube));
      AxisPlace t = PlaceOnAxis(p, tube.pos, tube.up);
      if (!inside) {
        ASSERT_NEAR(t.away, tube.r, 1e-5f);
      }

      p = random.point(torus, inside);
      AxisPlace o = PlaceOnAxis(p, torus.pos, torus.up);
      Flt from_ring = std::hypot(o.away - torus.R, o.along);
      ASSERT_LE(from_ring, torus.r * 1.0001f);
      if (!inside) {
        ASSERT_NEAR(from_ring, torus.r, 1e-4f);
      }

      for (const Cone &cone : cones) {
        AxisPlace k = PlaceOnAxis(random.point(cone, inside), cone.pos, cone.up);
        ASSERT_GE(k.along, -1e-5f);
        ASSERT_LE(k.along, cone.h + 1e-5f);
        Flt radius = cone.r_low + (cone.r_high - cone.r_low) * (k.along / cone.h);
        ASSERT_LE(k.away, radius + 1e-4f);
        if (!inside) {  // on a disc or on the side
          ASSERT_TRUE(std::fabs(k.along) < 1e-5f || std::fabs(k.along - cone.h) < 1e-5f || std::fabs(k.away - radius) < 1e-4f);
        }
      }

      p = random.point(pyramid, inside);
      Vec d = p - pyramid.pos;  // the pyramid looks along +z from its apex, base half side 1 at z = 2
      ASSERT_GE(d.z, -1e-5f);
      ASSERT_LE(d.z, 2 + 1e-5f);
      ASSERT_LE(std::fabs(d.x), 0.5f * d.z + 1e-5f);
      ASSERT_LE(std::fabs(d.y), 0.5f * d.z + 1e-5f);
      if (!inside) {
        ASSERT_TRUE(std::fabs(d.z - 2) < 1e-5f || std::fabs(std::fabs(d.x) - 0.5f * d.z) < 1e-5f ||
                    std::fabs(std::fabs(d.y) - 0.5f * d.z) < 1e-5f);
      }
    }
  }
}

TEST(RandomPointRound, DistributionsFollowVolumeAndArea) {
  Random random(7, 9);
  const Int n = 40000;
  // Inside a cone the height fraction is uniform over the volume: a pointed cone holds 7/8 of
  // its volume below half its height (its tip up), 1/8 with the tip down; a cylinder half; a
  // frustum of radii 1 and 2 holds 19/56 below with its narrow end low, 37/56 the other way.
  const Vec up(0, 1, 0);
  const struct {
    Cone cone;
    Flt below;
  } cases[] = {
      {Cone(1, 0, 1, Vec(0, 0, 0), up), 7.0f / 8},
      {Cone(0, 1, 1, Vec(0, 0, 0), up), 1.0f / 8},
      {Cone(1, 1, 1, Vec(0, 0, 0), up), 0.5f},
      {Cone(1, 2, 1, Vec(0, 0, 0), up), 19.0f / 56},
      {Cone(2, 1, 1, Vec(0, 0, 0), up), 37.0f / 56},
  };
  for (const auto &c : cases) EXPECT_NEAR(ShareBelowHalf(random, c.cone, n), c.below, 0.01f) << c.cone.r_low << " " << c.cone.r_high;

  // A cone of height 0 keeps every point at its base.
  const Cone flat(1, 1, 0, Vec(0, 0, 0), up);
  for (Int i = 0; i < 100; i++) EXPECT_EQ(random.point(flat, true).y, 0);

  // A pyramid's surface points lie on its base by the base's share of the area.
  const Pyramid pyramid(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 0)), 0.5f, 1);  // base 1 x 1 at z = 1
  Int on_base = 0;
  for (Int i = 0; i < n; i++) on_base += random.point(pyramid, false).z == 1;
  EXPECT_NEAR(Flt(on_base) / n, 1 / pyramid.area(), 0.01f);

  // The tube's axial place is uniform over its length, for its surface as for its inside.
  const Tube tube(1, 4, Vec(0, 0, 0), up);
  for (Bool inside : {true, false}) {
    Int quarters[4] = {};
    for (Int i = 0; i < n; i++) quarters[std::min(3, Int((random.point(tube, inside).y + 2)))]++;
    for (Int q : quarters) EXPECT_NEAR(Flt(q) / n, 0.25f, 0.01f) << inside;
  }

  // Inside a circle the distance is uniform over the area: a quarter within half the radius.
  const Circle circle(2, Vec2(1, 1));
  Int within_half = 0;
  for (Int i = 0; i < n; i++) within_half += Dist(random.point(circle, true), circle.pos) < 1;
  EXPECT_NEAR(Flt(within_half) / n, 0.25f, 0.01f);
}
