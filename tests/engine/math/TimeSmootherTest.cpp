#include "math/TimeSmoother.h"

#include <gtest/gtest.h>

#include <limits>
#include "support/NonFinite.h"

using namespace XN;
using XNTest::NaN;

namespace {
}

TEST(TimeSmoother, ZeroWindowPassesValuesThrough) {
  for (Flt window : {0.0f, -2.0f, NaN}) {
    TimeSmoother s(window);
    EXPECT_EQ(s.update(5, 0.1f), 5);
    EXPECT_EQ(s.update(-3, 1), -3);
    EXPECT_EQ(s.average(), 0);
  }
  TimeSmoother s(1);
  s.window(-1);
  EXPECT_EQ(s.update(7, 0.5f), 7);
}

TEST(TimeSmoother, FirstUpdateOverSeveralSlots) {
  TimeSmoother s(0.8f);  // slots of 0.1 s
  EXPECT_EQ(s.average(), 0);
  EXPECT_NEAR(s.update(5, 0.25f), 5, 1e-5f);  // two slots and half of a third
  EXPECT_NEAR(s.average(), 5, 1e-5f);
  EXPECT_EQ(s.skip(10).average(), 0);
}

TEST(TimeSmoother, AveragesByDuration) {
  TimeSmoother s(8);  // slots of 1 s
  EXPECT_EQ(s.update(0, 3.5f), 0);
  // 3.5 s of 0 and 3.5 s of 10 cover seven slots.
  EXPECT_FLOAT_EQ(s.update(10, 3.5f), 5);
  // A short frame weighs by its duration.
  EXPECT_FLOAT_EQ(s.update(100, 0.5f), (3.5f * 0 + 3.5f * 10 + 0.5f * 100) / 7.5f);
  // Past eight slots the oldest second leaves the window.
  EXPECT_FLOAT_EQ(s.update(100, 1), (2.5f * 0 + 3.5f * 10 + 1.5f * 100) / 7.5f);
  // A long run at one value fills the whole window with it.
  EXPECT_FLOAT_EQ(s.update(2, 100), 2);
  EXPECT_FLOAT_EQ(s.update(2, 1e9f), 2);
}

TEST(TimeSmoother, NegativeAndNaNTimesCountAsZero) {
  TimeSmoother s(0.8f);
  s.update(4, 0.25f);
  EXPECT_NEAR(s.update(1000, -1), 4, 1e-4f);
  EXPECT_NEAR(s.update(1000, NaN), 4, 1e-4f);
}

TEST(TimeSmoother, UpdateDelta) {
  TimeSmoother s(0.8f);
  EXPECT_NEAR(s.updateDelta(1, 0.25f), 4, 1e-5f);  // a speed of 1 per 0.25 s
  TimeSmoother t(0.8f);
  EXPECT_EQ(t.updateDelta(3, 0), 0);
}

TEST(TimeSmoother, SkipShortensTheTimeCounted) {
  TimeSmoother s(0.8f);
  s.update(5, 0.25f);  // 2.5 slots counted, sums 0.5 + 0.5 + 0.25
  // 0.1 s less: 1.5 slots over the same sums.
  EXPECT_NEAR(s.skip(0.1f).average(), 10 * 1.25f / 1.5f, 1e-4f);
  // Negative seconds skip nothing.
  EXPECT_NEAR(s.skip(-100).average(), 10 * 1.25f / 1.5f, 1e-4f);
}
