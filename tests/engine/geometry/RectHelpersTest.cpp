/*
 * Checks rectangle building, clipping, turning and fitting, the overlap and distance tests,
 * segment entry and the cell grid against fixed values. Rectangles are closed: touching counts as
 * overlap, and a border point is inside. A result may have min above max, since empty
 * intersections and flipped rectangles stay that way unless sorted. Grid lookups clamp to the
 * grid, so places outside it map to the nearest border cell.
 */
#include <gtest/gtest.h>

#include "geometry/Box.h"
#include "geometry/CellGrid.h"
#include "geometry/Circle.h"
#include "math/Edge.h"
#include "geometry/Quad.h"
#include "geometry/RectCuts.h"
#include "geometry/RectIncludes.h"
#include "geometry/Tri.h"

using namespace XN;

namespace {
const Rect UnitRect(Vec2(0, 0), Vec2(1, 1));

void ExpectCell(const VecI2 &got, Int x, Int y) {
  EXPECT_EQ(got.x, x);
  EXPECT_EQ(got.y, y);
}
void ExpectCorners(const Rect &r, Vec2 min, Vec2 max, const char *name) {
  EXPECT_EQ(r.min, min) << name;
  EXPECT_EQ(r.max, max) << name;
}
}  // namespace

TEST(RectHelpers, BuildClipTurnAndFit) {
  struct Case {
    const char *name;
    Rect got;
    Vec2 min, max;
  };
  Rect r{};
  // Fitting keeps the centre and the flip. For aspect 2 in this 2 by 2 square, mode 0 gives 2 by 1
  // within it and mode 1 gives 4 by 2 covering it. For aspect 0.5, mode 2 keeps the width and
  // gives 2 by 4, mode 3 keeps the height and gives 1 by 2.
  const Rect square(Vec2(-1, -1), Vec2(1, 1)), flipped(Vec2(1, -1), Vec2(-1, 1));
  // 2 wide and 5 high, so 0.4 is its own aspect and fitting to that changes nothing. One turn
  // takes (x, y) to (-y, x): the corners become (-2, 1) and (-7, 3), then min and max are sorted.
  // Turns count modulo 4, so 4 is none and -1 is three.
  const Rect tall(Vec2(1, 2), Vec2(3, 7));
  for (const Case &k : {
           Case{"from RectI", Rect(r).fromRectI(RectI(VecI2(-2, 1), VecI2(3, 4))), Vec2(-2, 1), Vec2(3, 4)},
           Case{"from circle", Rect(r).fromCircle(Circle(2, Vec2(1, -1))), Vec2(-1, -3), Vec2(3, 1)},
           Case{"from tri", Rect(r).fromTri2(Tri2(Vec2(1, 5), Vec2(-2, 0), Vec2(3, 2))), Vec2(-2, 0), Vec2(3, 5)},
           Case{"from quad", Rect(r).fromQuad2(Quad2{{Vec2(0, 0), Vec2(4, 1), Vec2(2, -3), Vec2(-1, 2)}}), Vec2(-1, -3), Vec2(4, 2)},
           Case{"sorted", Rect(r).setSorted(flipped), Vec2(-1, -1), Vec2(1, 1)},
           // An empty intersection is kept as it comes out.
           Case{"empty intersection", Rect(UnitRect).intersect(Rect(Vec2(2, 2), Vec2(3, 3))), Vec2(2, 2), Vec2(1, 1)},
           Case{"intersection with RectI", Rect(Vec2(-1, -1), Vec2(0.5f, 3)).intersect(RectI(VecI2(0, 0), VecI2(1, 1))), Vec2(0, 0), Vec2(0.5f, 1)},
           Case{"turn 0", Rect(tall).rotate90(4), Vec2(1, 2), Vec2(3, 7)},
           Case{"turn 1", Rect(tall).rotate90(1), Vec2(-7, 1), Vec2(-2, 3)},
           Case{"turn 2", Rect(tall).rotate90(2), Vec2(-3, -7), Vec2(-1, -2)},
           Case{"turn 3 (-1)", Rect(tall).rotate90(-1), Vec2(2, -3), Vec2(7, -1)},
           Case{"flip x", Rect(tall).flipX(), Vec2(3, 2), Vec2(1, 7)},
           Case{"flip y", Rect(tall).flipY(), Vec2(1, 7), Vec2(3, 2)},
           Case{"fit inside", FitRect(r, 2, square, 0), Vec2(-1, -0.5f), Vec2(1, 0.5f)},
           Case{"fill", FitRect(r, 2, square, 1), Vec2(-2, -1), Vec2(2, 1)},
           Case{"fit inside, flipped x", FitRect(r, 2, flipped, 0), Vec2(1, -0.5f), Vec2(-1, 0.5f)},
           Case{"keep width", FitRect(r, 0.5f, square, 2), Vec2(-1, -2), Vec2(1, 2)},
           Case{"keep height", FitRect(r, 0.5f, square, 3), Vec2(-0.5f, -1), Vec2(0.5f, 1)},
           Case{"same aspect, mode 0", FitRect(r, 0.4f, tall, 0), Vec2(1, 2), Vec2(3, 7)},
           Case{"same aspect, mode 1", FitRect(r, 0.4f, tall, 1), Vec2(1, 2), Vec2(3, 7)},
       })
    ExpectCorners(k.got, k.min, k.max, k.name);
  RectI ri;
  ri.fromBoxI(BoxI(VecI(1, 2, 3), VecI(4, 5, 6)));
  ExpectCell(ri.min, 1, 2);
  ExpectCell(ri.max, 4, 5);
  ExpectCell(RectI(VecI2(0, 0), VecI2(4, 4)).intersect(RectI(VecI2(2, -1), VecI2(9, 3))).max, 4, 3);
}

