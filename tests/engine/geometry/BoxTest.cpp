#include "geometry/Box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "geometry/BoxCuts.h"
#include "geometry/BoxMath.h"
#include "math/Edge.h"
#include "geometry/Quad.h"
#include "geometry/Tri.h"
#include "math/Constants.h"
#include "math/VecArrays.h"

using namespace XN;

namespace {
const Box UnitBox(Vec(0, 0, 0), Vec(1, 1, 1));

void ExpectBox(const Box &b, const Vec &min, const Vec &max, Flt tol = 0) {
  for (const auto &[got, want] : {std::pair{b.min, min}, std::pair{b.max, max}}) {
    EXPECT_NEAR(got.x, want.x, tol) << "x";
    EXPECT_NEAR(got.y, want.y, tol) << "y";
    EXPECT_NEAR(got.z, want.z, tol) << "z";
  }
}
Bool SameCell(const VecI &a, const VecI &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
void ExpectZeroBox(const Box &b) {
  const Box zero(Vec(0, 0, 0), Vec(0, 0, 0));
  EXPECT_EQ(std::memcmp(&b, &zero, sizeof b), 0);
}
}  // namespace

TEST(Box, FromPointsAndShapes) {
  Box b(Vec(9, 9, 9), Vec(9, 9, 9));
  const Vec points[] = {Vec(1, -2, 3), Vec(-4, 5, 0), Vec(2, 2, 7)};
  EXPECT_TRUE(b.from(points, 3));
  ExpectBox(b, Vec(-4, -2, 0), Vec(2, 5, 7));
  // No points, or a null pointer: false and the zero box.
  for (const auto &[ptr, count] : {std::pair{(const Vec *)points, 0}, std::pair{(const Vec *)points, -1}, std::pair{(const Vec *)nullptr, 3}}) {
    b = Box(Vec(9, 9, 9), Vec(9, 9, 9));
    EXPECT_FALSE(b.from(ptr, count));
    ExpectZeroBox(b);
  }
  ExpectBox(b.from(Vec(3, 0, -1), Vec(1, 2, -5)), Vec(1, 0, -5), Vec(3, 2, -1));
  ExpectBox(b.from(Edge{{Vec(1, 2, 3), Vec(0, 5, 1)}}), Vec(0, 2, 1), Vec(1, 5, 3));
  ExpectBox(b.from(Tri().set(points[0], points[1], points[2])), Vec(-4, -2, 0), Vec(2, 5, 7));
  ExpectBox(b.from(Quad().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, -2))), Vec(0, 0, -2), Vec(1, 1, 0));
  ExpectBox(b.from(BoxI(VecI(-1, 2, 3), VecI(4, 5, 6))), Vec(-1, 2, 3), Vec(4, 5, 6));
  ExpectBox(b.from(BoxD(VecD(0.1, 0, 0), VecD(1, 1, 1))), Vec(0.1f, 0, 0), Vec(1, 1, 1));

  BoxD d;
  const VecD dpoints[] = {VecD(1, 2, 3), VecD(-1, 0, 5)};
  EXPECT_TRUE(d.from(dpoints, 2));
  EXPECT_EQ(d.min, VecD(-1, 0, 3));
  EXPECT_EQ(d.max, VecD(1, 2, 5));
  EXPECT_FALSE(d.from(dpoints, 0));
  EXPECT_EQ(d.max, VecD(0, 0, 0));
  d.from(Box(Vec(0.1f, 0, 0), Vec(1, 1, 1)));
  EXPECT_EQ(d.min.x, Dbl(0.1f));
  d.from(VecD(2, 0, 0), VecD(-2, 1, 1));
  EXPECT_EQ(d.min, VecD(-2, 0, 0));
  d.from(EdgeD{{VecD(0, 0, 0), VecD(1, -1, 1)}});
  EXPECT_EQ(d.min, VecD(0, -1, 0));
  d.from(TriD().set(VecD(0, 0, 0), VecD(1, 0, 0), VecD(0, 3, 0)));
  EXPECT_EQ(d.max, VecD(1, 3, 0));
  d.from(QuadD().set(VecD(0, 0, 0), VecD(1, 0, 0), VecD(1, 1, 0), VecD(0, 1, 4)));
  EXPECT_EQ(d.max, VecD(1, 1, 4));
}

