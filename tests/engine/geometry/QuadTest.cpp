/*
 * Pins how 2-D and 3-D quads judge validity, winding, convexity, area and coplanarity, and how the
 * point, distance and sweep tests treat the quad's border. The queries run against one unit
 * square, in both windings for the 2-D point test. The split flag chooses between the quad as a
 * whole and its two triangles; the tests show where both must agree and where the tolerance
 * differs. Outputs are often preset to -7 so that an unwritten one shows.
 */
#include "geometry/Quad.h"

#include <gtest/gtest.h>

#include "geometry/QuadTests.h"

using namespace XN;

namespace {
const Quad Square = Quad().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0));
const Quad2 SquareCcw{{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}}, SquareCw{{Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}};
}  // namespace

TEST(Quad, NormalValidityAndWinding) {
  EXPECT_EQ(Square.n, Vec(0, 0, 1));
  EXPECT_TRUE(Square.valid());
  EXPECT_TRUE(SquareCcw.valid());
  // p2 on p1: p1 then lies on the line through its neighbours.
  EXPECT_FALSE(Quad().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)).valid());
  // p1 lies on the line from p0 to p2, so its corner is straight. convex() accepts such a corner,
  // valid() does not.
  EXPECT_FALSE(Quad2({{Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(0, 1)}}).valid());
  EXPECT_FALSE(Quad2({{Vec2(0, 0), Vec2(1, 0), Vec2(NAN, 1), Vec2(0, 1)}}).valid());
  EXPECT_FALSE(SquareCcw.clockwise());
  EXPECT_TRUE(SquareCw.clockwise());
  EXPECT_TRUE(QuadD2({{VecD2(0, 0), VecD2(0, 1), VecD2(1, 1), VecD2(1, 0)}}).clockwise());
}

TEST(Quad, Convexity) {
  EXPECT_TRUE(SquareCcw.convex());
  EXPECT_TRUE(SquareCw.convex());
  // The cross products of the turns at p0 to p3 are 1.5, 4, 1.5 and -1; the one of opposite sign
  // makes the quad concave.
  const Quad2 arrow{{Vec2(0, 0), Vec2(2, 1), Vec2(0, 2), Vec2(0.5f, 1)}};  // reflex at p3
  EXPECT_FALSE(arrow.convex());
  EXPECT_TRUE(Quad2({{Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(1, 1)}}).convex());  // a straight corner agrees
  EXPECT_TRUE(Square.convex());
  EXPECT_FALSE(Quad().set(Vec(0, 0, 0), Vec(2, 1, 0), Vec(0, 2, 0), Vec(0.5f, 1, 0)).convex());
}

TEST(Quad, AreasOfABowTie) {
  EXPECT_EQ(SquareCcw.area(), 1);
  EXPECT_EQ(Square.area(), 1);
  // Self-crossing: triangles of areas 3 and 2 wound opposite ways.
  const Vec2 bow[4] = {Vec2(0, 0), Vec2(2, 2), Vec2(2, 0), Vec2(0, 3)};
  EXPECT_EQ(Quad2({{bow[0], bow[1], bow[2], bow[3]}}).area(), 1);  // the difference in 2-D
  EXPECT_EQ(Quad().set(Vec(0, 0, 0), Vec(2, 2, 0), Vec(2, 0, 0), Vec(0, 3, 0)).area(), 5);  // the sum in 3-D
  EXPECT_EQ(QuadD2({{VecD2(bow[0]), VecD2(bow[1]), VecD2(bow[2]), VecD2(bow[3])}}).area(), 1);
  EXPECT_EQ(QuadD(Square).area(), 1);
}

TEST(Quad, CoplanarAndPrecision) {
  EXPECT_TRUE(Quad().set(Vec(5, 5, 3e-5f), Vec(6, 5, 0), Vec(6, 6, 0), Vec(5, 6, -3e-5f)).coplanar(Square));
  // The tolerance falls between the two offsets from Square's plane: 3e-5 to either side passes,
  // 4e-5 at one corner fails. Lying 5 units away within the plane does not matter.
  EXPECT_FALSE(Quad().set(Vec(5, 5, 4e-5f), Vec(6, 5, 0), Vec(6, 6, 0), Vec(5, 6, 0)).coplanar(Square));
  Quad wrong = Square;
  wrong.n = Vec(1, 0, 0);
  const QuadD wide(wrong);
  EXPECT_EQ(wide.n, VecD(0, 0, 1));  // computed again
  const VecD tilted(0, 0.6, 0.8);
  QuadD given;
  // A normal passed to set is kept as given, even though these corners would yield (0, 0, 1), and
  // narrowing must carry it over. Widening, above, works the normal out afresh from the corners
  // instead.
  given.set(VecD(0, 0, 0), VecD(1, 0, 0), VecD(1, 1, 0), VecD(0, 1, 0), &tilted);
  const Quad narrow(given);  // all fifteen values converted
  EXPECT_EQ(narrow.n, Vec(0, 0.6f, 0.8f));
  EXPECT_EQ(narrow.p[2], Vec(1, 1, 0));
}

