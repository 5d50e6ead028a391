#include <gtest/gtest.h>

#include "engine/geometry/SweepTesting.h"
#include "geometry/Rect.h"
#include "geometry/RectSweep.h"

using namespace XN;

namespace {
TEST(RectSweep, PointAgainstRect) {
  const Rect rect(Vec2(0, 0), Vec2(2, 1));
  struct Case {
    Vec2 point, move;
    Bool hit;
    Flt frac;
    Vec2 at;
  } cases[] = {
      {{1, 0.5f}, {5, 5}, true, 0, {1, 0.5f}},          // inside
      {{2, 1}, {1, 1}, true, 0, {2, 1}},                 // on a corner: inside
      {{-1, 0.5f}, {2, 0}, true, 0.5f, {0, 0.5f}},       // left side
      {{4, 0.25f}, {-4, 0.5f}, true, 0.5f, {2, 0.5f}},   // right side
      {{1, -2}, {0, 4}, true, 0.5f, {1, 0}},             // bottom side
      {{0.5f, 3}, {1, -4}, true, 0.5f, {1, 1}},          // top side
      {{-1, 0.5f}, {0.5f, 0}, false, 0, {0, 0}},         // stops short of the left side
      {{-1, 2}, {2, 0}, false, 0, {0, 0}},               // reaches x = 0 above the rectangle
      {{-1, -1}, {0, 5}, false, 0, {0, 0}},              // passes beside it
      {{-2, -1}, {4, 4}, true, 0.5f, {0, 1}},            // the left side at its top corner
      {{-1, -3}, {2, 4}, true, 0.75f, {0.5f, 0}},        // misses the left side, then the bottom
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    XNTest::ExpectSweep<Vec2>([&](Flt *frac, Vec2 *at) { return SweepPointRect(c.point, c.move, rect, frac, at); }, c.hit, c.frac, c.at,
                              Vec2(-9, -9));
  }
}
}  // namespace