// Many points are bounded four at a time; the bounds must be the one-by-one walk's bit for bit:
// a NaN passed over unless the first point has it, and a zero bound met with both signs the
// first one met.
TEST(Box, ManyPointsBoundAsTheWalkDoes) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  std::vector<std::vector<Vec>> cases;
  std::vector<Vec> grid;
  for (Int i = 0; i < 37; i++) grid.push_back(Vec(Flt(i % 5) - 2, Flt(i % 3), Flt(i) * 0.5f - 9));
  for (Int count : {8, 9, 10, 11, 12, 37}) cases.emplace_back(grid.begin(), grid.begin() + count);
  // Bounds of zero (largest x, smallest y) met first with one sign, later with the other.
  std::vector<Vec> zeros = grid;
  for (Vec &v : zeros) v = Vec(-std::fabs(v.x), std::fabs(v.y), v.z);  // x of -0 at 2, 7, ...; y of +0 at 0, 3, ...
  zeros[2].x = 0.0f, zeros[0].y = -0.0f;
  cases.push_back(zeros);
  zeros[2].x = -0.0f, zeros[12].x = 0.0f, zeros[0].y = 0.0f, zeros[3].y = -0.0f;
  cases.push_back(zeros);
  std::vector<Vec> nans = grid;
  nans[6].y = nan, nans[13].x = nan, nans[36].z = nan;
  cases.push_back(nans);
  nans[0].y = nan;
  cases.push_back(nans);
  for (size_t c = 0; c < cases.size(); c++) {
    const std::vector<Vec> &points = cases[c];
    Vec lo, hi;
    ASSERT_TRUE(MinMax(points.data(), Int(points.size()), lo, hi));
    Box b;
    EXPECT_TRUE(b.from(points.data(), Int(points.size())));
    EXPECT_EQ(std::memcmp(&b.min, &lo, sizeof lo), 0) << c;
    EXPECT_EQ(std::memcmp(&b.max, &hi, sizeof hi), 0) << c;
  }
}

TEST(Box, GrowthAndIntersection) {
  // A point grows an inverted box by the one rule: below min lowers min, else above max raises
  // max.
  Box inverted(Vec(2, 0, 0), Vec(1, 0, 0));
  inverted.include(Vec(0, 0, 0));
  EXPECT_EQ(inverted.min.x, 0);
  EXPECT_EQ(inverted.max.x, 1);
  inverted.includeX(5).includeY(-1).includeZ(3);
  ExpectBox(inverted, Vec(0, -1, 0), Vec(5, 0, 3));
  // Union and intersection compare each bound on its own; disjoint boxes intersect inverted.
  const Box far(Vec(3, 0.5f, -1), Vec(4, 2, 0.5f));
  ExpectBox(UnitBox | far, Vec(0, 0, -1), Vec(4, 2, 1));
  Box cut = UnitBox & far;
  ExpectBox(cut, Vec(3, 0.5f, 0), Vec(1, 1, 0.5f));
  EXPECT_GT(cut.min.x, cut.max.x);
  ExpectBox(UnitBox | Vec(-1, 0.5f, 2), Vec(-1, 0, 0), Vec(1, 1, 2));
  Box grown = UnitBox;
  grown.extend(0.5f);
  ExpectBox(grown, Vec(-0.5f, -0.5f, -0.5f), Vec(1.5f, 1.5f, 1.5f));
  grown = UnitBox;
  grown.extend(Vec(1, 2, 0)).extendZ(3).extendX(-0.5f);
  ExpectBox(grown, Vec(-0.5f, -2, -3), Vec(1.5f, 3, 4));

  // The same rules for integer cells and doubles.
  BoxI cells(VecI(0, 0, 0), VecI(3, 3, 3));
  cells.include(VecI(-2, 5, 1));
  EXPECT_TRUE(SameCell(cells.min, VecI(-2, 0, 0)));
  EXPECT_TRUE(SameCell(cells.max, VecI(3, 5, 3)));
  cells &= BoxI(VecI(1, 1, 1), VecI(9, 9, 9));
  EXPECT_TRUE(SameCell(cells.min, VecI(1, 1, 1)));
  cells.extend(1).extendY(2).includeZ(-4);
  EXPECT_TRUE(SameCell(cells.min, VecI(0, -2, -4)));
  EXPECT_TRUE(SameCell(cells.max, VecI(4, 8, 4)));
  BoxI joined = BoxI(VecI(0, 0, 0), VecI(1, 1, 1)) | BoxI(VecI(5, -1, 0), VecI(6, 0, 0));
  EXPECT_TRUE(SameCell(joined.max, VecI(6, 1, 1)));
  BoxD wide(VecD(0, 0, 0), VecD(1, 1, 1));
  wide.include(VecD(0.5, 2, -1));
  wide.extend(VecD(0.5, 0, 0));
  EXPECT_EQ(wide.min, VecD(-0.5, 0, -1));
  EXPECT_EQ(wide.max, VecD(1.5, 2, 1));
}

