/*
 * Checks the triangle types in 2-D and 3-D, float and double: stored normals, validity, area,
 * winding, splitting and arithmetic, along with blend weights for triangles and tetrahedra.
 * Expected values are small hand-worked numbers, compared exactly where the arithmetic allows it
 * and within a tolerance where roots or angles come in. Much of it concerns when the normal is
 * computed from the corners and when it is merely carried along.
 */
#include "geometry/Tri.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/TriBlend.h"
#include "geometry/TriOps.h"
#include "math/Constants.h"

using namespace XN;

namespace {
// The triangle (0, 0, 0), (1, 0, 0), (0.5, h, 0): p2 lies h from the line through p0 and p1.
Tri Thin(Flt h) { return Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0.5f, h, 0)); }
}  // namespace

TEST(Tri, SetStoresTheNormalOfTheCornerOrder) {
  Tri t = Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));
  EXPECT_EQ(t.n, Vec(0, 0, 1));
  EXPECT_EQ(GetNormalU(Vec(0, 0, 0), Vec(2, 0, 0), Vec(0, 2, 0)), Vec(0, 0, 4));  // twice the area long
  // A normal passed in is stored as it is, neither normalized nor checked against the corners.
  const Vec given(1, 2, 3);
  EXPECT_EQ(Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), &given).n, given);
  // Collinear corners give a zero normal.
  EXPECT_EQ(Tri().set(Vec(0, 0, 0), Vec(1, 1, 1), Vec(2, 2, 2)).n, Vec(0, 0, 0));
  EXPECT_EQ(TriD().set(VecD(0, 0, 0), VecD(0, 1, 0), VecD(0, 0, 1)).n, VecD(1, 0, 0));
}

TEST(Tri, ValidNeedsEveryCornerApartFromTheOthersLine) {
  struct Case {
    const char *what;
    Tri tri;
    Bool valid;
  };
  const Case cases[] = {
      {"a corner 2e-5 from the opposite side", Thin(2e-5f), false},
      {"a corner 1e-4 from it", Thin(1e-4f), true},
      {"collinear", Tri().set(Vec(0, 0, 0), Vec(1, 1, 1), Vec(3, 3, 3)), false},
      {"two corners equal", Tri().set(Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 1, 0)), false},
      {"a NaN corner", Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(NAN, 1, 0)), false},
      {"the unit right triangle", Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)), true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.tri.valid(), c.valid) << c.what;
    const Tri2 flat(Vec2(c.tri.p[0].x, c.tri.p[0].y), Vec2(c.tri.p[1].x, c.tri.p[1].y), Vec2(c.tri.p[2].x, c.tri.p[2].y));
    // Dropping z keeps the shape just for triangles lying in z = 0, so the collinear case with
    // corners (1, 1, 1) and (3, 3, 3) is left out of the 2-D check.
    if (c.tri.p[2].z == 0 && c.tri.p[1].z == 0) {
      EXPECT_EQ(flat.valid(), c.valid) << c.what;
    }
  }
}

TEST(Tri, AreaAndWinding) {
  const Tri2 ccw(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)), cw{{Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)}};
  EXPECT_FALSE(ccw.clockwise());
  EXPECT_TRUE(cw.clockwise());
  // The area is positive in either winding; the direction is told by clockwise() alone.
  EXPECT_EQ(ccw.area(), 0.5f);
  EXPECT_EQ(cw.area(), 0.5f);
  EXPECT_EQ(Tri().set(Vec(0, 0, 5), Vec(1, 0, 5), Vec(0, 0, 6)).area(), 0.5f);
  EXPECT_EQ(TriD2(cw).area(), 0.5);
  EXPECT_TRUE(TriD2(cw).clockwise());
  EXPECT_EQ(TriD(Tri().set(Vec(0, 0, 0), Vec(3, 0, 0), Vec(0, 4, 0))).area(), 6);
}

TEST(Tri, CoplanarWithinEps) {
  const Tri base = Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));
  // The corners of this triangle are measured against the plane of base, and may lie far outside
  // its outline. The other way round would fail: this triangle's own plane, extended to (0, 0), is
  // about 4e-4 off base's corner.
  EXPECT_TRUE(Tri().set(Vec(5, 5, 3e-5f), Vec(6, 5, -3e-5f), Vec(5, 7, 0)).coplanar(base));
  EXPECT_FALSE(Tri().set(Vec(5, 5, 4e-5f), Vec(6, 5, 0), Vec(5, 7, 0)).coplanar(base));
  const TriD based(base);
  EXPECT_TRUE(TriD().set(VecD(5, 5, 4e-7), VecD(6, 5, 0), VecD(5, 7, 0)).coplanar(based));
  EXPECT_FALSE(TriD().set(VecD(5, 5, 1e-6), VecD(6, 5, 0), VecD(5, 7, 0)).coplanar(based));
}

