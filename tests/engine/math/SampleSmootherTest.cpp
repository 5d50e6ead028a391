#include "math/SampleSmoother.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(SampleSmoother, ConstructionClampsTheMode) {
  EXPECT_EQ(SampleSmoother(9).mode(), 6);
  EXPECT_EQ(SampleSmoother(5).mode(), 5);
  EXPECT_EQ(SampleSmoother(0).mode(), 0);
  SampleSmoother fresh(5);
  EXPECT_EQ(fresh.update(0), 0);  // an all-zero history
}

TEST(SampleSmoother, PlainAverages) {
  SampleSmoother two(1);
  EXPECT_EQ(two.update(10), 5);
  EXPECT_EQ(two.update(10), 10);
  EXPECT_EQ(two.update(20), 15);

  SampleSmoother four(2);
  const Flt expected4[] = {1, 3, 6, 10, 14, 18};  // running sums of 4, 8, 12, 16, ... over 4
  for (Int i = 0; i < 6; i++) EXPECT_EQ(four.update(Flt(4 * (i + 1))), expected4[i]) << i;

  SampleSmoother eight(3);
  eight.init(8);
  EXPECT_EQ(eight.update(0), 7);
  EXPECT_EQ(eight.update(0), 6);
}

TEST(SampleSmoother, WeightedAverages) {
  SampleSmoother two(4);
  EXPECT_EQ(two.update(0), 0);
  EXPECT_EQ(two.update(3), 2);  // (3*1 + 0*0.5) / 1.5

  // Over 4: weights 1, 0.84375, 0.5, 0.15625 from the newest.
  SampleSmoother four(5);
  EXPECT_FLOAT_EQ(four.update(2.5f), 2.5f / 2.5f);
  EXPECT_FLOAT_EQ(four.update(0), 0.84375f * 2.5f / 2.5f);
  EXPECT_FLOAT_EQ(four.update(0), 0.5f * 2.5f / 2.5f);
  EXPECT_FLOAT_EQ(four.update(0), 0.15625f * 2.5f / 2.5f);
  EXPECT_EQ(four.update(0), 0);

  SampleSmoother eight(6);
  eight.init(4);
  EXPECT_FLOAT_EQ(eight.update(4), 4);  // a constant stays constant
}

TEST(SampleSmoother, NoneReturnsTheValue) {
  SampleSmoother none(0);
  EXPECT_EQ(none.update(3), 3);
  EXPECT_EQ(none.update(-7), -7);
  SampleSmoother negative(-1);  // stored as a byte above 6: no smoothing
  EXPECT_EQ(negative.update(3), 3);
}

TEST(SampleSmoother, ModeChanges) {
  SampleSmoother s(1);
  s.update(10);
  s.update(30);  // history 10, 30
  EXPECT_EQ(s.mode(1), 1);
  EXPECT_EQ(s.update(30), 30);  // same mode: history kept, (30 + 30) / 2
  EXPECT_EQ(s.mode(9), 1);
  EXPECT_EQ(s.mode(), 6);
  // The new mode fills the history with its first entry (30 after the last update).
  EXPECT_FLOAT_EQ(s.update(30), 30);
}

TEST(SampleSmoother, SampleAfterShrinkingTheRingCounts) {
  SampleSmoother s(3);
  for (Int i = 0; i < 7; i++) s.update(0);  // the ring position is now 7
  s.mode(1);
  EXPECT_EQ(s.update(10), 5);  // the new sample is one of the two averaged
  EXPECT_EQ(s.update(10), 10);
}
