#include "geometry/SlideMove.h"

#include <gtest/gtest.h>

#include "math/Constants.h"

using namespace XN;

TEST(SlideMove, TwoDimensionalWalls) {
  // Two perpendicular walls that both block the move stop it.
  const Vec2 corner[] = {Vec2(1, 0), Vec2(0, 1)};
  Vec2 move(-1, -1);
  SlideMove(move, corner, 2);
  EXPECT_EQ(move, Vec2(0, 0));

  // One wall keeps the motion along it and leaves EPS of clearance along its normal.
  const Vec2 floor(0, 1);
  move = Vec2(1, -1);
  SlideMove(move, &floor, 1);
  EXPECT_EQ(move.x, 1);
  EXPECT_NEAR(move.y, EPS, 1e-7);

  // The wall blocking most is the one slid along; the other no longer blocks the result.
  const Vec2 slope[] = {Vec2(0, 1), Vec2(-0.6f, 0.8f)};
  move = Vec2(1, -1);
  SlideMove(move, slope, 2);
  Flt into = -0.6f - 0.8f;  // Dot of the second normal with the move
  EXPECT_NEAR(move.x, 1 + 0.6f * (into - EPS), 1e-6);
  EXPECT_NEAR(move.y, -1 - 0.8f * (into - EPS), 1e-6);
}

TEST(SlideMove, ThreeDimensionalWallsAndCreases) {
  // Into the corner of two walls the move keeps its part along the crease between them.
  const Vec walls[] = {Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, 1, 0)};
  Vec move(-1, -1, -1);
  SlideMove(move, walls, 2);
  EXPECT_EQ(move, Vec(0, -1, 0));

  // With the floor as a third plane every crease is blocked: the move stops.
  move = Vec(-1, -1, -1);
  SlideMove(move, walls, 3);
  EXPECT_EQ(move, Vec(0, 0, 0));

  // One wall: the move slides along it, EPS away.
  move = Vec(2, -1, 3);
  SlideMove(move, walls + 2, 1);
  EXPECT_EQ(move.x, 2);
  EXPECT_NEAR(move.y, EPS, 1e-7);
  EXPECT_EQ(move.z, 3);

  // Sliding along the slope leaves the floor behind and keeps more of the move than the crease
  // the floor's slide runs into: the longer offer wins.
  const Vec open[] = {Vec(0, 1, 0), Vec(0.6f, 0.8f, 0)};
  move = Vec(-3, -1, 5);
  SlideMove(move, open, 2);
  Flt into = Dot(open[1], Vec(-3, -1, 5));
  EXPECT_EQ(move, Vec(-3, -1, 5) - open[1] * (into - EPS));
}

TEST(SlideMove, NothingBlockingLeavesTheMove) {
  const Vec2 normal2(0, 1);
  const Vec normal3(0, 1, 0);
  Vec2 move2(1, 1);
  Vec move3(1, 1, 1);
  SlideMove(move2, &normal2, 1);
  SlideMove(move3, &normal3, 1);
  EXPECT_EQ(move2, Vec2(1, 1));
  EXPECT_EQ(move3, Vec(1, 1, 1));
  move2 = Vec2(0, -1);
  move3 = Vec(0, -1, 0);
  SlideMove(move2, nullptr, 0);
  SlideMove(move3, nullptr, 0);
  EXPECT_EQ(move2, Vec2(0, -1));
  EXPECT_EQ(move3, Vec(0, -1, 0));
  // A zero normal blocks nothing.
  const Vec zero(0, 0, 0);
  SlideMove(move3, &zero, 1);
  EXPECT_EQ(move3, Vec(0, -1, 0));
}
