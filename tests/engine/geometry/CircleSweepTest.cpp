#include "geometry/CircleSweep.h"

#include <gtest/gtest.h>

#include "engine/geometry/SweepTesting.h"

using namespace XN;

TEST(CircleSweep, PointAgainstCircle) {
  const Circle circle(1, Vec2(0, 0));
  struct Case {
    const char *name;
    Vec2 start, move;
    Bool hit;
    Flt frac;
    Vec2 normal;
  };
  for (const Case &k : {
           Case{"straight at the centre", Vec2(10, 0), Vec2(-20, 0), true, 9.0f / 20, Vec2(1, 0)},
           Case{"stopping short", Vec2(10, 0), Vec2(-5, 0), false, 0, Vec2()},
           Case{"grazing", Vec2(-5, 1), Vec2(10, 0), true, 0.5f, Vec2(0, 1)},
           Case{"starting inside", Vec2(0.5f, 0), Vec2(-2, 0), false, 0, Vec2()},
           Case{"starting on the rim", Vec2(1, 0), Vec2(-2, 0), true, 0, Vec2(1, 0)},
           Case{"moving away", Vec2(2, 0), Vec2(2, 0), false, 0, Vec2()},
           Case{"not moving", Vec2(1, 0), Vec2(0, 0), false, 0, Vec2()},
       }) {
    SCOPED_TRACE(k.name);
    XNTest::ExpectSweep([&](Flt *frac, Vec2 *normal) { return Sweep(k.start, k.move, circle, frac, normal); }, k.hit, k.frac, k.normal,
                        Vec2(9, 9));
  }
  EXPECT_FALSE(Sweep(Vec2(0, 5), Vec2(0, -10), Circle(0, Vec2(0, 0)), nullptr, nullptr));  // no radius
}
