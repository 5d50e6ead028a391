#include <gtest/gtest.h>

#include <vector>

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
  for (const Case &c : cases) EXPECT_EQ(skel.boneDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
}

TEST(SkeletonHierarchy, AncestorsAndCommonParent) {
  // 0 - 1 - 2, 1 - 3 (3 a body part); 4 alone; bone 5 names a later parent.
  Skeleton skel;
  SetParents(skel, {255, 0, 1, 1, 255, 6, 255});
  skel.bones[3].flag = BONE_BODY_PART;
  skel.bones[0].type = BONE_SPINE;
  EXPECT_EQ(skel.boneParent(2), 1);
  EXPECT_EQ(skel.boneParent(5), -1);
  EXPECT_EQ(skel.boneParent(9), -1);
  EXPECT_TRUE(skel.isAncestor(0, 2));
  EXPECT_TRUE(skel.isAncestor(-1, 2));  // none is above every root
  EXPECT_TRUE(skel.isAncestor(2, 2));
  EXPECT_FALSE(skel.isAncestor(2, 1));
  EXPECT_FALSE(skel.isAncestor(-1, 5));  // the walk meets a later parent
  EXPECT_FALSE(skel.isAncestor(0, 9));
  EXPECT_EQ(skel.parentsNum(2), 2);
  EXPECT_EQ(skel.boneDepth(2), 3);
  EXPECT_EQ(skel.boneDepth(-1), 0);
  EXPECT_EQ(skel.findParentOfType(2, BONE_SPINE), 0);
  EXPECT_EQ(skel.findParentOfType(0, BONE_SPINE), -1);  // proper ancestors only
  EXPECT_EQ(skel.findBodyPart(3), 3);
  EXPECT_EQ(skel.findBodyPart(2), -1);
  struct Case {
    std::vector<Byte> bones;
    Byte common;
  };
  const Case cases[] = {
      {{1, 2}, 0},     // a bone and its child: the bone's parent, never a listed bone
      {{2, 3}, 1},     // siblings
      {{3, 2, 2}, 1},  // repeats
      {{2}, 1},        // one bone: its parent
      {{0, 2}, 255},   // a root among them
      {{2, 4}, 255},   // the root of another tree
      {{2, 9}, 255},   // an invalid bone
      {{}, 255},
  };
  for (const Case &c : cases) {
    std::vector<Byte> list = c.bones;
    EXPECT_EQ(skel.findCommonParent(Memp<Byte>(list.data(), Int(list.size()))), c.common) << list.size();
  }
}
