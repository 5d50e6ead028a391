/*
 * Checks whether points count as inside a triangle, exactly and with a tolerance, and inside a set
 * of planes. One table of points drives the 2-D test in both windings and the 3-D prism test, so
 * all of them must give the same answers. Doubles are checked apart because their tolerance is
 * much tighter.
 */
#include "geometry/TriInside.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace XN;

namespace {
// The same triangle in both windings.
const Tri2 TriCcw(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)), TriCw{{Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)}};
// Moving d * Diagonal along both axes ends exactly d from the corner, but just 0.71 d from each of
// the two edge lines.
const Flt Diagonal = std::sqrt(0.5f);  // along the outward bisector at (0, 0)
}  // namespace

TEST(TriInside, PointIn2DTriangleExactAndWithinEps) {
  struct Case {
    const char *what;
    Vec2 point;
    Bool cuts, cuts_eps;
  };
  const Case cases[] = {
      {"inside", Vec2(0.25f, 0.25f), true, true},
      {"a corner", Vec2(1, 0), true, true},
      {"on an edge", Vec2(0.5f, 0), true, true},
      {"on the slanted edge", Vec2(0.5f, 0.5f), true, true},
      {"1e-6 outside an edge", Vec2(0.5f, -1e-6f), false, true},
      {"3e-5 outside an edge", Vec2(0.5f, -3e-5f), false, true},
      {"1e-4 outside an edge", Vec2(0.5f, -1e-4f), false, false},
      {"3e-5 beyond a corner", Vec2(-3e-5f * Diagonal, -3e-5f * Diagonal), false, true},
      {"5e-5 beyond a corner", Vec2(-5e-5f * Diagonal, -5e-5f * Diagonal), false, false},
      {"far outside", Vec2(2, 2), false, false},
      {"NaN", Vec2(NAN, 0.1f), false, false},
  };
  for (const Case &c : cases) {
    for (const Tri2 &t : {TriCcw, TriCw}) {
      EXPECT_EQ(Cuts(c.point, t), c.cuts) << c.what << (t.clockwise() ? " clockwise" : "");
      EXPECT_EQ(CutsEps(c.point, t), c.cuts_eps) << c.what << (t.clockwise() ? " clockwise" : "");
    }
    // The prism test of the same triangle in 3-D, far above it.
    const Tri t3 = Tri().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));
    // The height of 100 must not matter: the prism reaches without end along the triangle's
    // normal.
    const Vec above(c.point.x, c.point.y, 100);
    EXPECT_EQ(Cuts(above, t3), c.cuts) << c.what;
    EXPECT_EQ(CutsEps(above, t3), c.cuts_eps) << c.what;
    EXPECT_EQ(Cuts(VecD(above), TriD(t3)), c.cuts) << c.what;
  }
}

TEST(TriInside, DoubleTolerance) {
  // In double, 4e-7 outside still passes and 1e-6 fails, whereas the float table accepts 3e-5.
  const TriD2 t(TriCcw);
  EXPECT_TRUE(CutsEps(VecD2(0.5, -4e-7), t));
  EXPECT_FALSE(CutsEps(VecD2(0.5, -1e-6), t));
  EXPECT_FALSE(Cuts(VecD2(0.5, -4e-7), t));
  EXPECT_TRUE(Cuts(VecD2(0.1, 0.1), TriD2(TriCw)));
  const TriD t3 = TriD().set(VecD(0, 0, 0), VecD(1, 0, 0), VecD(0, 1, 0));
  EXPECT_TRUE(CutsEps(VecD(0.5, -4e-7, -3), t3));
  EXPECT_FALSE(CutsEps(VecD(0.5, -1e-6, -3), t3));
}

TEST(TriInside, InsidePlanes) {
  const Vec pos[3] = {Vec(0, 0, 0), Vec(0, 0, 0), Vec(1, 1, 1)};
  // The normals point outwards, so these planes bound x >= 0, y >= 0 and z <= 1. A point on a
  // plane counts as inside; (2, 2, 1.5) fails because it lies 0.5 beyond the third.
  const Vec normal[3] = {Vec(-1, 0, 0), Vec(0, -1, 0), Vec(0, 0, 1)};
  EXPECT_TRUE(InsidePlanes(Vec(1, 1, 1), pos, normal));  // on the third plane
  EXPECT_TRUE(InsidePlanes(Vec(2, 0, -5), pos, normal));
  EXPECT_FALSE(InsidePlanes(Vec(2, -0.1f, 0), pos, normal));
  EXPECT_FALSE(InsidePlanes(Vec(2, 2, 1.5f), pos, normal));
}
