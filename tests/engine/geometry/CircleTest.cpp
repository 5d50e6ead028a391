/*
 * Checks overlap, distance and crossing points for circles, and the shapes that drawing them
 * produces. Overlap tests include mere touching, and distances are 0 for anything that overlaps.
 * The crossing functions return a count and write only as many points as they count, which the
 * tests see by filling the outputs with 9 first. Drawing is checked through recorders that collect
 * the lines, triangles and quads.
 */
#include "geometry/Circle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/math/MatrixTesting.h"
#include "geometry/Box.h"
#include "geometry/CircleCuts.h"
#include "math/ColorConstants.h"
#include "math/Constants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
const Circle UnitCircle(1, Vec2(0, 0));
}

TEST(CircleCuts, PointsRectanglesAndCircles) {
  EXPECT_TRUE(Cuts(Vec2(0, 1), UnitCircle));  // the rim
  EXPECT_FALSE(Cuts(Vec2(0, 1.0001f), UnitCircle));
  EXPECT_EQ(Dist(Vec2(3, 0), UnitCircle), 2);
  // A point inside has distance 0; the value never turns negative.
  EXPECT_EQ(Dist(Vec2(0.5f, 0), UnitCircle), 0);
  EXPECT_TRUE(Cuts(UnitCircle, Circle(1, Vec2(2, 0))));  // rims touching
  EXPECT_EQ(Dist(UnitCircle, Circle(1, Vec2(2, 0))), 0);
  EXPECT_FALSE(Cuts(UnitCircle, Circle(1, Vec2(2.001f, 0))));
  EXPECT_EQ(Dist(UnitCircle, Circle(1, Vec2(0, 5))), 3);

  struct Case {
    const char *name;
    Rect rect;
    Circle circle;
    Bool cuts;
    Flt dist;
  };
  // The distance is taken to the rectangle's nearest point, less r: the corner (3, 4) is 5 away,
  // so 4 is left. The last case would pass a test of x and y apart, as 0.8 < 1, but the corner is
  // sqrt(1.28), about 1.13, away.
  for (const Case &k : {
           Case{"centre inside, radius 0", Rect(Vec2(-1, -1), Vec2(1, 1)), Circle(0, Vec2(0.5f, 0.5f)), true, 0},
           Case{"touching a side", Rect(Vec2(1, -1), Vec2(2, 1)), UnitCircle, true, 0},
           Case{"beside a side", Rect(Vec2(3, -1), Vec2(4, 1)), UnitCircle, false, 2},
           Case{"near a corner", Rect(Vec2(3, 4), Vec2(5, 6)), UnitCircle, false, 4},
           Case{"within r on each axis, not of the corner", Rect(Vec2(0.8f, 0.8f), Vec2(2, 2)), UnitCircle, false, std::sqrt(1.28f) - 1},
       }) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Cuts(k.rect, k.circle), k.cuts);
    EXPECT_NEAR(Dist(k.rect, k.circle), k.dist, 1e-6f);
  }
  Box box;
  // The circle becomes a flat box, with z 0 on both sides.
  box.from(Circle(2, Vec2(1, -1)));
  EXPECT_EQ(box.min, Vec(-1, -3, 0));
  EXPECT_EQ(box.max, Vec(3, 1, 0));
}

TEST(CircleCuts, LineCrossings) {
  struct Case {
    const char *name;
    Vec2 line_pos, normal;
    Int count;
    Vec2 first, second;
    Flt half_chord;
  };
  // Half the chord of a unit circle at distance 0.5 from the centre: sqrt(1 - 0.25).
  const Flt s = std::sqrt(0.75f);
  // The two points lie half a chord to either side of the line's nearest point to the centre, and
  // turning the normal round swaps which comes first. A tangent writes only the first point, with
  // a half chord of 0; a line that misses leaves all three outputs alone.
  for (const Case &k : {
           // Perp of the normal (0, 1) is (1, 0): the first point on its side.
           Case{"through the centre", Vec2(5, 0), Vec2(0, 1), 2, Vec2(1, 0), Vec2(-1, 0), 1},
           Case{"tangent", Vec2(0, 1), Vec2(0, 1), 1, Vec2(0, 1), Vec2(9, 9), 0},
           Case{"half way", Vec2(0, -0.5f), Vec2(0, -1), 2, Vec2(-s, -0.5f), Vec2(s, -0.5f), s},
           Case{"beyond r", Vec2(0, 1.001f), Vec2(0, 1), 0, Vec2(9, 9), Vec2(9, 9), 9},
       }) {
    SCOPED_TRACE(k.name);
    Vec2 first(9, 9), second(9, 9);
    Flt half = 9;
    ASSERT_EQ(Cuts(k.line_pos, k.normal, UnitCircle, &first, &second, &half), k.count);
    EXPECT_LE(MaxDifference(first, k.first), 1e-6);
    EXPECT_LE(MaxDifference(second, k.second), 1e-6);
    EXPECT_NEAR(half, k.half_chord, 1e-6f);
    // The outputs are optional, and leaving them out must not change the count.
    EXPECT_EQ(Cuts(k.line_pos, k.normal, UnitCircle, nullptr, nullptr, nullptr), k.count);
  }
}

