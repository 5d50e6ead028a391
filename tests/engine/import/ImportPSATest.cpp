#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ImportFiles.h"
#include "animation/Skeleton.h"
#include "math/Matrix.h"
#include "import/Import.h"
#include "import/ImportPSK.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "support/PSKFiles.h"

using namespace XN;
using XNTest::Narrow;

namespace {
// A PSA file written into a folder and imported with both outputs.
struct PSARun {
  XNTest::TempFolder dir;
  Skeleton skeleton;
  Memc<ImportAnimation> animations;
  Bool ok = false;

  explicit PSARun(const XNTest::Bytes &file, Bool want_skeleton = true) {
    ok = ImportPSA(dir.file("anims.psa", file), want_skeleton ? &skeleton : nullptr, animations);
  }
};

// Root, a child 10 along file z and a nub at its end; "walk" (rate 30, track time 0, 31 raw
// frames of time value 1) and "run" (rate 30, track time 45, the next 31 frames), each frame
// moving the child 1 along file x from its rest position.
XNTest::PSAFile PSAWalkRun() {
  XNTest::PSAFile f;
  f.bones = {{"Root", 0}, {"Child", 0, Quaternion(0, 0, 0, 1), Vec(0, 0, 10)}, {"Bip01 R Toe0Nub", 1, Quaternion(0, 0, 0, 1), Vec(0, 0, 2)}};
  f.infos = {{"walk", 3, 0, 30, 0, 31}, {"run", 3, 45, 30, 31, 31}};
  for (Int frame = 0; frame < 62; frame++)
    for (Int bone = 0; bone < 3; bone++) {
      XNTest::PSAKeyRecord key;
      key.position = f.bones[size_t(bone)].position + (bone == 1 ? Vec(1, 0, 0) : Vec(0, 0, 0));
      f.keys.push_back(key);
    }
  return f;
}
}  // namespace

TEST(ImportPSA, FramesBecomeSecondsAndKeysRelativeToTheRestPose) {
  PSARun run(PSAWalkRun().bytes());
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.animations.elms(), 2);
  const ImportAnimation &walk = run.animations[0], &runs = run.animations[1];
  EXPECT_EQ(Narrow(walk.name), "walk");
  EXPECT_EQ(Narrow(runs.name), "run");
  EXPECT_EQ(walk.fps, 30);
  EXPECT_FLOAT_EQ(walk.animation.length, 1);
  EXPECT_FLOAT_EQ(runs.animation.length, 1.5f);  // the track time over the rate
  // The nub's tracks leave with the nub; the other bones keep theirs.
  ASSERT_EQ(walk.animation.bones.elms(), 2);
  EXPECT_EQ(walk.animation.findBoneI("Bip01 R Toe0Nub"), -1);
  EXPECT_EQ(run.skeleton.findBoneI("Bip01 R Toe0Nub"), -1);
  const AnimBone *child = walk.animation.bones.data() + walk.animation.findBoneI("Child");
  ASSERT_EQ(child->keys.orns.elms(), 31);
  ASSERT_EQ(child->keys.poss.elms(), 31);
  for (Int k = 0; k < 31; k++) {
    EXPECT_NEAR(child->keys.orns[k].time, k / 30.0f, 1e-6f) << k;
    EXPECT_NEAR(child->keys.poss[k].time, k / 30.0f, 1e-6f) << k;
    // One along file x from the rest position is one along engine -x; a key at the rest rotation
    // leaves the bone's rest orientation.
    EXPECT_LT(Dist(child->keys.poss[k].pos, Vec(-1, 0, 0)), 1e-5f) << k;
  }
  // The skeleton in engine axes, parents first, and the animations named after its bones.
  ASSERT_EQ(run.skeleton.bones.elms(), 2);
  const SkelBone &bone = *run.skeleton.findBone("Child");
  EXPECT_LT(Dist(bone.pos, Vec(0, 10, 0)), 1e-5f);
  EXPECT_STREQ(child->name, "Child");

  // Without a skeleton asked for, the nub's tracks stay.
  PSARun bare(PSAWalkRun().bytes(), false);
  ASSERT_TRUE(bare.ok);
  EXPECT_EQ(bare.animations[0].animation.bones.elms(), 3);
  // Through Import: the animations alone.
  XNTest::TempFolder dir;
  Memc<ImportAnimation> list;
  EXPECT_TRUE(Import(dir.file("a.PSA", PSAWalkRun().bytes()), nullptr, nullptr, list, {}, {}));
  EXPECT_EQ(list.elms(), 2);
}

