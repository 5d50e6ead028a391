// The "SKEL" file: version 5 written and read back byte for byte, the older versions from
// committed files, bad files, saving and loading by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "animation/Skeleton.h"
#include "application/Application.h"
#include "engine/animation/SkeletonSupport.h"
#include "file/File.h"
#include "services/Language.h"
#include "support/ByteWriter.h"
#include "support/ExactText.h"
#include "support/SafeSave.h"
#include "support/TestPaths.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::TestSkeleton;

namespace {
Bytes SkeletonBytes(const Skeleton &s) {
  return XNTest::Written([&](File &f) { return s.save(f); });
}
bool LoadSkeleton(Skeleton &s, const Bytes &b) {
  File f(b.data(), Int(b.size()));
  return s.load(f);
}
Bytes Fixture(const std::string &name) { return XNTest::ReadBytes(std::string(XNTest::TestSources) + "/engine/animation/skeletons/" + name); }

// A skeleton with every stored field set to something of its own.
Skeleton FullSkeleton() {
  Skeleton s = TestSkeleton({{"Pelvis", -1, Vec(0, 1, 0), Vec(0, 1, 0), 0.5f}, {"L Thigh", 0, Vec(-0.2f, 1, 0), Vec(0, -1, 0), 0.4f, BONE_BODY_PART}});
  s.sortBones();
  s.setBoneTypes();
  s.setBoneShapes();
  s.bones[1].offset = Vec(0.5f, 0.25f, -1);
  s.bones[1].frac = 0.75f;
  s.bones[0].type = BONE_WING;  // kept as stored, though the name says otherwise
  s.points.setNum(1);
  s.points[0].setName("Knee");
  s.points[0].bone = 1;
  s.points[0].pos = Vec(1, 2, 3);
  return s;
}

std::string Names(const Skeleton &s) {
  std::string out;
  for (const SkelBone &b : s.bones) out += std::string(b.name) + "|";
  for (const SkelPoint &p : s.points) out += std::string(p.name) + "@" + std::to_string(p.bone) + "|";
  return out;
}
}  // namespace

TEST(SkeletonFile, Version5RoundTripsByteForByte) {
  Skeleton s = FullSkeleton();
  Bytes saved = SkeletonBytes(s);
  ASSERT_EQ(saved.size(), 5u + 1 + 1 + 2 * 132 + 72);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 5), "SKEL\x05");
  EXPECT_EQ(saved[5], 2);
  EXPECT_EQ(saved[6], 1);
  // The bone record's fields at their offsets.
  const Byte *bone1 = &saved[7 + 132];
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bone1 + 36)), "L Thigh");
  EXPECT_EQ(bone1[68], 0);              // parent
  EXPECT_EQ(bone1[71], BONE_BODY_PART);  // flag
  EXPECT_EQ(bone1[72], BONE_UPPER_LEG);
  EXPECT_EQ(SByte(bone1[73]), -1);
  Flt frac;
  std::memcpy(&frac, bone1 + 84, 4);
  EXPECT_EQ(frac, 0.75f);

  Skeleton back = TestSkeleton({{"old", -1}});
  XNTest::AddUnboundBinding(back, u"walk");
  ASSERT_TRUE(LoadSkeleton(back, saved));
  EXPECT_EQ(back.skelAnims.elms(), 0);
  EXPECT_EQ(SkeletonBytes(back), saved);
  EXPECT_EQ(back.bones[0].type, BONE_WING);
  EXPECT_EQ(back.bones[0].childrenOffset, 1);
  EXPECT_EQ(back.bones[0].childrenNum, 1);
  EXPECT_EQ(back.bones[1].shape.pos, s.bones[1].shape.pos);
  EXPECT_EQ(Names(back), "Pelvis|L Thigh|Knee@1|");
}

TEST(SkeletonFile, NamesFromFilesAreTerminated) {
  Skeleton s = TestSkeleton({{"a", -1}});
  s.points.setNum(1);
  std::memset(s.bones[0].name, 'b', 32);
  std::memset(s.points[0].name, 'p', 32);
  Skeleton back;
  ASSERT_TRUE(LoadSkeleton(back, SkeletonBytes(s)));
  EXPECT_EQ(std::string(back.bones[0].name), std::string(31, 'b'));
  EXPECT_EQ(std::string(back.points[0].name), std::string(31, 'p'));
}

TEST(SkeletonFile, Versions0And1KeepSixteenByteNames) {
  for (const char *file : {"v0.skel", "v1.skel"}) {
    SCOPED_TRACE(file);
    Skeleton s;
    ASSERT_TRUE(LoadSkeleton(s, Fixture(file)));
    EXPECT_EQ(Names(s), "RootBoneSixteen!|ABCDEFGHIJKLMNOP|PointNameSixteen@1|");
    for (Int i = 16; i < 32; i++) EXPECT_EQ(s.bones[1].name[i], 0);
    const SkelBone &b = s.bones[1];
    EXPECT_EQ(b.pos, Vec(0, 0.5f, 0));
    EXPECT_EQ(b.length, 0.25f);
    EXPECT_EQ(b.flag, BONE_BODY_PART);
    EXPECT_EQ(b.offset, Vec(0, 0, 0));  // not stored: a new bone's
    EXPECT_EQ(s.bones[0].childrenNum, 1);
    // Shapes are computed: the second bone ends 0.25 along x, its radius 0.05 before its start.
    EXPECT_NEAR(b.shape.h, 0.3f, 1e-6f);
    EXPECT_NEAR(b.shape.pos.x, 0.1f, 1e-6f);
    EXPECT_EQ(s.points[0].pos, Vec(1, 2, 3));
  }
}

