// Skeleton records, lookups and their fatal texts, bone sorting, bone shapes and the text form.
#include "animation/Skeleton.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "animation/SkeletonCache.h"
#include "engine/animation/SkeletonSupport.h"
#include "file/TextNode.h"
#include "memory/Memt.h"
#include "support/BuiltData.h"
#include "support/ExactText.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::TestSkeleton;

namespace {
// Writes each bone as name:parent[childrenOffset+childrenNum], so one string comparison covers
// order, parents and children lists. "arm:0[4+1]" is a bone under bone 0 with one child, at index
// 4; a parent of 255 is printed as -1.
std::string SkeletonOrder(const Skeleton &s) {
  std::string out;
  for (const SkelBone &b : s.bones)
    out += std::string(b.name) + ":" + std::to_string(b.parent == 255 ? -1 : b.parent) + "[" + std::to_string(b.childrenOffset) + "+" +
           std::to_string(b.childrenNum) + "] ";
  return out;
}

// Each entry is followed by a comma, the last one too, so expected strings end in a comma.
std::string TableText(const Memt<Byte> &t) {
  std::string s;
  for (Int i = 0; i < t.elms(); i++) s += std::to_string(t[i]) + ",";
  return s;
}

// name=value{children} for every node, in order.
std::string NodesText(const Memc<TextNode> &nodes) {
  // An empty value leaves out the '=' and a node without children leaves out the braces, so
  // expected text shows neither for them. Children go through the same function, which gives forms
  // like "a{b=1;};".
  std::string out;
  for (const TextNode &n : nodes) {
    out += XNTest::Narrow(n.name);
    if (n.value.length()) {
      out += '=';
      out += XNTest::Narrow(n.value);
    }
    if (n.nodes.elms()) {
      out += '{';
      out += NodesText(n.nodes);
      out += '}';
    }
    out += ';';
  }
  return out;
}
}  // namespace

TEST(Skeleton, NewRecordsAndCopies) {
  SkelBone b;
  EXPECT_EQ(b.dir, Vec(0, 0, 1));
  EXPECT_EQ(b.perp, Vec(0, 1, 0));
  EXPECT_EQ(b.parent, 255);
  EXPECT_EQ(b.length, 0.3f);
  EXPECT_EQ(b.width, 0.2f);
  EXPECT_EQ(b.frac, 0.3f);
  // The radius equals length times width, 0.3 * 0.2. The centre and up axis of a new shape do not
  // follow the bone's dir; they do once setBoneShapes() has run.
  EXPECT_EQ(b.shape.r, 0.06f);
  EXPECT_EQ(b.shape.h, 0.3f);
  EXPECT_EQ(b.shape.pos, Vec(0, 0, 0.5f));
  EXPECT_EQ(b.shape.up, Vec(0, 1, 0));
  EXPECT_EQ(b.type, BONE_UNKNOWN);
  for (Char8 c : b.name) EXPECT_EQ(c, 0);
  EXPECT_EQ(SkelPoint().bone, 255);

  Skeleton s = TestSkeleton({{"root", -1}, {"arm", 0}});
  s.points.setNum(1);
  // Two bones of 132 bytes and one point of 72, together 336. The version 5 file test counts on
  // the same record sizes.
  EXPECT_EQ(s.bonesSize(), 264);
  EXPECT_EQ(s.pointsSize(), 72);
  EXPECT_EQ(s.dataSize(), 336);
  // Bindings are never copied and go with every copy, assignment and del.
  XNTest::AddUnboundBinding(s, u"walk");
  Skeleton copy(s);
  EXPECT_EQ(copy.skelAnims.elms(), 0);
  EXPECT_EQ(copy.bones.elms(), 2);
  // Gives the target a binding of its own, so that the assignment has something to drop.
  XNTest::AddUnboundBinding(copy, u"run");
  copy = s;
  EXPECT_EQ(copy.skelAnims.elms(), 0);
  EXPECT_STREQ(copy.bones[1].name, "arm");
  // Being copied from leaves the source's own binding in place.
  EXPECT_EQ(s.skelAnims.elms(), 1);
  s.del();
  EXPECT_EQ(s.skelAnims.elms() + s.bones.elms() + s.points.elms(), 0);
}

