#include "geometry/BallLine.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(BallLine, LineAgainstTheSphere) {
  const Ball ball{2, Vec(1, 1, 1)};
  Vec first(-7, -7, -7), second(-7, -7, -7);
  // Through the centre: pos -/+ dir*r, the first along the direction first.
  EXPECT_EQ(Cuts(Vec(1, 1, -10), Vec(0, 0, 1), ball, &first, &second), 2);
  EXPECT_EQ(first, Vec(1, 1, -1));
  EXPECT_EQ(second, Vec(1, 1, 3));
  // Tangent: one point; further away: none, nothing written.
  first = second = Vec(-7, -7, -7);
  EXPECT_EQ(Cuts(Vec(3, 1, 0), Vec(0, 0, -1), ball, &first, &second), 1);
  EXPECT_EQ(first, Vec(3, 1, 1));
  EXPECT_EQ(second, Vec(-7, -7, -7));
  EXPECT_EQ(Cuts(Vec(3.5f, 1, 0), Vec(0, 0, -1), ball, &first, &second), 0);
  EXPECT_EQ(first, Vec(3, 1, 1));
  // Without outputs the count alone; a single output gets its point.
  EXPECT_EQ(Cuts(Vec(-5, 1, 1), Vec(1, 0, 0), ball, nullptr, nullptr), 2);
  EXPECT_EQ(Cuts(Vec(-5, 1, 1), Vec(1, 0, 0), ball, nullptr, &second), 2);
  EXPECT_EQ(second, Vec(3, 1, 1));
  // A ball of radius 0 on the line touches it once (no NaN point).
  EXPECT_EQ(Cuts(Vec(0, 0, 0), Vec(0, 1, 0), Ball{0, Vec(0, 5, 0)}, &first, &second), 1);
  EXPECT_EQ(first, Vec(0, 5, 0));
  EXPECT_EQ(Cuts(Vec(1, 0, 0), Vec(0, 1, 0), Ball{0, Vec(0, 5, 0)}, &first, &second), 0);
}