TEST(SkeletonFile, Version2IsSortedClassifiedAndShaped) {
  // In the file: L Hand (under L Forearm), L Forearm (under Spine), Spine, Loop (its own
  // parent); points Grip on L Hand and Lost on Loop.
  Skeleton s;
  ASSERT_TRUE(LoadSkeleton(s, Fixture("v2.skel")));
  EXPECT_EQ(Names(s), "Spine|L Forearm|L Hand|Grip@2|Lost@255|");
  EXPECT_EQ(s.bones[0].parent, 255);
  EXPECT_EQ(s.bones[1].parent, 0);
  EXPECT_EQ(s.bones[2].parent, 1);
  EXPECT_EQ(s.bones[0].childrenOffset, 1);
  EXPECT_EQ(s.bones[0].childrenNum, 1);
  EXPECT_EQ(s.bones[1].childrenOffset, 2);
  EXPECT_EQ(s.bones[1].childrenNum, 1);
  EXPECT_EQ(s.bones[2].childrenNum, 0);
  EXPECT_EQ(s.bones[0].type, BONE_SPINE);
  EXPECT_EQ(s.bones[1].type, BONE_FOREARM);
  EXPECT_EQ(s.bones[2].type, BONE_HAND);
  // L Hand: 0.1 long and 0.5 wide from x 0.8: radius 0.05, from 0.75 (under a parent) to 0.9.
  const Capsule &hand = s.bones[2].shape;
  EXPECT_NEAR(hand.r, 0.05f, 1e-6f);
  EXPECT_NEAR(hand.h, 0.15f, 1e-6f);
  EXPECT_NEAR(hand.pos.x, 0.825f, 1e-6f);
  EXPECT_EQ(hand.up, Vec(1, 0, 0));
  // Spine, a root: from its start.
  EXPECT_NEAR(s.bones[0].shape.h, 0.5f, 1e-6f);
  EXPECT_NEAR(s.bones[0].shape.pos.y, 1.25f, 1e-6f);
}

TEST(SkeletonFile, BrokenOrderInNewerFilesIsRepaired) {
  // Version 5 with a bone whose parent comes after it, in a loop with that parent.
  Skeleton s = TestSkeleton({{"a", -1}, {"b", 2}, {"c", 1}, {"d", 0}});
  s.points.setNum(1);
  s.points[0].bone = 3;
  Skeleton back;
  ASSERT_TRUE(LoadSkeleton(back, SkeletonBytes(s)));
  EXPECT_EQ(Names(back), "a|d|@1|");
  EXPECT_TRUE(back.bonesOrdered());
  // A point on a bone past the end.
  s = TestSkeleton({{"a", -1}});
  s.points.setNum(1);
  s.points[0].bone = 7;
  ASSERT_TRUE(LoadSkeleton(back, SkeletonBytes(s)));
  EXPECT_EQ(back.points[0].bone, 255);
}

TEST(SkeletonFile, BadFilesFailEmpty) {
  const Bytes v5 = SkeletonBytes(FullSkeleton());
  Bytes version6 = v5, magic = v5;
  version6[4] = 6;
  magic[0] = 'X';
  // Counts the bytes cannot hold fail before anything is allocated.
  Bytes huge = XNTest::ByteWriter().magic("SKEL").byte(3).varuint(0x7FFFFFFF).varuint(0).b;
  Bytes huge_points = XNTest::ByteWriter().magic("SKEL").byte(5).varuint(0).varuint(0xFFFFFFFF).b;
  Bytes old_counts = XNTest::ByteWriter().magic("SKEL").byte(2).raw("\xFF\xFF\x00\x00", 4).b;
  for (const Bytes &bad : {version6, magic, huge, huge_points, old_counts}) {
    Skeleton s = FullSkeleton();
    EXPECT_FALSE(LoadSkeleton(s, bad));
    EXPECT_EQ(s.bones.elms() + s.points.elms(), 0);
  }
  // Every file cut short.
  for (const Bytes &whole : {v5, Fixture("v0.skel"), Fixture("v1.skel"), Fixture("v2.skel")}) {
    ASSERT_GT(whole.size(), 200u);
    for (size_t n = 0; n < whole.size(); n++) {
      Skeleton s = FullSkeleton();
      EXPECT_FALSE(LoadSkeleton(s, Bytes(whole.begin(), whole.begin() + Long(n)))) << n;
      EXPECT_EQ(s.bones.elms() + s.points.elms(), 0) << n;
    }
  }
}

TEST(SkeletonFile, SavesByNameThroughASibling) {
  Skeleton s = FullSkeleton();
  XNTest::ExpectSafeSave("Skeleton::save", [&](const Str &name) { return s.save(name); }, XNTest::ReadOnlyTarget::Replaced);
  XNTest::TempFolder folder;
  Str path = XNTest::Name(folder / "rig.skel");
  ASSERT_TRUE(s.save(path));
  Skeleton back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(SkeletonBytes(back), SkeletonBytes(s));
  EXPECT_FALSE(back.load(XNTest::Name(folder / "missing.skel")));
  EXPECT_EQ(back.bones.elms(), 0);
}

TEST(SkeletonFileDeathTest, LoadOrFailStopsInEnglishAndPolish) {
  EXPECT_EXIT(Skeleton().loadOrFail(u"missing.skel"), testing::ExitedWithCode(255), XNTest::ExactLine("Can't load Skeleton \"missing.skel\""));
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        Skeleton().loadOrFail(u"missing.skel");
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Nie można wczytać Szkieletu \"missing.skel\""));
}
