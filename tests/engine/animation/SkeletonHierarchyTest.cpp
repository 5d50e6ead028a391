#include <gtest/gtest.h>

#include "animation/Skeleton.h"

using namespace XN;

namespace {
// Bones given by their parent indices.
void SetParents(Skeleton &skel, std::initializer_list<Int> parents) {
  skel.bones.setNum(Int(parents.size()));
  Int i = 0;
  for (Int p : parents) skel.bones[i++].parent = Byte(p);
}
}  // namespace

TEST(SkeletonHierarchy, DistanceThroughClosestAncestor) {
  // Tree one: 0 - 1 - 2, 1 - 3; tree two: 4 - 5; bone 6 names a later parent and bone 7 a
  // parent beyond the bones: both count as roots.
  Skeleton skel;
  SetParents(skel, {255, 0, 1, 1, 255, 4, 7, 200});
  struct Case {
    Int a, b, distance;
  };
  const Case cases[] = {
      {2, 2, 0},   {2, 1, 1},  {1, 2, 1},  {2, 0, 2}, {2, 3, 2},  // within one tree
      {2, 5, 5},                                                  // levels 3 and 2 meet above the roots
      {-1, 2, 3}, {2, -1, 3}, {8, 5, 2}, {-1, -1, 0},             // outside: the other's level
      {6, 0, 2},  {7, 6, 2},  {6, 6, 0},                          // parents not below their child
  };
  for (const Case &c : cases) EXPECT_EQ(skel.hierarchyDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
}