TEST(Tri, SplitFan) {
  const Tri t = Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));
  Tri parts[3];
  // Corners of 7 occur nowhere in t, so a write made for a count of 0 would show.
  const Tri unset = Tri().set(Vec(7, 7, 7), Vec(7, 7, 7), Vec(7, 7, 7), &t.p[0]);
  parts[0] = unset;
  t.splitFan(parts, 0);  // nothing written
  EXPECT_EQ(parts[0].p[0], unset.p[0]);
  t.splitFan(parts, 1);  // a copy with the normal
  for (Int i = 0; i < 3; i++) EXPECT_EQ(parts[0].p[i], t.p[i]);
  EXPECT_EQ(parts[0].n, t.n);

  // Equal sides: the middle corner lies on the unit circle, not on the chord.
  t.splitFan(parts, 2);
  // The right angle at p0 is halved to 45 degrees, so the shared corner is (cos 45, sin 45) at
  // distance 1; the middle of the chord would be (0.5, 0.5).
  const Flt half = std::sqrt(0.5f);
  EXPECT_EQ(parts[0].p[0], t.p[0]);
  EXPECT_EQ(parts[0].p[1], t.p[1]);
  EXPECT_NEAR(parts[0].p[2].x, half, 1e-6);
  EXPECT_NEAR(parts[0].p[2].y, half, 1e-6);
  // Compared exactly: neighbouring parts must share the same corner, or a gap could open between
  // them.
  EXPECT_EQ(parts[1].p[1], parts[0].p[2]);
  EXPECT_EQ(parts[1].p[2], t.p[2]);
  EXPECT_EQ(parts[1].n, t.n);

  // Unequal sides: the distance from p0 runs from |p0p1| to |p0p2|.
  Tri2 flat[3];
  // The sides from p0 are 2 and 4 long, so three parts add 2/3 of length per step, and the last
  // corner must be exactly p2.
  Tri2(Vec2(0, 0), Vec2(2, 0), Vec2(0, 4)).splitFan(flat, 3);
  EXPECT_NEAR(flat[0].p[2].length(), 2 + 2.0f / 3, 1e-5);
  EXPECT_NEAR(flat[1].p[2].length(), 2 + 4.0f / 3, 1e-5);
  EXPECT_EQ(flat[2].p[2], Vec2(0, 4));
}

