#include "animation/BoneMap.h"

#include <gtest/gtest.h>

#include <string>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "memory/Memt.h"

using namespace XN;

namespace {
// Bones "name:parent" in order, parent -1 for none.
Skeleton BoneMapSkeleton(std::initializer_list<std::pair<CChar8 *, Int>> bones) {
  Skeleton s;
  s.bones.setNum(Int(bones.size()));
  Int i = 0;
  for (const auto &b : bones) {
    s.bones[i].setName(b.first);
    s.bones[i++].parent = b.second < 0 ? SkelNoBone : Byte(b.second);
  }
  return s;
}

std::string BoneMapText(const BoneMap &m) {
  std::string s;
  for (Int i = 0; i < m.count(); i++) s += std::string(m.name(i)) + ":" + std::to_string(m.parent(i) == 255 ? -1 : m.parent(i)) + ";";
  return s;
}

std::string BoneMapTableText(const Memt<Byte> &t) {
  std::string s;
  for (Int i = 0; i < t.elms(); i++) s += std::to_string(t[i]) + ",";
  return s;
}

const Skeleton BoneMapArm = BoneMapSkeleton({{"root", -1}, {"arm", 0}, {"hand", 1}, {"finger", 2}});
}  // namespace

TEST(BoneMap, CreateSameRename) {
  BoneMap m;
  EXPECT_EQ(m.name(0), nullptr);
  EXPECT_EQ(m.namesSize(), 0);
  m.create(BoneMapArm);
  EXPECT_EQ(BoneMapText(m), "root:-1;arm:0;hand:1;finger:2;");
  EXPECT_EQ(m.namesSize(), 5 + 4 + 5 + 7);
  EXPECT_TRUE(m.same(BoneMapArm));
  EXPECT_FALSE(m.rename("elbow", "x"));
  EXPECT_TRUE(m.rename("HAND", "palm"));  // names compare without case
  EXPECT_EQ(BoneMapText(m), "root:-1;arm:0;palm:1;finger:2;");
  EXPECT_FALSE(m.same(BoneMapArm));
  BoneMap copy = m;
  EXPECT_EQ(BoneMapText(copy), BoneMapText(m));
  EXPECT_EQ(m.name(4), nullptr);
}

TEST(BoneMap, RemapByNameBorrowsParents) {
  BoneMap m;
  m.create(BoneMapArm);
  Memt<Byte> table;
  const struct {
    Skeleton skel;
    CChar8 *expected;
  } cases[] = {
      // Reordered, names in another case, a duplicate name: the highest index wins.
      {BoneMapSkeleton({{"FINGER", -1}, {"x", -1}, {"Hand", -1}, {"arm", -1}, {"root", -1}, {"hand", -1}}), "4,3,5,0,"},
      // No finger: it takes the hand's index.
      {BoneMapSkeleton({{"root", -1}, {"arm", 0}, {"hand", 1}}), "0,1,2,2,"},
      // No root: it and every unmatched descendant get 255.
      {BoneMapSkeleton({{"hand", -1}, {"other", -1}}), "255,255,0,0,"},
  };
  for (const auto &c : cases) {
    m.remap(c.skel, table);
    EXPECT_EQ(BoneMapTableText(table), c.expected);
  }
}

TEST(BoneMap, ReorderDropsAndFills) {
  BoneMap m;
  m.create(BoneMapArm);
  // arm dropped, finger to 0, hand to 2, root to 3; nothing maps to 1.
  Byte order[] = {3, 255, 2, 0};
  m.reorder(Memp<Byte>(order, 4));
  EXPECT_EQ(BoneMapText(m), "finger:2;:-1;hand:-1;root:-1;");
  BoneMap empty;
  empty.reorder(Memp<Byte>(order, 4));
  EXPECT_EQ(empty.count(), 0);
}

TEST(BoneMap, FileFormsRoundTripAndRefuseBadData) {
  BoneMap m, back;
  m.create(BoneMapArm);
  for (Bool old : {false, true}) {
    File f;
    f.writeMem();
    EXPECT_TRUE(old ? m.saveOld(f) : m.save(f));
    f.pos(0);
    EXPECT_TRUE(old ? back.loadOld(f) : back.load(f));
    EXPECT_EQ(BoneMapText(back), BoneMapText(m));
    EXPECT_TRUE(f.end());
    // Every cut-short file fails and leaves the map empty.
    Long size = f.size();
    for (Long cut = 1; cut < size; cut++) {
      Memt<Byte> bytes;
      bytes.setNum(Int(size));
      f.pos(0);
      f.getN(bytes.data(), Int(size));
      File shorter(bytes.data(), Int(cut));
      back.create(BoneMapArm);
      EXPECT_FALSE(old ? back.loadOld(shorter) : back.load(shorter)) << cut;
      EXPECT_EQ(back.count(), 0);
    }
  }
  // An empty map is a single count of 0 in either form, and loads back empty.
  BoneMap empty;
  for (Bool old : {false, true}) {
    File f;
    f.writeMem();
    EXPECT_TRUE(old ? empty.saveOld(f) : empty.save(f));
    EXPECT_EQ(f.size(), old ? 4 : 1);
    f.pos(0);
    EXPECT_EQ(f.getByte(), 0);
    f.pos(0);
    back.create(BoneMapArm);
    EXPECT_TRUE(old ? back.loadOld(f) : back.load(f));
    EXPECT_EQ(back.count(), 0);
    EXPECT_TRUE(f.end());
  }
  // A name offset outside the names block, or a name without its terminator, is refused.
  const Byte outside[] = {1, 2, 255, 5, 'a', 0};
  const Byte unterminated[] = {1, 2, 255, 0, 'a', 'b'};
  for (const Byte *data : {outside, unterminated}) {
    File bad(data, 6);
    back.create(BoneMapArm);
    EXPECT_FALSE(back.load(bad));
    EXPECT_EQ(back.count(), 0);
  }
}

TEST(Skeleton, HierarchyDistanceAndFind) {
  // Two trees: root(0) <- arm(1) <- hand(2), root(0) <- leg(3); other(4) alone.
  Skeleton s = BoneMapSkeleton({{"root", -1}, {"arm", 0}, {"hand", 1}, {"leg", 0}, {"other", -1}});
  const struct {
    Int a, b, steps;
  } cases[] = {{2, 2, 0}, {2, 1, 1}, {2, 3, 3}, {2, 4, 4}, {-1, 2, 3}, {2, 99, 3}, {-1, -1, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(s.boneDistance(c.a, c.b), c.steps) << c.a << " " << c.b;
    EXPECT_EQ(s.boneDistance(c.b, c.a), c.steps) << c.a << " " << c.b;
  }
  EXPECT_EQ(s.findBoneI("HAND"), 2);
  EXPECT_EQ(s.findBoneI(""), -1);
  EXPECT_EQ(s.findBoneI(nullptr), -1);
  // A bone name is cut to 31 bytes and terminated.
  s.bones[0].setName(std::string(40, 'n').c_str());
  EXPECT_EQ(std::string(s.bones[0].name), std::string(31, 'n'));
}
