/*
 * Checks fractions applied in several parts, where each part acts on what the previous ones left.
 */
#include "math/Fractions.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(Fractions, RepeatSplitAndRemain) {
  // Two parts of 0.5 leave 0.5 * 0.5 = 0.25, so together they make 0.75.
  EXPECT_FLOAT_EQ(SplitFraction(0.75f, 2), 0.5f);
  EXPECT_FLOAT_EQ(RepeatFraction(0.5f, 2), 0.75f);
  EXPECT_FLOAT_EQ(RemainFraction(0.5f, 2), 0.25f);
  EXPECT_EQ(SplitFraction(0.3f, 1), 0.3f);
  // Part counts of 1 or less return the fraction unchanged.
  EXPECT_EQ(SplitFraction(0.3f, 0), 0.3f);
  EXPECT_EQ(SplitFraction(0.3f, -4), 0.3f);
  // Splitting and repeating are inverse.
  for (Int parts = 2; parts < 10; parts++) EXPECT_NEAR(RepeatFraction(SplitFraction(0.6f, parts), Flt(parts)), 0.6f, 1e-6f);
}