TEST(Tri, ArrowTetrahedraAndSides) {
  Tri2 arrow;
  // The tip lies at angle 0 on the unit circle. The two tails are PI_2 apart, 45 degrees to either
  // side of the direction opposite the tip.
  arrow.setArrow(0, PI_2);
  EXPECT_EQ(arrow.p[0], Vec2(1, 0));
  EXPECT_NEAR(arrow.p[1].x, -std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(arrow.p[1].y, -std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(arrow.p[2].y, std::sqrt(0.5f), 1e-6);

  const Vec t0(1, 0, 0), t1(0, 1, 0), t2(0, 0, 1), t3(0, 0, 0);
  EXPECT_FLOAT_EQ(TetraVolume(t0, t1, t2, t3), 1.0f / 6);
  // With t3 at the origin and the others on the axes, the first three weights are the point's
  // coordinates, and the fourth is the rest: 1 - 0.6 = 0.4.
  Vec4 w = TetraBlend(Vec(0.1f, 0.2f, 0.3f), t0, t1, t2, t3);
  EXPECT_FLOAT_EQ(w.x, 0.1f);
  EXPECT_FLOAT_EQ(w.y, 0.2f);
  EXPECT_FLOAT_EQ(w.z, 0.3f);
  EXPECT_FLOAT_EQ(w.w, 0.4f);
  w = TetraBlend(t3, t0, t1, t2, t3);
  EXPECT_EQ(w, Vec4(0, 0, 0, 1));
  // A flat tetrahedron leaves the raw determinants.
  w = TetraBlend(Vec(1, 1, 1), Vec(1, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(0, 0, 0));
  // The volume is 0, so the first three determinants, -1, -1 and 1, stay undivided; the fourth is
  // still 1 minus their sum, 2.
  EXPECT_EQ(w, Vec4(-1, -1, 1, 2));

  // A side of length 0 would make the divisor 2ab of the cosine rule 0; the angle is then 0.
  EXPECT_EQ(AngleFromSides(0, 1, 1), 0);
  EXPECT_EQ(AngleFromSides(1, 1, 2), PI);  // a ratio of -1
  // By the cosine rule, (9 + 16 - 25) / 24 = 0, a right angle between the sides 3 and 4.
  EXPECT_FLOAT_EQ(AngleFromSides(3, 4, 5), PI_2);
  EXPECT_EQ(AngleFromSides(1, 1, 0), 0);
}

TEST(Tri, ArithmeticKeepsTheNormal) {
  const Tri t = Tri().set(Vec(1, 0, 0), Vec(0, 2, 0), Vec(0, 0, 4));
  // A negative factor turns both edge vectors round, which leaves the direction of their cross
  // product alone, so the kept normal still fits the corners.
  Tri s = t * -2.0f;
  EXPECT_EQ(s.p[2], Vec(0, 0, -8));
  EXPECT_EQ(s.n, t.n);
  s = t / 4.0f + Vec(1, 1, 1);
  EXPECT_EQ(s.p[1], Vec(1, 1.5f, 1));
  s -= Vec(1, 1, 1);
  s *= 4;
  EXPECT_EQ(s.p[0], t.p[0]);
  Tri2 flat = Tri2(Vec2(1, 1), Vec2(2, 2), Vec2(3, 3)) - Vec2(1, 1);
  flat /= 2;
  EXPECT_EQ(flat.p[2], Vec2(1, 1));
  TriD d(t);
  d += VecD(0, 0, 1);
  EXPECT_EQ(d.p[2], VecD(0, 0, 5));
}

TEST(Tri, WideningRecomputesTheNormal) {
  Tri wrong = Tri().set(Vec(0, 0, 0), Vec(0, 0, 1), Vec(0, 1, 0));
  // The normal is spoiled on purpose: a widening that copied it would give zero instead of (-1, 0,
  // 0) from the corners.
  wrong.n = Vec(0, 0, 0);
  const TriD d(wrong);
  EXPECT_EQ(d.n, VecD(-1, 0, 0));
  EXPECT_EQ(d.p[1], VecD(0, 0, 1));
  EXPECT_EQ(Tri(d).n, Vec(-1, 0, 0));  // narrowing converts it
}

TEST(TriBlend, WeightsOfTheCorners) {
  const Tri2 t(Vec2(0, 0), Vec2(2, 0), Vec2(0, 2));
  // p1 and p2 get 0.5 / 2 = 0.25 each, and p0 the remaining 0.5.
  EXPECT_EQ(TriBlend(Vec2(0.5f, 0.5f), t), Vec(0.5f, 0.25f, 0.25f));
  EXPECT_EQ(TriBlend(Vec2(2, 0), t), Vec(0, 1, 0));
  // At p2 both numerators are 0: p2 takes all the weight.
  EXPECT_EQ(TriBlend(Vec2(0, 2), t), Vec(0, 0, 1));
  EXPECT_EQ(TriBlend(VecD2(0, 2), TriD2(t)), VecD(0, 0, 1));
  // A degenerate triangle has no solution either.
  EXPECT_EQ(TriBlend(Vec2(5, 5), Tri2(Vec2(0, 0), Vec2(1, 1), Vec2(2, 2))), Vec(0, 0, 1));
}

TEST(TriBlend, ThreeDimensionalWorksInTheTwoLargestAxes) {
  // In the x/z plane: y is dropped; a point above is projected onto the plane first.
  const Tri xz = Tri().set(Vec(0, 0, 0), Vec(2, 0, 0), Vec(0, 0, 2));
  EXPECT_EQ(TriBlend(Vec(0.5f, 3, 0.5f), xz, false), Vec(0.5f, 0.25f, 0.25f));
  // The last argument says that the point already lies in the plane, so no projection is needed.
  EXPECT_EQ(TriBlend(Vec(0.5f, 0, 0.5f), xz, true), Vec(0.5f, 0.25f, 0.25f));
  // In the y/z plane: x is dropped.
  const TriD yz = TriD().set(VecD(5, 0, 0), VecD(5, 4, 0), VecD(5, 0, 4));
  EXPECT_EQ(TriBlend(VecD(5, 1, 2), yz, true), VecD(0.25, 0.25, 0.5));
  // A slanted triangle: the weights rebuild the point.
  const Tri slant = Tri().set(Vec(0, 0, 0), Vec(4, 1, 0), Vec(0, 2, 3));
  Vec w = TriBlend(Vec(1, 1, 1), slant, false), q = slant.p[0] * w.x + slant.p[1] * w.y + slant.p[2] * w.z;
  EXPECT_NEAR(w.x + w.y + w.z, 1, 1e-6);
  EXPECT_NEAR(Dot(q - Vec(1, 1, 1), slant.n), Dot(-Vec(1, 1, 1), slant.n), 1e-5);  // the projection
}