TEST(RectHelpers, TestsAndDistances) {
  const Rect right(Vec2(1, 0), Vec2(2, 1)), apart(Vec2(3, 5), Vec2(4, 6));
  EXPECT_TRUE(RectsOverlap(UnitRect, right));  // touching along an edge
  EXPECT_FALSE(RectsOverlap(UnitRect, apart));
  EXPECT_TRUE(RectIsOverlap(RectI(VecI2(0, 0), VecI2(1, 1)), RectI(VecI2(1, 1), VecI2(2, 2))));
  EXPECT_TRUE(RectIncludes(Vec2(1, 1), UnitRect));
  EXPECT_TRUE(RectInside(UnitRect, UnitRect));
  EXPECT_FALSE(RectInside(right, UnitRect));
  EXPECT_TRUE(RectIInside(RectI(VecI2(1, 1), VecI2(2, 2)), RectI(VecI2(0, 0), VecI2(2, 3))));
  // The gaps are 3 on x and 4 on y, and the result stays squared: 9 + 16.
  EXPECT_FLOAT_EQ(Dist2PointRect(Vec2(4, 5), UnitRect), 25);  // beyond a corner
  EXPECT_FLOAT_EQ(Dist2PointRect(Vec2(0.5f, 3), UnitRect), 4);
  EXPECT_FLOAT_EQ(DistPointRect(Vec2(0.5f, 0.5f), UnitRect), 0);
  // Overlapping on x only: the gap along y.
  EXPECT_FLOAT_EQ(DistRectRect(UnitRect, Rect(Vec2(0.5f, 3), Vec2(2, 4))), 2);
  EXPECT_FLOAT_EQ(DistRectRect(UnitRect, apart), std::sqrt(4.f + 16.f));

  struct EdgeCase {
    Vec2 a, b;
    Bool cuts;
  };
  // The second and third edges cross with both ends outside, so looking at the endpoints alone
  // would miss them.
  for (const EdgeCase &k : {EdgeCase{Vec2(0.5f, 0.5f), Vec2(5, 5), true}, EdgeCase{Vec2(-1, 0.5f), Vec2(2, 0.5f), true},
                            EdgeCase{Vec2(-1, 2), Vec2(2, -1.5f), true}, EdgeCase{Vec2(-1, 2), Vec2(2, 2), false},
                            EdgeCase{Vec2(2, -1), Vec2(3, 2), false}})
    EXPECT_EQ(EdgeCutsRect(Edge2{{k.a, k.b}}, UnitRect), k.cuts) << k.a.x << "," << k.a.y;
}