TEST(CircleCuts, CircleCrossings) {
  struct Case {
    const char *name;
    Circle a, b;
    Int count;
    Vec2 first;
  };
  // The count is -1 when the circles coincide, as every rim point is shared then. Centres 2 apart
  // touch from inside for radii 3 and 1, since 3 - 1 = 2, and the point lies beyond the smaller
  // centre, at (3, 0), in whichever order the circles are given.
  for (const Case &k : {
           Case{"the same circle", UnitCircle, UnitCircle, -1, Vec2(9, 9)},
           Case{"one centre, other radius", UnitCircle, Circle(2, Vec2(0, 0)), 0, Vec2(9, 9)},
           Case{"touching from outside", UnitCircle, Circle(1, Vec2(2, 0)), 1, Vec2(1, 0)},
           Case{"apart", UnitCircle, Circle(1, Vec2(2.5f, 0)), 0, Vec2(9, 9)},
           Case{"inside without touching", Circle(3, Vec2(0, 0)), Circle(1, Vec2(1, 0)), 0, Vec2(9, 9)},
           Case{"touching inside, a larger", Circle(3, Vec2(0, 0)), Circle(1, Vec2(2, 0)), 1, Vec2(3, 0)},
           // a the smaller: the touching point lies on both circles.
           Case{"touching inside, a smaller", Circle(1, Vec2(2, 0)), Circle(3, Vec2(0, 0)), 1, Vec2(3, 0)},
       }) {
    SCOPED_TRACE(k.name);
    Vec2 first(9, 9), second(9, 9);
    EXPECT_EQ(Cuts(k.a, k.b, &first, &second, nullptr), k.count);
    EXPECT_LE(MaxDifference(first, k.first), 1e-6);
    // None of these cases has two crossings, so the second output must keep its 9s.
    EXPECT_EQ(second, Vec2(9, 9));
  }
  // Two crossings, on both circles.
  const Circle a(2, Vec2(1, 1)), b(3, Vec2(4, 2));
  // The centres are sqrt(10), about 3.16, apart, between 3 - 2 and 3 + 2, so the rims cross twice.
  // Half the chord is about 1.84, and the two points must be twice that apart.
  Vec2 first, second;
  Flt half;
  ASSERT_EQ(Cuts(a, b, &first, &second, &half), 2);
  for (const Vec2 &p : {first, second}) {
    EXPECT_NEAR(Dist(p, a.pos), a.r, 1e-5f);
    EXPECT_NEAR(Dist(p, b.pos), b.r, 1e-5f);
  }
  EXPECT_NEAR(Dist(first, second), 2 * half, 1e-5f);
}

TEST(CircleDraw, DiscsAndSectors) {
  const Circle c(2, Vec2(1, 1));
  // The recorder isn't passed to the draw call. Each one is declared right before the drawing it
  // checks, and that order has to be kept.
  RecordingVtxInd filled;
  c.draw(RED, true, -1);
  // A resolution of -1 selects the default, 96 triangles that fan out from the centre.
  ASSERT_EQ(filled.tris2D.size(), 96u);
  for (const auto &t : filled.tris2D) {
    EXPECT_EQ(t[0], c.pos);
    EXPECT_NEAR(Dist(t[1], c.pos), 2, 1e-5f);
  }
  EXPECT_EQ(filled.tris2D[0][2], Vec2(3, 1));  // against the point at angle 0
  RecordingVtxInd outline;
  c.draw(RED, false, 1);
  // A resolution of 1 can't enclose an area, so it is raised to 3 lines.
  ASSERT_EQ(outline.lines2D.size(), 3u);

  RecordingVtxInd ring;
  // Radius 1 is the inner rim; its 8 lines come before the 8 of the outer rim at 2.
  c.drawSector(RED, 1, 0, PI2, false, 8);  // two full outlines, no radial lines
  ASSERT_EQ(ring.lines2D.size(), 16u);
  for (size_t i = 0; i < 16; i++)
    for (const Vec2 &p : ring.lines2D[i]) EXPECT_NEAR(Dist(p, c.pos), i < 8 ? 1 : 2, 1e-5f);
  RecordingVtxInd full;
  c.drawSector(RED, 1, 0, PI2, true, 8);
  ASSERT_EQ(full.quads2D.size(), 8u);
  RecordingVtxInd sector;
  c.drawSector(RED, 1, 0, PI_2, false, 4);  // radial lines at both ends, two rims
  // Two radial lines plus 4 steps on each of the two rims make 10; the radial line of the end
  // angle is recorded first and that of the start angle last.
  ASSERT_EQ(sector.lines2D.size(), 2u + 2 * 4);
  EXPECT_LE(MaxDifference(sector.lines2D[0][0], Vec2(1, 3)), 1e-6);  // the end angle first, outer to inner
  EXPECT_LE(MaxDifference(sector.lines2D[0][1], Vec2(1, 2)), 1e-6);
  EXPECT_EQ(sector.lines2D.back(), (std::vector<Vec2>{Vec2(3, 1), Vec2(2, 1)}));
}
