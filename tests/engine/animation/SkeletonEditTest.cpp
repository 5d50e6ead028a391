#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SkeletonSupport.h"
#include "animation/BoneMap.h"
#include "math/Vec4.h"
#include "memory/Memt.h"
#include "mesh/MeshBase.h"

using namespace XN;
using namespace XNTest;

namespace {
std::vector<Byte> EditTable(const Memt<Byte> &t) { return std::vector<Byte>(t.begin(), t.begin() + t.elms()); }

std::vector<Int> WeightBytes(const VecB4 &v) { return {v.x, v.y, v.z, v.w}; }

std::vector<Int> EditParents(const Skeleton &s) {
  std::vector<Int> parents;
  for (const SkelBone &b : s.bones) parents.push_back(b.parent);
  return parents;
}

// root - spine0 - spine1 - spine2 - head, the spine classified by hand as one chain.
Skeleton EditSpine() {
  Skeleton s = TestSkeleton({{"root", -1}, {"spine0", 0}, {"spine1", 1}, {"spine2", 2}, {"head", 3}});
  for (Int i = 1; i <= 3; i++) {
    s.bones[i].type = BONE_SPINE;
    s.bones[i].typeSub = Byte(i - 1);
  }
  s.points.setNum(1);
  s.points[0].bone = 2;
  s.sortBones();
  return s;
}
}  // namespace

TEST(SkeletonEdit, AddShiftsTheCopiesAndKeepsDuplicateNames) {
  Skeleton s = TestSkeleton({{"a", -1}, {"b", 0}, {"c", 1}});
  s.sortBones();
  Skeleton src = TestSkeleton({{"a", -1}, {"x", 0}});
  src.sortBones();
  src.points.setNum(1);
  src.points[0].bone = 1;
  Memt<Byte> table;
  s.add(src, table);
  // The copies stood at 3 and 4 (parent 0 + 3); sorting puts the roots first, then the trees
  // below them depth first.
  ASSERT_EQ(s.bones.elms(), 5);
  EXPECT_EQ(EditTable(table), (std::vector<Byte>{0, 2, 3, 1, 4}));
  EXPECT_EQ(EditParents(s), (std::vector<Int>{255, 255, 0, 2, 1}));
  EXPECT_STREQ(s.bones[4].name, "x");
  EXPECT_EQ(s.points[0].bone, 4);
  Int named_a = 0;
  for (const SkelBone &b : s.bones) named_a += !std::strcmp(b.name, "a");
  EXPECT_EQ(named_a, 2);
  EXPECT_TRUE(s.bonesOrdered());
  s.add(s, Memp<Byte>());  // with itself, without a table
  EXPECT_EQ(s.bones.elms(), 10);
  EXPECT_TRUE(s.bonesOrdered());
}

TEST(SkeletonEdit, RemoveBoneAndSetBoneParent) {
  Skeleton s = EditSpine();
  Memt<Byte> table;
  ASSERT_TRUE(s.removeBone(2, table));
  EXPECT_EQ(EditTable(table), (std::vector<Byte>{0, 1, 1, 2, 3}));  // spine1 maps to its parent
  EXPECT_EQ(EditParents(s), (std::vector<Int>{255, 0, 1, 2}));
  EXPECT_STREQ(s.bones[2].name, "spine2");
  EXPECT_EQ(s.bones[2].typeSub, 1);  // one lower
  EXPECT_EQ(s.bones[1].typeSub, 0);
  EXPECT_EQ(s.points[0].bone, 1);
  EXPECT_TRUE(s.bonesOrdered());
  EXPECT_FALSE(s.removeBone(4, table));
  EXPECT_EQ(table.elms(), 0);

  struct Case {
    Int bone, parent;
    Bool changed;
    std::vector<Byte> table;
    Int bones;
  };
  const Case cases[] = {
      {2, 3, true, {0, 1, 255, 255, 255}, 2},    // spine1 under spine2: the loop and below dropped
      {4, 1, true, {0, 1, 2, 4, 3}, 5},          // head under spine0, sorted before spine1's chain
      {3, 99, true, {0, 2, 3, 1, 4}, 5},         // an invalid parent: spine2 becomes a root
      {3, 2, false, {}, 5},                      // the parent it has
      {2, 2, false, {}, 5},                      // its own parent
      {7, 0, false, {}, 5},                      // no such bone
  };
  for (const Case &c : cases) {
    Skeleton e = EditSpine();
    table.setNum(3);
    EXPECT_EQ(e.setBoneParent(c.bone, c.parent, table), c.changed) << c.bone;
    EXPECT_EQ(EditTable(table), c.table) << c.bone;
    EXPECT_EQ(e.bones.elms(), c.bones) << c.bone;
    EXPECT_TRUE(e.bonesOrdered()) << c.bone;
  }
}