TEST(QuadTests, PointInsideBothWindings) {
  struct Case {
    const char *what;
    Vec2 point;
    Bool cuts, cuts_eps;
  };
  const Case cases[] = {
      {"inside", Vec2(0.5f, 0.5f), true, true},
      {"on an edge", Vec2(1, 0.5f), true, true},
      {"a corner", Vec2(0, 1), true, true},
      {"3e-5 outside", Vec2(1 + 3e-5f, 0.5f), false, true},
      {"1e-4 outside", Vec2(1 + 1e-4f, 0.5f), false, false},
      {"beyond a corner", Vec2(1 + 3e-5f, 1 + 3e-5f), false, false},  // 4.2e-5 along the bisector
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Cuts(c.point, SquareCcw), c.cuts) << c.what;
    EXPECT_EQ(Cuts(c.point, SquareCw), c.cuts) << c.what;
    EXPECT_EQ(CutsEps(c.point, SquareCcw), c.cuts_eps) << c.what;
    EXPECT_EQ(CutsEps(c.point, SquareCw), c.cuts_eps) << c.what;
    const Vec above(c.point.x, c.point.y, 7);
    EXPECT_EQ(Cuts(above, Square, false), c.cuts) << c.what;
    EXPECT_EQ(CutsEps(above, Square, false), c.cuts_eps) << c.what;
    EXPECT_EQ(Cuts(above, Square, true), c.cuts) << c.what;
    EXPECT_EQ(CutsEps(above, Square, true), c.cuts) << c.what;  // split: the exact triangle tests
  }
}

TEST(QuadTests, DistancesWithAndWithoutSplit) {
  Int code = -7;
  EXPECT_EQ(Dist(Vec(0.5f, 0.5f, 2), Square, &code, true), 2);
  // Code 9 is the interior. The centre lies on both diagonals, so a split measure that reported
  // its inner edge would show here.
  EXPECT_EQ(code, 9);
  EXPECT_EQ(Dist(Vec2(0.5f, 0.5f), SquareCw, &code), 0);
  EXPECT_EQ(code, 9);
  // Around and above the square the split measure agrees with the four edges and never reports
  // the diagonal.
  for (Flt x = -1.3f; x < 2.5f; x += 0.4f)
    for (Flt y = -1.1f; y < 2.5f; y += 0.4f) {
      const Vec point(x, y, 0.5f);
      Int whole = -7, split = -7;
      Flt a = Dist(point, Square, &whole, false), b = Dist(point, Square, &split, true);
      EXPECT_NEAR(a, b, 1e-6) << x << "," << y;
      EXPECT_EQ(whole, split) << x << "," << y;
      Int flat = -7;
      // Taking the squared height 0.25 from a * a leaves the squared flat distance. Over the
      // square, rounding could push that below 0, where sqrt gives NaN, hence the max.
      EXPECT_NEAR(Dist(Vec2(x, y), SquareCcw, &flat), std::sqrt(std::max(a * a - 0.25f, 0.0f)), 1e-5) << x << "," << y;
      EXPECT_EQ(flat, whole) << x << "," << y;
    }
  // Each side and corner by its code.
  const std::pair<Vec2, Int> features[] = {{Vec2(0.5f, -1), 5}, {Vec2(2, 0.5f), 6}, {Vec2(0.5f, 2), 7}, {Vec2(-1, 0.5f), 8},
                                           {Vec2(-1, -1), 1},   {Vec2(2, -1), 2},    {Vec2(2, 2), 3},    {Vec2(-1, 2), 4}};
  // Codes 1 to 4 are the corners p0 to p3, and 5 to 8 the sides that start at them. Side points
  // lie 1 away on one axis, corner points 1 away on both, which gives sqrt(2).
  for (const auto &[point, expected] : features) {
    EXPECT_EQ(Dist(point, SquareCcw, &code), point.x == 0.5f || point.y == 0.5f ? 1 : std::sqrt(2.0f));
    EXPECT_EQ(code, expected);
  }
}

TEST(QuadTests, PointSweeps) {
  for (Bool split : {false, true}) {
    Flt frac = -7;
    Vec hit(-7, -7, -7);
    EXPECT_TRUE(Sweep(Vec(0.75f, 0.75f, 1), Vec(0, 0, -4), Square, &frac, &hit, split, false)) << split;
    EXPECT_EQ(frac, 0.25f);
    EXPECT_EQ(hit, Vec(0.75f, 0.75f, 0));
    frac = -7;
    hit = Vec(-7, -7, -7);
    EXPECT_FALSE(Sweep(Vec(3, 3, 1), Vec(0, 0, -4), Square, &frac, &hit, split, false)) << split;
    EXPECT_EQ(frac, 0.25f);  // the plane was hit, outside the quad
    // A miss leaves hit unwritten although frac was set, so only the return value tells whether
    // frac belongs to a hit.
    EXPECT_EQ(hit, Vec(-7, -7, -7));
    // This sweep comes from behind the normal; the last argument decides whether that side counts.
    EXPECT_TRUE(Sweep(Vec(0.5f, 0.5f, -1), Vec(0, 0, 2), Square, nullptr, nullptr, split, true)) << split;
    EXPECT_FALSE(Sweep(Vec(0.5f, 0.5f, -1), Vec(0, 0, 2), Square, nullptr, nullptr, split, false)) << split;
  }
  // Just outside an edge: only the tolerant split sweep hits; without split it uses the exact
  // triangle tests.
  EXPECT_TRUE(SweepEps(Vec(1 + 2e-5f, 0.5f, 1), Vec(0, 0, -2), Square, nullptr, nullptr, true, false));
  // split works the other way round than in the 3-D CutsEps, where the tolerance applies only
  // without it.
  EXPECT_FALSE(SweepEps(Vec(1 + 2e-5f, 0.5f, 1), Vec(0, 0, -2), Square, nullptr, nullptr, false, false));
  EXPECT_FALSE(Sweep(Vec(1 + 2e-5f, 0.5f, 1), Vec(0, 0, -2), Square, nullptr, nullptr, true, false));
}