TEST(Box, Arithmetic) {
  const Box b(Vec(-1, 2, 4), Vec(3, 6, 8));
  ExpectBox(b + Vec(1, 1, 1), Vec(0, 3, 5), Vec(4, 7, 9));
  ExpectBox(b - Vec(1, 2, 4), Vec(-2, 0, 0), Vec(2, 4, 4));
  ExpectBox(b * 2.0f, Vec(-2, 4, 8), Vec(6, 12, 16));
  ExpectBox(b / 2.0f, Vec(-0.5f, 1, 2), Vec(1.5f, 3, 4));
  ExpectBox(b / Vec(1, 2, 4), Vec(-1, 1, 1), Vec(3, 3, 2));
  // A negative scale leaves min above max; nothing is reordered.
  Box flipped = b * Vec(-1, 1, 1);
  ExpectBox(flipped, Vec(1, 2, 4), Vec(-3, 6, 8));
  EXPECT_GT(flipped.min.x, flipped.max.x);
  ExpectBox(Avg(b, Box(Vec(1, 0, 0), Vec(1, 0, 0))), Vec(0, 1, 2), Vec(2, 3, 4));
  EXPECT_EQ(b.area(), 2 * (4 * 4 + 4 * 4 + 4 * 4));
  EXPECT_EQ(Box(Vec(0, 0, 0), Vec(1, 2, 3)).area(), 22);
}

TEST(Box, CornersAndTransforms) {
  const Box b(Vec(0, 1, 2), Vec(3, 4, 5));
  Vec c[8];
  b.toCorners(c);
  EXPECT_EQ(c[0], b.min);
  EXPECT_EQ(c[1], Vec(3, 1, 2));
  EXPECT_EQ(c[6], Vec(0, 4, 5));
  EXPECT_EQ(c[7], b.max);
  // A quarter turn about z: the bounds of the turned corners.
  Matrix3 turn;
  turn.setRotateZ(PI_2);
  ExpectBox(b * turn, Vec(-4, 0, 2), Vec(-1, 3, 5), 1e-5f);
  Matrix moved(turn);
  moved.pos = Vec(10, 0, 0);
  Box in_place = b;
  in_place *= moved;
  ExpectBox(in_place, Vec(6, 0, 2), Vec(9, 3, 5), 1e-5f);
  // An eighth of a turn grows the box, and turning back does not shrink it again.
  const Box cube(Vec(-1, -1, -1), Vec(1, 1, 1));
  Matrix3 eighth, back;
  eighth.setRotateZ(PI_2 * 0.5f);
  back.setRotateZ(-PI_2 * 0.5f);
  ExpectBox(cube * eighth * back, Vec(-2, -2, -1), Vec(2, 2, 1), 1e-5f);
}