TEST(Skeleton, LookupsByNameAndClassification) {
  // Bones 0 and 1 differ only in case and get the same type below, as do the names of the two
  // points, so the cases show which index wins a tie.
  Skeleton s = TestSkeleton({{"Arm", -1}, {"arm", -1}, {"Leg", -1}, {"", -1}});
  for (Int i : {0, 1}) s.bones[i].type = BONE_HAND;
  s.points.setNum(2);
  s.points[0].setName("tip");
  s.points[1].setName("TIP");
  // All lookups run while this array is built. getBoneI and getPointI end the process on a miss,
  // so they are given only names that exist.
  const struct {
    Int found, expected;
  } cases[] = {
      {s.findBoneI("ARM"), 1},  // the higher of two equal names
      {s.findBoneI("missing", BONE_HAND, 0, 0), 0},  // the type fallback takes the lower
      {s.findBoneI(BONE_HAND, 0, 0), 1},  // the lookup by type the higher
      {s.findBoneI("Leg", BONE_HAND, 0, 0), 2},  // a name before any type
      {s.findBoneI("", BONE_UNKNOWN, 0, 0), 3},  // an empty name finds an empty bone here only
      {s.findBoneI(""), -1},
      {s.findBoneI(nullptr), -1},
      {s.findBoneI("missing", BONE_UNKNOWN, 0, 0), -1},
      {s.findBoneI(BONE_UNKNOWN, 0, 0), -1},
      {s.findBoneI(BONE_HAND, 1, 0), -1},
      {s.findPointI("Tip"), 1},
      {s.findPointI("none"), -1},
      {s.getBoneI("leg"), 2},
      {s.getPointI("tip"), 1},
  };
  for (Int i = 0; i < Int(std::size(cases)); i++) EXPECT_EQ(cases[i].found, cases[i].expected) << i;
  // The pointer forms make the same choices as the index forms, with null in place of -1 on a
  // miss.
  EXPECT_EQ(s.findBone("arm"), &s.bones[1]);
  EXPECT_EQ(s.findBone(BONE_HAND, 0, 0), &s.bones[1]);
  EXPECT_EQ(s.findBone("x", BONE_HAND, 0, 0), &s.bones[0]);
  EXPECT_EQ(s.findBone("x"), nullptr);
  EXPECT_EQ(s.findPoint("x"), nullptr);
  EXPECT_EQ(&s.getBone("LEG"), &s.bones[2]);
  EXPECT_EQ(&s.getPoint("tip"), &s.points[1]);
}

// EXPECT_EXIT runs its statement in a child process, so the exit with 255 does not end the test
// itself. A skeleton outside the cache gets the text without a file name.
TEST(SkeletonDeathTest, MissingNamesStopWithTheSkeletonsCacheName) {
  Skeleton outside = TestSkeleton({{"root", -1}});
  EXPECT_EXIT(outside.getBone("Nope"), testing::ExitedWithCode(255), XNTest::ExactLine("Bone \"Nope\" not found in skeleton."));
  EXPECT_EXIT(outside.getPointI("Tip"), testing::ExitedWithCode(255), XNTest::ExactLine("Point \"Tip\" not found in skeleton."));
  XNTest::TempFolder folder;
  // The file has to be on disk before require() asks for it by name; that name is the one quoted
  // in the messages below.
  ASSERT_TRUE(outside.save(XNTest::Name(folder / "hero.skel")));
  XNTest::BuiltData data(folder.path);
  Skeleton *cached = Skeletons.require(u"hero.skel", nullptr, false);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->getBoneI("ROOT"), 0);
  EXPECT_EXIT(cached->getBoneI("Nope"), testing::ExitedWithCode(255), XNTest::ExactLine("Bone \"Nope\" not found in skeleton \"hero.skel\"."));
  EXPECT_EXIT(cached->getPoint("Tip"), testing::ExitedWithCode(255), XNTest::ExactLine("Point \"Tip\" not found in skeleton \"hero.skel\"."));
  // The pointer in cached must not be used after this.
  Skeletons.del();
}