TEST(SkeletonEdit, RemoveBoneTableKeepsMeshVerticesOnTheirBones) {
  Skeleton s = EditSpine();
  BoneMap map;
  map.create(s);
  MeshBase mesh;
  mesh.create(3, 0, 0, 0, VERTEX_BONES);
  // Bone bytes count from 1: spine1, spine2, head.
  mesh.bones[0] = VecB4(3, 0, 0, 0);
  mesh.bones[1] = VecB4(4, 0, 0, 0);
  mesh.bones[2] = VecB4(5, 1, 0, 0);
  Memt<Byte> table;
  ASSERT_TRUE(s.removeBone(2, table));
  mesh.boneRemap(table);
  map.reorder(table);
  EXPECT_TRUE(map.same(s));
  EXPECT_STREQ(map.name(mesh.bones[0].x - 1), "spine0");  // the removed bone's vertex: its parent
  EXPECT_STREQ(map.name(mesh.bones[1].x - 1), "spine2");
  EXPECT_STREQ(map.name(mesh.bones[2].x - 1), "head");
  EXPECT_STREQ(map.name(mesh.bones[2].y - 1), "root");
}

TEST(SkeletonEdit, BoneLengths) {
  // All bones at one point: nothing to measure and a degenerate box.
  Skeleton point = TestSkeleton({{"a", -1}, {"b", 0}, {"c", 1}, {"d", -1}});
  point.setBoneLengths();
  for (const SkelBone &b : point.bones) EXPECT_EQ(b.length, 0.0002f);
  // A chain along z: each parent reaches its child; the tip takes its parent's length, a lone
  // root the mean (0.5 + 1.5) / 2.
  Skeleton chain = TestSkeleton({{"a", -1, Vec(0, 0, 0)}, {"b", 0, Vec(0, 0.3f, 0.5f)}, {"c", 1, Vec(0, 0, 2)}, {"d", -1, Vec(5, 5, 5)}});
  chain.setBoneLengths();
  const Flt lengths[] = {0.5f, 1.5f, 1.5f, 1};
  for (Int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(chain.bones[i].length, lengths[i]) << i;
  // No lengths, bones apart: 0.08 of the box diagonal (3, 4, 0).
  Skeleton apart = TestSkeleton({{"a", -1, Vec(0, 0, 0)}, {"b", -1, Vec(3, 4, 0)}});
  apart.setBoneLengths();
  EXPECT_FLOAT_EQ(apart.bones[1].length, 0.4f);
}

TEST(SkeletonEdit, SkinWeights) {
  // Two bones along z of length 1 (frac 0.3, width 0.2): parent 0 from the origin, child 1 from
  // (0, 0, 1); bone 2 of no length (frac 0) further on.
  Skeleton s = TestSkeleton({{"a", -1, Vec(0, 0, 0), Vec(0, 0, 1), 1}, {"b", 0, Vec(0, 0, 1), Vec(0, 0, 1), 1}, {"c", -1, Vec(0, 0, 5), Vec(0, 0, 1), 1}});
  s.bones[2].frac = 0;
  struct Case {
    Vec pos;
    VecB4 matrix, blend;
  };
  const Case cases[] = {
      {Vec(0, 0, 1.3f), VecB4(2, 1, 0, 0), VecB4(255, 0, 0, 0)},        // the child's widest section
      {Vec(0, 0, 1), VecB4(2, 1, 0, 0), VecB4(128, 127, 0, 0)},         // the child's start (a tie: the higher bone)
      {Vec(0.1f, 0, 0.15f), VecB4(1, 0, 0, 0), VecB4(255, 0, 0, 0)},    // the root bone alone, its parent the root
      {Vec(0, 0, 0), VecB4(1, 0, 0, 0), VecB4(128, 127, 0, 0)},
      {Vec(30, 30, 30), VecB4(0, 0, 0, 0), VecB4(255, 0, 0, 0)},        // far from every bone
      {Vec(0, 0, 5.5f), VecB4(3, 0, 0, 0), VecB4(255, 0, 0, 0)},        // no widest distance: +infinity
      {Vec(0, 0, 5), VecB4(3, 0, 0, 0), VecB4(128, 127, 0, 0)},         // ... and 0 at its start
  };
  for (const Case &c : cases) {
    VecB4 blend, matrix;
    s.skinWeights(c.pos, blend, matrix);
    EXPECT_EQ(WeightBytes(matrix), WeightBytes(c.matrix)) << c.pos.x << " " << c.pos.z;
    EXPECT_EQ(WeightBytes(blend), WeightBytes(c.blend)) << c.pos.x << " " << c.pos.z;
  }
}