TEST(BoxCuts, PointsAndBoxes) {
  // Points on a face, an edge and a corner are inside.
  struct PointCase {
    Vec p;
    Bool in;
  };
  for (const PointCase &c : {PointCase{Vec(0.5f, 0.5f, 0.5f), true}, PointCase{Vec(1, 0.5f, 0.5f), true}, PointCase{Vec(1, 1, 0.5f), true},
                             PointCase{Vec(0, 1, 1), true}, PointCase{Vec(1.00001f, 0.5f, 0.5f), false}, PointCase{Vec(0.5f, -1e-6f, 0.5f), false}}) {
    EXPECT_EQ(Cuts(c.p, UnitBox), c.in) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
  EXPECT_TRUE(Cuts(VecI(3, 0, 1), BoxI(VecI(0, 0, 0), VecI(3, 3, 3))));
  EXPECT_FALSE(Cuts(VecI(4, 0, 1), BoxI(VecI(0, 0, 0), VecI(3, 3, 3))));

  // Sharing a face overlaps; CutsEps also accepts a gap up to EPS.
  struct PairCase {
    Flt start;
    Bool cuts, cuts_eps;
  };
  for (const PairCase &c : {PairCase{1, true, true}, PairCase{1.00002f, false, true}, PairCase{1.0001f, false, false}, PairCase{0.5f, true, true}}) {
    const Box other(Vec(c.start, 0, 0), Vec(2, 1, 1));
    EXPECT_EQ(Cuts(UnitBox, other), c.cuts) << c.start;
    EXPECT_EQ(Cuts(other, UnitBox), c.cuts) << c.start;
    EXPECT_EQ(CutsEps(UnitBox, other), c.cuts_eps) << c.start;
  }
  // The double boxes with their own tolerance, and integer cells.
  const BoxD unit_d(VecD(0, 0, 0), VecD(1, 1, 1));
  EXPECT_TRUE(CutsEps(unit_d, BoxD(VecD(1 + 4e-7, 0, 0), VecD(2, 1, 1))));
  EXPECT_FALSE(CutsEps(unit_d, BoxD(VecD(1 + 6e-7, 0, 0), VecD(2, 1, 1))));
  EXPECT_FALSE(Cuts(unit_d, BoxD(VecD(1 + 4e-7, 0, 0), VecD(2, 1, 1))));
  EXPECT_TRUE(Cuts(BoxI(VecI(0, 0, 0), VecI(2, 2, 2)), BoxI(VecI(2, 2, 2), VecI(5, 5, 5))));
  EXPECT_FALSE(Cuts(BoxI(VecI(0, 0, 0), VecI(2, 2, 2)), BoxI(VecI(3, 0, 0), VecI(5, 5, 5))));

  // A rectangle looks at x and y only.
  EXPECT_TRUE(Cuts(Rect{Vec2(1, 1), Vec2(2, 2)}, Box(Vec(0, 0, 50), Vec(1, 1, 60))));
  EXPECT_FALSE(Cuts(Rect{Vec2(1.5f, 0), Vec2(2, 2)}, UnitBox));
}

TEST(BoxCuts, Inside) {
  EXPECT_TRUE(Inside(UnitBox, UnitBox));
  EXPECT_TRUE(Inside(Box(Vec(0.2f, 0, 0.5f), Vec(1, 0.5f, 1)), UnitBox));
  EXPECT_FALSE(Inside(Box(Vec(0.2f, 0, 0.5f), Vec(1.1f, 0.5f, 1)), UnitBox));
  EXPECT_FALSE(Inside(Box(Vec(-2, -2, -2), Vec(2, 2, 2)), UnitBox));
  // The fields as they stand: an inverted box whose min and max lie on the right sides is inside.
  EXPECT_TRUE(Inside(Box(Vec(5, 0, 0), Vec(0.5f, 1, 1)), UnitBox));
  EXPECT_TRUE(Inside(BoxI(VecI(1, 1, 1), VecI(2, 2, 2)), BoxI(VecI(0, 0, 0), VecI(2, 2, 2))));
  EXPECT_FALSE(Inside(BoxD(VecD(0, 0, 0), VecD(1, 1, 1.5)), BoxD(VecD(0, 0, 0), VecD(1, 1, 1))));
}