TEST(Skeleton, SortBonesParentsFirstWithChildrenLists) {
  // Children before parents; "loop" is its own parent, "far" hangs from the loop.
  Skeleton s = TestSkeleton({{"hand", 2}, {"loop", 1}, {"arm", 4}, {"far", 1}, {"root", -1}, {"leg", 4}, {"head", -1}});
  // One point on a bone that moves, one on a bone that is dropped and one on no bone.
  s.points.setNum(3);
  s.points[0].bone = 0;
  s.points[1].bone = 1;
  s.points[2].bone = 255;
  Memt<Byte> table;
  s.sortBones(table);
  // Children of one bone must lie next to each other, since a list is only an offset and a count:
  // root's [2+2] covers arm and leg. Bones without children have offset 0.
  EXPECT_EQ(SkeletonOrder(s), "root:-1[2+2] head:-1[0+0] arm:0[4+1] leg:0[0+0] hand:2[0+0] ");
  // Indexed by the old position and holding the new one: hand went from 0 to 4, root from 4 to 0.
  // The loop and the bone hanging from it are dropped, marked 255.
  EXPECT_EQ(TableText(table), "4,255,2,255,0,3,1,");
  EXPECT_EQ(s.points[0].bone, 4);
  EXPECT_EQ(s.points[1].bone, 255);
  EXPECT_EQ(s.points[2].bone, 255);
  EXPECT_TRUE(s.bonesOrdered());
  // Sorting a sorted skeleton changes nothing.
  s.sortBones(table);
  // The table is sized anew for the five bones left, not the seven of the first sort.
  EXPECT_EQ(TableText(table), "0,1,2,3,4,");
  EXPECT_EQ(SkeletonOrder(s), "root:-1[2+2] head:-1[0+0] arm:0[4+1] leg:0[0+0] hand:2[0+0] ");
  // Children lists that hold other bones than the children break the order.
  s.bones[0].childrenNum = 1;
  // The list now ends before leg, whose parent is still bone 0.
  EXPECT_FALSE(s.bonesOrdered());
}

TEST(Skeleton, BoneRemapOutsideTheTableIsNone) {
  Skeleton s = TestSkeleton({{"a", -1}, {"b", 0}, {"c", 1}});
  s.points.setNum(1);
  s.points[0].bone = 2;
  // Two entries for three bones: parent 0 becomes 1, parent 1 becomes 0, and the point's bone 2
  // lies past the end. The remap rewrites references only; bones keep their places, and b even
  // ends up as its own parent.
  Byte table[] = {1, 0};
  s.boneRemap(Memp<Byte>(table, 2));
  EXPECT_EQ(s.bones[1].parent, 1);
  EXPECT_EQ(s.bones[2].parent, 0);
  EXPECT_EQ(s.bones[0].parent, 255);
  EXPECT_EQ(s.points[0].bone, 255);
}

