// Moving animations between skeletons: identical skeletons, bones the source lacks, bones at
// other offsets rebuilt by posing, and adjusting to an edited rest pose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/AnimatedSkeleton.h"
#include "animation/Animation.h"
#include "animation/AnimationRetarget.h"
#include "animation/SkelAnim.h"
#include "engine/animation/SkeletonSupport.h"
#include "engine/file/FileTestSupport.h"
#include "math/MathConstants.h"

using namespace XN;
using XNTest::TestSkeleton;

namespace {
// An arm of three bones along z: Root, Arm at z = length, Hand at z = 2 x length.
Skeleton RetargetArm(Flt length, Flt hand_step) {
  return TestSkeleton({{"Root", -1, Vec(0, 0, 0)}, {"Arm", 0, Vec(0, 0, length)}, {"Hand", 1, Vec(0, 0, length + hand_step)}});
}

Orient RetargetTurn(Flt angle, Bool about_x) {
  return about_x ? Orient(Vec(0, -std::sin(angle), std::cos(angle)), Vec(0, std::cos(angle), std::sin(angle)))
                 : Orient(Vec(std::sin(angle), 0, std::cos(angle)), Vec(0, 1, 0));
}

// Root turning about y and moving along x, Arm turning about x, Hand about y; spline keys over 2 s.
Animation RetargetMotion() {
  Animation a;
  a.length = 2;
  CChar8 *names[] = {"Root", "Arm", "Hand"};
  for (Int b = 0; b < 3; b++) {
    AnimBone &bone = a.bones.New();
    bone.set(names[b]);
    for (Int k = 0; k <= 4; k++) {
      Flt t = Flt(k) * 0.5f;
      bone.keys.orns.New() = {t, RetargetTurn(std::sin(t * 2 + Flt(b)) * 0.6f, b == 1)};
    }
  }
  a.bones[0].keys.poss.New() = {0, Vec(0, 0, 0)};
  a.bones[0].keys.poss.New() = {2, Vec(0.3f, 0, 0)};
  return a;
}

// The world positions of every bone of skeleton s posed by anim at time t.
std::vector<Vec> RetargetWorld(const Skeleton &s, const Animation &anim, Flt t) {
  AnimatedSkeleton posed;
  posed.create(&s, 1, MatrixIdentity);
  SkelAnim binding(s, anim);
  posed.clear();
  posed.animate(binding, t, 1);
  posed.updateMatrix(MatrixIdentity);
  std::vector<Vec> out;
  for (Int i = 0; i < s.bones.elms(); i++) out.push_back(s.bones[i].pos * posed.bones[i].matrix);
  return out;
}
}  // namespace

TEST(AnimationRetarget, CollectTimesMergesWithinTolerance) {
  AnimKeys k;
  k.poss.setNum(3);
  k.poss[0].time = 1;
  k.poss[1].time = 0.5f;
  k.poss[2].time = 1.00002f;
  RetargetTimes orn, pos, scale;
  pos.New() = 0.75f;
  AnimKeysCollectTimes(k, orn, pos, scale);
  ASSERT_EQ(pos.elms(), 3);
  EXPECT_EQ(pos[0], 0.5f);
  EXPECT_EQ(pos[1], 0.75f);
  EXPECT_EQ(pos[2], 1);
  EXPECT_EQ(orn.elms() + scale.elms(), 0);
}

// Onto a copy of the source every key comes back; a bone the source lacks gets none.
TEST(AnimationRetarget, IdenticalSkeletonKeepsKeys) {
  const Skeleton source = RetargetArm(1, 1);
  Skeleton target = TestSkeleton({{"Root", -1, Vec(0, 0, 0)}, {"Arm", 0, Vec(0, 0, 1)}, {"Hand", 1, Vec(0, 0, 2)}, {"Tail", 0, Vec(0, 0, -1)}});
  const Animation in = RetargetMotion();
  Animation out = in;
  out.retarget(source, target);
  ASSERT_EQ(out.bones.elms(), 3);
  EXPECT_EQ(out.findBoneI("Tail"), -1);
  for (Int b = 0; b < 3; b++) {
    EXPECT_STREQ(out.bones[b].name, in.bones[b].name);
    const AnimKeys &got = out.bones[b].keys, &want = in.bones[b].keys;
    ASSERT_EQ(got.orns.elms(), want.orns.elms()) << b;
    ASSERT_EQ(got.poss.elms(), want.poss.elms()) << b;
    for (Int k = 0; k < got.orns.elms(); k++) {
      EXPECT_EQ(got.orns[k].time, want.orns[k].time);
      EXPECT_NEAR((got.orns[k].orn.dir - want.orns[k].orn.dir).length(), 0, 1e-6f) << b << " " << k;
      EXPECT_NEAR((got.orns[k].orn.perp - want.orns[k].orn.perp).length(), 0, 1e-6f) << b << " " << k;
    }
    for (Int k = 0; k < got.poss.elms(); k++) EXPECT_EQ(got.poss[k].pos, want.poss[k].pos) << b << " " << k;
  }
}

