/*
 * Checks the two averages of integer vectors: one stays in integers and sends halves away from
 * zero, the other gives floats and keeps the half.
 */
#include "math/VecAverage.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(VecAverage, IntegerAverageRoundsHalvesAwayFromZero) {
  VecI2 r = AvgI(VecI2(3, -3), VecI2(4, -4));
  EXPECT_EQ(r.x, 4);
  EXPECT_EQ(r.y, -4);
  VecI t = AvgI(VecI(1, -1, 1), VecI(2, -2, -1));
  EXPECT_EQ(t.x, 2);
  EXPECT_EQ(t.y, -2);
  EXPECT_EQ(t.z, 0);
  VecI4 q = AvgI(VecI4(0, 10, -10, 5), VecI4(0, 20, -20, -6));
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 15);
  EXPECT_EQ(q.z, -15);
  EXPECT_EQ(q.w, -1);  // -0.5 rounds away from zero
}

TEST(VecAverage, IntegerAverageOfExtremesDoesNotOverflow) {
  const Int max = 2147483647, min = -max - 1;
  // max + max is 4294967294, more than an Int holds, so a sum kept in 32 bits would wrap before it
  // is halved.
  VecI2 r = AvgI(VecI2(max, min), VecI2(max, min));
  EXPECT_EQ(r.x, max);
  EXPECT_EQ(r.y, min);
  r = AvgI(VecI2(max, min), VecI2(max - 1, min + 1));
  EXPECT_EQ(r.x, max);  // max - 0.5 rounds up
  EXPECT_EQ(r.y, min);
}

TEST(VecAverage, FloatAverage) {
  EXPECT_EQ(AvgF(VecI2(3, 1), VecI2(4, 2)), Vec2(3.5f, 1.5f));
  // 2147483647 has no exact float; the nearest is 2147483648.
  EXPECT_EQ(AvgF(VecI(-1, 0, 2147483647), VecI(0, 0, 2147483647)), Vec(-0.5f, 0, 2147483648.0f));
  EXPECT_EQ(AvgF(VecI4(1, 2, 3, 4), VecI4(2, 3, 4, 5)), Vec4(1.5f, 2.5f, 3.5f, 4.5f));
}