TEST(Skeleton, BodyPartShapesReachDownInLineChildren) {
  // A body-part bone from z 0 to 1 (radius 0.2); children start at z 0.9 and are 0.5 long.
  const Vec z(0, 0, 1);
  // The body bone is a root, so its shape starts at z 0 and the centre is half of h. One child
  // gives 0.9 + 0.5 = 1.4, a grandchild adds 0.5 for 1.9. A sideways shift of 0.05 still counts as
  // in line, 0.5 does not.
  const struct {
    const char *what;
    Skeleton skel;
    Flt h, centre;
  } cases[] = {
      {"a single in-line child: to its end", TestSkeleton({{"body", -1, Vec(0, 0, 0), z, 1, BONE_BODY_PART}, {"child", 0, Vec(0, 0, 0.9f), z, 0.5f}}), 1.4f, 0.7f},
      {"down a chain of single children",
       TestSkeleton({{"body", -1, Vec(0, 0, 0), z, 1, BONE_BODY_PART}, {"child", 0, Vec(0, 0, 0.9f), z, 0.5f}, {"grandchild", 1, Vec(0, 0, 1.4f), z, 0.5f}}), 1.9f, 0.95f},
      {"to the start of a body-part child", TestSkeleton({{"body", -1, Vec(0, 0, 0), z, 1, BONE_BODY_PART}, {"child", 0, Vec(0, 0, 0.9f), z, 0.5f, BONE_BODY_PART}}), 0.9f, 0.45f},
      {"two in-line children: its own end",
       TestSkeleton({{"body", -1, Vec(0, 0, 0), z, 1, BONE_BODY_PART}, {"a", 0, Vec(0, 0, 0.9f), z, 0.5f}, {"b", 0, Vec(0.05f, 0, 0.9f), z, 0.5f}}), 1, 0.5f},
      {"a child off the line: its own end", TestSkeleton({{"body", -1, Vec(0, 0, 0), z, 1, BONE_BODY_PART}, {"side", 0, Vec(0.5f, 0, 0.9f), z, 0.5f}}), 1, 0.5f},
      {"not a body part: its own end", TestSkeleton({{"body", -1, Vec(0, 0, 0), z, 1}, {"child", 0, Vec(0, 0, 0.9f), z, 0.5f}}), 1, 0.5f},
  };
  for (const auto &c : cases) {
    Skeleton s = c.skel;
    // TestSkeleton makes no children lists; sorting fills them before the shapes are computed.
    s.sortBones();
    // The bone runs along z, so an x of 1 in the shape's centre can only come from this offset,
    // which leaves radius and height alone.
    s.bones[0].offset = Vec(1, 0, 0);
    s.setBoneShapes();
    const Capsule &shape = s.bones[0].shape;
    EXPECT_FLOAT_EQ(shape.r, 0.2f) << c.what;
    EXPECT_NEAR(shape.h, c.h, 1e-6f) << c.what;
    EXPECT_NEAR(shape.pos.z, c.centre, 1e-6f) << c.what;
    EXPECT_EQ(shape.pos.x, 1) << c.what;
    EXPECT_EQ(shape.up, z) << c.what;
  }
  // A child starts its shape one radius before its start; a short bone is at least 2r high.
  Skeleton s = TestSkeleton({{"body", -1, Vec(0, 0, 0), z, 1}, {"child", 0, Vec(0, 0, 1), z, 0.5f}, {"stub", 1, Vec(0, 0, 1.5f), z, 0.01f}});
  // The stub's radius becomes 0.01 * 1, which makes its expected height 2 * 0.01.
  s.bones[2].width = 1;
  s.sortBones();
  s.setBoneShapes();
  // The radius is 0.5 * 0.2 = 0.1, so the shape runs from 0.9 to 1.5: height 0.6, centre 1.2.
  EXPECT_NEAR(s.bones[1].shape.h, 0.6f, 1e-6f);
  EXPECT_NEAR(s.bones[1].shape.pos.z, 1.2f, 1e-6f);
  EXPECT_NEAR(s.bones[2].shape.h, 0.02f, 1e-6f);
}

TEST(Skeleton, TextFormOfBonesAndPoints) {
  Skeleton s = TestSkeleton({{"root", -1, Vec(0, 1, 0), Vec(0, 1, 0), 0.5f}, {"arm", 0, Vec(1, 1.5f, 0), Vec(1, 0, 0), 0.25f, BONE_BODY_PART}});
  s.bones[1].width = 0.125f;
  s.bones[1].frac = 0.5f;
  s.points.setNum(2);
  s.points[0].setName("tip");
  s.points[0].bone = 1;
  s.points[1].setName("free");
  Memc<TextNode> nodes;
  s.save(nodes);
  // Parents and point bones are written by name, not by index, and left out when there is none, as
  // for root and free. Shape, offset and type do not appear in this form.
  EXPECT_EQ(NodesText(nodes),
            "Bones{"
            "root{Dir=0, 1, 0;Perp=0, 0, 1;Pos=0, 1, 0;Length=0.5;Width=0.2;Frac=0.3;Flag=0;};"
            "arm{Dir=1, 0, 0;Perp=0, 1, 0;Pos=1, 1.5, 0;Length=0.25;Width=0.125;Frac=0.5;Flag=1;Parent=root;};};"
            "Points{tip{Dir=0, 0, 1;Perp=0, 1, 0;Pos=0, 0, 0;Bone=arm;};free{Dir=0, 0, 1;Perp=0, 1, 0;Pos=0, 0, 0;};};");
  Memc<TextNode> none;
  Skeleton().save(none);
  // An empty skeleton adds no nodes, not even empty Bones and Points.
  EXPECT_EQ(none.elms(), 0);
}