TEST(ImportPSA, KeyRotationsTurnTheBoneFromItsRest) {
  // A child whose key turns it 90 degrees about file z away from its rest rotation.
  XNTest::PSAFile f;
  f.bones = {{"Root", 0}, {"Child", 0, Quaternion(0, 0, 0, 1), Vec(0, 0, 10)}};
  f.infos = {{"turn", 2, 0, 1, 0, 2}};
  Quaternion turn;
  turn.setRotateZ(PI_2);
  f.keys = {{}, {Vec(0, 0, 10)}, {}, {Vec(0, 0, 10), turn}};
  PSARun run(f.bytes());
  ASSERT_TRUE(run.ok);
  const Animation &a = run.animations[0].animation;
  const AnimBone *child = a.bones.data() + a.findBoneI("Child");
  ASSERT_EQ(child->keys.orns.elms(), 2);
  const Orient &rest = child->keys.orns[0].orn, &turned = child->keys.orns[1].orn;
  // A quarter turn about file z, which the mirror into engine axes makes a quarter turn the
  // other way about z: dir (along z) stays, perp turns from y to x.
  EXPECT_LT(Dist(rest.dir, Vec(0, 0, 1)), 1e-5f);
  EXPECT_LT(Dist(rest.perp, Vec(0, 1, 0)), 1e-5f);
  Matrix3 back;
  back.setRotateZ(-PI_2);
  EXPECT_LT(Dist(turned.dir, rest.dir * back), 1e-5f);
  EXPECT_LT(Dist(turned.perp, rest.perp * back), 1e-5f);
  EXPECT_LT(Dist(turned.perp, Vec(1, 0, 0)), 1e-5f);
  EXPECT_NEAR(child->keys.orns[1].time, 1, 1e-6f);  // rate 1: a frame is a second
  EXPECT_FLOAT_EQ(a.length, 1);
}

TEST(ImportPSA, BadFilesGiveFalseWithOutputsEmpty) {
  const XNTest::Bytes whole = PSAWalkRun().bytes();
  for (size_t n = 0; n < whole.size(); n += 7) {
    PSARun cut(XNTest::Bytes(whole.begin(), whole.begin() + long(n)));
    EXPECT_FALSE(cut.ok) << n;
    EXPECT_EQ(cut.animations.elms(), 0) << n;
    EXPECT_EQ(cut.skeleton.bones.elms(), 0) << n;
  }
  for (const char *id : {"BONENAMES", "ANIMINFO", "ANIMKEYS"}) {
    size_t at = XNTest::PSKSectionAt(whole, id);
    ASSERT_NE(at, std::string::npos) << id;
    for (auto [offset, value] : {std::pair{24, 31}, {28, INT_MAX}, {28, INT_MIN}}) {
      XNTest::Bytes bad = whole;
      XNTest::PSKPatch(bad, at + size_t(offset), value);
      PSARun run(bad);
      EXPECT_FALSE(run.ok) << id << " " << offset;
      EXPECT_EQ(run.animations.elms(), 0) << id;
    }
  }
  // Frames passing the keys, at both ends, and animations claiming together more keys than
  // the section holds.
  struct Case {
    Int first, frames, bones;
  };
  for (Case c : {Case{32, 31, 3}, {0, 63, 3}, {-1, 31, 3}, {0, -1, 3}, {0, 31, -3}, {INT_MAX, INT_MAX, 3}, {0, 31, INT_MAX}, {0, 32, 3}}) {
    XNTest::PSAFile f = PSAWalkRun();
    f.infos[1].first = c.first;
    f.infos[1].frames = c.frames;
    f.infos[1].bones = c.bones;
    PSARun run(f.bytes());
    EXPECT_FALSE(run.ok) << c.first << " " << c.frames << " " << c.bones;
    EXPECT_EQ(run.animations.elms(), 0);
  }
  // An animation of fewer bones than the skeleton keys only those.
  XNTest::PSAFile fewer = PSAWalkRun();
  fewer.infos[1].bones = 1;
  PSARun run(fewer.bytes());
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.animations[1].animation.bones.elms(), 1);
}
