/*
 * Checks rounding to the nearest power of two plus one within 3..129, ties going up: 25 lies 8
 * from both 17 and 33 and gives 33.
 */
#include "game/HeightmapResolution.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(HeightmapResolution, RoundsToAPowerOfTwoPlusOne) {
  const Int cases[][2] = {{-3, 3}, {0, 3},  {1, 3},   {2, 3},   {3, 3},    {4, 5},    {6, 5},    {7, 9},    {12, 9},
                          {13, 17}, {24, 17}, {25, 33}, {48, 33}, {49, 65}, {96, 65}, {97, 129}, {129, 129}, {1000, 129}};
  for (const auto &c : cases) EXPECT_EQ(HeightmapResolution(c[0]), c[1]) << c[0];
}
