/*
 * Runs float and integer rectangles through construction and growth, then turns a rectangle into a
 * box. Most float cases sit in a table whose rows already hold the finished rectangle, and one
 * helper compares its corners. The integer rectangle is a single object changed step by step, so
 * its second check builds on the first.
 */
#include "geometry/Rect.h"

#include <gtest/gtest.h>

#include "geometry/Box.h"

using namespace XN;

namespace {
void ExpectRect(const Rect &r, Vec2 min, Vec2 max) {
  EXPECT_EQ(r.min, min);
  EXPECT_EQ(r.max, max);
}
}  // namespace

TEST(Rect, ConstructionAndGrowth) {
  Rect r;
  // The corners may come in any order: x 3, 1 and y 1, 2 are sorted per axis, giving min (1, 1)
  // and max (3, 2).
  ExpectRect(r.from(Vec2(3, 1), Vec2(1, 2)), Vec2(1, 1), Vec2(3, 2));
  struct Case {
    const char *name;
    Rect got;
    Vec2 min, max;
  };
  const Rect unit(Vec2(0, 0), Vec2(1, 1));
  const Rect collecting(Vec2(1e30f, 1e30f), Vec2(-1e30f, -1e30f));
  for (const Case &k : {
           Case{"include a point", Rect(unit).include(Vec2(2, -1)), Vec2(0, -1), Vec2(2, 1)},
           Case{"then a rectangle", Rect(unit).include(Vec2(2, -1)).include(Rect(Vec2(-1, 0), Vec2(0.5f, 3))), Vec2(-1, -1), Vec2(2, 3)},
           // On an inverted rectangle a value below min sets only min.
           Case{"inverted, a point", Rect(collecting).include(Vec2(5, 5)), Vec2(5, 5), Vec2(-1e30f, -1e30f)},
           Case{"inverted, then a rectangle", Rect(collecting).include(Vec2(5, 5)).include(Rect(Vec2(5, 5), Vec2(5, 5))), Vec2(5, 5),
                Vec2(5, 5)},
           Case{"includeX, includeY", Rect(unit).includeX(-2).includeY(4), Vec2(-2, 0), Vec2(1, 4)},
           Case{"includeX of a range", Rect(unit).includeX(0.5f, 3).includeY(-1, 0.5f), Vec2(0, -1), Vec2(3, 1)},
           Case{"equal values change nothing", Rect(unit).include(Vec2(1, 0)), Vec2(0, 0), Vec2(1, 1)},
           Case{"extend -0.5", Rect(unit).extend(-0.5f), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)},
           Case{"extend x, y", Rect(unit).extend(1, 2), Vec2(-1, -2), Vec2(2, 3)},
           Case{"extend a vector", Rect(unit).extend(Vec2(2, 1)), Vec2(-2, -1), Vec2(3, 2)},
           Case{"extendX, extendY", Rect(unit).extendX(1).extendY(-0.25f), Vec2(-1, 0.25f), Vec2(2, 0.75f)},
       }) {
    SCOPED_TRACE(k.name);
    ExpectRect(k.got, k.min, k.max);
  }
  RectI i;
  // Step by step: (1, 1)-(3, 2), (0, 1)-(3, 5), (-1, 0)-(4, 6), (0, 0)-(3, 6), (-4, 0)-(3, 6),
  // (-4, -3)-(3, 9).
  i.from(VecI2(3, 1), VecI2(1, 2)).include(VecI2(0, 5)).extend(1).extendX(-1).includeX(-4, 0).includeY(-3, 9);
  EXPECT_TRUE(i.min.x == -4 && i.min.y == -3 && i.max.x == 3 && i.max.y == 9);
  i.include(RectI(VecI2(-5, 0), VecI2(0, 10)));
  EXPECT_TRUE(i.min.x == -5 && i.min.y == -3 && i.max.x == 3 && i.max.y == 10);

  // A rectangle has no depth, so the box gets z 0 on both sides.
  Box box;
  box.from(Rect(Vec2(-1, 2), Vec2(3, 4)));
  EXPECT_EQ(box.min, Vec(-1, 2, 0));
  EXPECT_EQ(box.max, Vec(3, 4, 0));
}