// Onto an arm of other proportions the keys are rebuilt by posing: every target bone's world
// position follows its source namesake's within 1e-3 at 20 times.
TEST(AnimationRetarget, OtherOffsetsRebuiltByPosing) {
  const Skeleton source = RetargetArm(1, 1), target = RetargetArm(1.4f, 0.6f);
  const Animation in = RetargetMotion();
  Animation out = in;
  out.retarget(source, target);
  EXPECT_GE(out.bones.elms(), 3);
  for (Int s = 0; s < 20; s++) {
    Flt t = 2 * Flt(s) / 19;
    std::vector<Vec> want = RetargetWorld(source, in, t), got = RetargetWorld(target, out, t);
    for (Int b = 0; b < 3; b++) EXPECT_NEAR((got[size_t(b)] - want[size_t(b)]).length(), 0, 1e-3f) << "bone " << b << " at " << t;
  }
}

// adjustForSkeleton: the same skeleton changes nothing; a bone moved by 1 unit gains the opposite
// offset on every position key, and a key at 0 where it had none.
TEST(AnimationRetarget, AdjustForMovedBone) {
  const Skeleton old_arm = RetargetArm(1, 1);
  const Animation in = RetargetMotion();
  Animation same = in;
  same.adjustForSkeleton(old_arm, old_arm);
  ASSERT_EQ(same.bones.elms(), 3);
  EXPECT_EQ(same.bones[0].keys.poss[1].pos, in.bones[0].keys.poss[1].pos);

  Skeleton root_moved = old_arm, hand_moved = old_arm;
  for (SkelBone &b : root_moved.bones) b.pos.x += 1;  // the root moved, its children with it
  hand_moved.bones[2].pos.x += 1;
  Animation root_adjusted = in;
  root_adjusted.adjustForSkeleton(old_arm, root_moved);
  ASSERT_EQ(root_adjusted.bones[0].keys.poss.elms(), 2);
  EXPECT_NEAR((root_adjusted.bones[0].keys.poss[0].pos - Vec(-1, 0, 0)).length(), 0, 1e-5f);
  EXPECT_NEAR((root_adjusted.bones[0].keys.poss[1].pos - Vec(-0.7f, 0, 0)).length(), 0, 1e-5f);
  EXPECT_EQ(root_adjusted.bones[1].keys.poss.elms(), 0);  // the arm sits on the root as before

  Animation hand_adjusted = in;
  hand_adjusted.adjustForSkeleton(old_arm, hand_moved);
  const AnimBone *hand = hand_adjusted.findBone("Hand");
  ASSERT_TRUE(hand);
  ASSERT_EQ(hand->keys.poss.elms(), 1);
  EXPECT_EQ(hand->keys.poss[0].time, 0);
  EXPECT_NEAR((hand->keys.poss[0].pos - Vec(-1, 0, 0)).length(), 0, 1e-5f);
}

// The whole use: the animation and its skeleton read from their files, the animation retargeted
// to a re-proportioned copy of the skeleton saved under another name, saved, read back, and
// posing the copy as the source poses the original.
TEST(AnimationRetarget, FromFilesToACopyAndBack) {
  XNTest::TempFolder folder;
  const std::string skel_file = folder / "arm.skel", copy_file = folder / "long_arm.skel", anim_file = folder / "wave.anim",
                    moved_file = folder / "long_wave.anim";
  ASSERT_TRUE(RetargetArm(1, 1).save(XNTest::Name(skel_file)));
  ASSERT_TRUE(RetargetMotion().save(XNTest::Name(anim_file)));
  Skeleton source, copy;
  Animation anim;
  ASSERT_TRUE(source.load(XNTest::Name(skel_file)));
  ASSERT_TRUE(anim.load(XNTest::Name(anim_file)));
  copy = source;
  for (Int b = 1; b < copy.bones.elms(); b++) copy.bones[b].pos.z *= 1.5f;
  ASSERT_TRUE(copy.save(XNTest::Name(copy_file)));
  ASSERT_TRUE(copy.load(XNTest::Name(copy_file)));
  const Animation original = anim;
  anim.retarget(source, copy);
  ASSERT_TRUE(anim.save(XNTest::Name(moved_file)));
  Animation loaded;
  ASSERT_TRUE(loaded.load(XNTest::Name(moved_file)));
  for (Int s = 0; s < 20; s++) {
    Flt t = 2 * Flt(s) / 19;
    std::vector<Vec> want = RetargetWorld(source, original, t), got = RetargetWorld(copy, loaded, t);
    for (Int b = 0; b < 3; b++) EXPECT_NEAR((got[size_t(b)] - want[size_t(b)]).length(), 0, 1e-3f) << "bone " << b << " at " << t;
  }
}
