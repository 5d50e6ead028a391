/*
 * Fitting a box to a skeleton gives the smallest box around its bone positions, and a zero box
 * when there are no bones.
 */
#include <gtest/gtest.h>

#include "animation/Skeleton.h"
#include "geometry/Box.h"

using namespace XN;

TEST(SkeletonBounds, BonePositions) {
  Skeleton skel;
  // Starting away from the origin shows that from() replaces the old extents.
  Box b(Vec(7, 7, 7), Vec(8, 8, 8));
  b.from(skel);
  EXPECT_EQ(b.min, Vec(0, 0, 0));
  EXPECT_EQ(b.max, Vec(0, 0, 0));
  // Only the positions count, not where the bones point.
  skel.bones.setNum(3);
  const Vec pos[] = {Vec(1, 2, 3), Vec(-4, 0, 9), Vec(2, -1, 0)};
  for (Int i = 0; i < 3; i++) static_cast<OrientP &>(skel.bones[i]) = OrientP(Vec(0, 0, 10), Vec(0, 10, 0), pos[i]);
  b.from(skel);
  EXPECT_EQ(b.min, Vec(-4, -1, 0));
  EXPECT_EQ(b.max, Vec(2, 2, 9));
}