TEST(RectHelpers, SegmentEntersRect) {
  Flt frac = -1;
  Vec2 hit(9, 9);
  // The second argument is the move, not the end point: x = -2 + 4t reaches the left side at t =
  // 0.5.
  EXPECT_TRUE(SegmentEntersRect(Vec2(-2, 0.5f), Vec2(4, 0), UnitRect, &frac, &hit));
  EXPECT_FLOAT_EQ(frac, 0.5f);
  EXPECT_EQ(hit, Vec2(0, 0.5f));
  frac = -1;
  EXPECT_FALSE(SegmentEntersRect(Vec2(-2, 0.5f), Vec2(1, 0), UnitRect, &frac, &hit));
  EXPECT_EQ(frac, -1);  // untouched on a miss
  EXPECT_TRUE(SegmentEntersRect(Vec2(0.5f, 3), Vec2(0, -4), UnitRect, &frac, nullptr));  // through the top
  EXPECT_FLOAT_EQ(frac, 0.5f);
  EXPECT_TRUE(SegmentEntersRect(Vec2(0.25f, 0.25f), Vec2(5, 5), UnitRect, &frac, &hit));
  // A start inside counts as entered at once, at its own position.
  EXPECT_EQ(frac, 0);
  EXPECT_EQ(hit, Vec2(0.25f, 0.25f));
  // The left side's line is crossed below the span, the bottom side within it.
  EXPECT_TRUE(SegmentEntersRect(Vec2(-0.5f, -2), Vec2(2, 4), UnitRect, &frac, &hit));
  // x = 0 comes at t = 0.25, where y is still -1; y = 0 comes at t = 0.5, where x is 0.5.
  EXPECT_FLOAT_EQ(frac, 0.5f);
  EXPECT_EQ(hit, Vec2(0.5f, 0));
}

TEST(RectHelpers, CellGrid) {
  struct Case {
    Rect rect;
    Int count;
    VecI2 cells;
  };
  // The count is a request, not a promise: 32 over 4 by 2 gives exactly 8 by 4, but 1000 over 100
  // by 2 gives 255 by 1. Each axis keeps at least one cell, even for count 0 or an empty
  // rectangle.
  for (const Case &k : {Case{Rect(Vec2(0, 0), Vec2(100, 2)), 1000, VecI2(255, 1)}, Case{Rect(Vec2(0, 0), Vec2(2, 2)), 0, VecI2(1, 1)},
                        Case{Rect(Vec2(0, 0), Vec2(2, 100)), 7, VecI2(1, 7)}, Case{Rect(Vec2(0, 0), Vec2(4, 2)), 32, VecI2(8, 4)},
                        Case{Rect(Vec2(0, 0), Vec2(0, 0)), 5, VecI2(1, 5)}}) {
    CellGrid g;
    g.create(k.rect, k.count);
    ExpectCell(g.cells, k.cells.x, k.cells.y);
  }
  CellGrid g;
  // The 0 is raised to 1, so a cell is 4 / 4 wide and 2 / 1 high.
  g.create(Rect(Vec2(-1, -1), Vec2(3, 1)), VecI2(4, 0));
  ExpectCell(g.cells, 4, 1);
  EXPECT_EQ(g.cell_size, Vec2(1, 2));
  ExpectCell(g.cellOf(Vec2(-5, -3)), 0, 0);  // left of and below the grid
  // 1e30 does not fit an Int, so the clamp has to come before the conversion.
  ExpectCell(g.cellOf(Vec2(1e30f, 7)), 3, 0);
  ExpectCell(g.cellOf(Vec2(1.5f, 0)), 2, 0);
  const RectI cells = g.cellsOf(Rect(Vec2(-0.5f, 0), Vec2(9, 9)));
  ExpectCell(cells.min, 0, 0);
  // max is the last cell touched, not one past it.
  ExpectCell(cells.max, 3, 0);
}
