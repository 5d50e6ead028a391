// Bone classification by name and place.
#include "animation/BoneType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/Skeleton.h"
#include "base/Variant.h"
#include "engine/animation/SkeletonSupport.h"

using namespace XN;
using XNTest::TestBone;

namespace {
// The class one bone should end up with. The bone is named rather than indexed, so a list of these
// need not follow the order of the sorted skeleton.
struct BoneClass {
  CChar8 *bone;
  BoneType type;
  // The index carries the side as well: 0, 1, 2 count up on the +x side and -1, -2 count down on
  // the other. The sub value counts along a chain of one type, as in Spine1, Spine2, Spine3 giving
  // 0, 1, 2.
  Int index, sub;
};

// Joins the three values into one string, so that a failed comparison prints type, index and sub
// together. BoneTypeName gives null for a type without a name, and std::string cannot be built
// from null, hence the "?".
std::string ClassText(BoneType type, Int index, Int sub) {
  CChar8 *name = BoneTypeName(type);
  return std::string(name ? name : "?") + " " + std::to_string(index) + " " + std::to_string(sub);
}

// The classification of every named bone after setBoneTypes on the sorted skeleton.
void ExpectClasses(const char *what, const std::vector<TestBone> &bones, const std::vector<BoneClass> &expected) {
  Skeleton s = XNTest::TestSkeleton(bones);
  s.sortBones();
  s.setBoneTypes();
  for (const BoneClass &e : expected) {
    const SkelBone *b = s.findBone(e.bone);
    // A fatal assertion returns from this helper only, so a missing bone ends its own case and the
    // calling test goes on to the next one.
    ASSERT_NE(b, nullptr) << what << ": " << e.bone;
    EXPECT_EQ(ClassText(BoneType(b->type), b->typeIndex, b->typeSub), ClassText(e.type, e.index, e.sub)) << what << ": " << e.bone;
  }
}
}  // namespace

TEST(BoneType, NamesAndTheWordTest) {
  EXPECT_STREQ(BoneTypeName(BONE_UNKNOWN), "Unknown");
  EXPECT_STREQ(BoneTypeName(BONE_UPPER_ARM), "UpperArm");
  EXPECT_STREQ(BoneTypeName(BONE_CAPE), "Cape");
  EXPECT_EQ(BoneTypeName(BoneType(26)), nullptr);
  EXPECT_TRUE(BoneTypeCentre(BONE_TAIL));
  EXPECT_FALSE(BoneTypeCentre(BONE_EYE));
  // A word matches without regard to case but has to stand as a word of its own. A capital can
  // start one, as in BackSpine, while backspine and Forearm run on without a break and Spines has
  // a letter too many. An empty or null word matches nothing.
  const struct {
    CChar8 *name, *word;
    Bool has;
  } cases[] = {
      {"Char Spine1", "Spine", true}, {"BackSpine", "Spine", true}, {"spine", "Spine", true},   {"Spines", "Spine", false},
      {"backspine", "Spine", false},  {"Spine", "", false},         {"Spine", nullptr, false}, {"UpperArm", "arm", true},
      {"Forearm", "Arm", false},      {"Arm_L", "arm", true},       {"SpineSpine", "Spine", true},
  };
  for (const auto &c : cases) {
    SkelBone b;
    b.setName(c.name);
    // Streaming a null character pointer is not allowed, so the message spells it out.
    EXPECT_EQ(NameHasWord(b, c.word), c.has) << c.name << " " << (c.word ? c.word : "null");
  }
}

TEST(BoneType, Classification) {
  const Vec up(0, 1, 0), side(1, 0, 0);
  // Sides come from positions, not from the L or R in a name. In the last case both ears lie at x
  // -0.5, and R Ear gets -2 although it is higher, because its parent Low Eye has index 1 while L
  // Ear's parent Head2 has index 0.
  const struct {
    const char *what;
    std::vector<TestBone> bones;
    // Bones that merely set the scene, such as a parent or a spine, may be left out here; nothing
    // is checked for them.
    std::vector<BoneClass> expected;
  } cases[] = {
      {"forearm spellings, numbered from the highest",
       {{"LeftForearm", -1, Vec(0.1f, 4, 0)}, {"L_Forearm", -1, Vec(0.1f, 3, 0)}, {"Char L Forearm", -1, Vec(0.1f, 2, 0)}, {"forearm", -1, Vec(0.1f, 1, 0)}},
       {{"LeftForearm", BONE_FOREARM, 0, 0}, {"L_Forearm", BONE_FOREARM, 1, 0}, {"Char L Forearm", BONE_FOREARM, 2, 0}, {"forearm", BONE_FOREARM, 3, 0}}},
      {"a spine chain under a root of another type",
       {{"Root", -1}, {"Spine1", 0, Vec(0, 1, 0)}, {"Spine2", 1, Vec(0, 1.2f, 0)}, {"Spine3", 2, Vec(0, 1.4f, 0)}},
       {{"Root", BONE_UNKNOWN, 0, 0}, {"Spine1", BONE_SPINE, 0, 0}, {"Spine2", BONE_SPINE, 0, 1}, {"Spine3", BONE_SPINE, 0, 2}}},
      {"thighs by side",
       {{"Pelvis", -1}, {"L Thigh", 0, Vec(-0.2f, 0, 0)}, {"R Thigh", 0, Vec(0.2f, 0, 0)}},
       {{"L Thigh", BONE_UPPER_LEG, -1, 0}, {"R Thigh", BONE_UPPER_LEG, 0, 0}}},
      {"two arm bones above a hand",
       {{"Spine", -1}, {"L Arm1", 0, Vec(-0.2f, 1, 0), side}, {"L Arm2", 1, Vec(-0.4f, 1, 0), side}, {"L Hand", 2, Vec(-0.6f, 1, 0), side}},
       {{"L Arm1", BONE_UPPER_ARM, -1, 0}, {"L Arm2", BONE_FOREARM, -1, 0}, {"L Hand", BONE_HAND, -1, 0}}},
      {"digits under hands and feet",
       {{"Spine", -1}, {"R Hand", 0, Vec(0.5f, 1, 0)}, {"Thumb1", 1, Vec(0.6f, 1, 0)}, {"R Foot", 0, Vec(0.2f, 0, 0)}, {"Index1", 3, Vec(0.2f, 0, 0.1f)},
        {"Neck", 0, Vec(0, 1.5f, 0)}, {"Ring", 5, Vec(0, 1.6f, 0)}},
       {{"Thumb1", BONE_FINGER, 0, 0}, {"Index1", BONE_TOE, 0, 0}, {"Ring", BONE_UNKNOWN, 0, 0}, {"Neck", BONE_NECK, 0, 0}}},
      {"tails, pony tails and eyebrows",
       {{"PonyTail", -1}, {"TailBone", -1}, {"Eyebrows", -1}, {"Tail2", 1}},
       {{"PonyTail", BONE_UNKNOWN, 0, 0}, {"TailBone", BONE_TAIL, 0, 0}, {"Tail2", BONE_TAIL, 0, 1}, {"Eyebrows", BONE_EYEBROW, -1, 0}}},
      {"no spine: the centre is x 0",
       {{"Root", -1, Vec(5, 0, 0)}, {"L Hand", 0, Vec(-0.3f, 0, 0)}, {"R Hand", 0, Vec(0.3f, 0, 0)}},
       {{"L Hand", BONE_HAND, -1, 0}, {"R Hand", BONE_HAND, 0, 0}}},
      {"the centre is the first spine's x",
       {{"Spine", -1, Vec(1, 0, 0)}, {"Spine2", 0, Vec(9, 0, 0)}, {"A Hand", 0, Vec(0.5f, 0, 0)}, {"B Hand", 0, Vec(1.5f, 0, 0)}},
       {{"A Hand", BONE_HAND, -1, 0}, {"B Hand", BONE_HAND, 0, 0}}},
      {"at the centre: the children's side, or -x without children",
       {{"Spine", -1}, {"Hand", 0, Vec(0.005f, 0, 0)}, {"Ear", 0}, {"Ear tip", 2, Vec(0.5f, 0, 0)}},
       {{"Hand", BONE_HAND, -1, 0}, {"Ear", BONE_EAR, 0, 0}}},
      {"one side ordered by height, then by the parent's instance",
       {{"Spine", -1}, {"Low Eye", 0, Vec(0.5f, 1, 0)}, {"High Eye", 0, Vec(0.5f, 2, 0)}, {"Head", 0, Vec(0, 2.5f, 0)}, {"Head2", -1, Vec(0, 3, 0)},
        {"L Ear", 4, Vec(-0.5f, 0, 0)}, {"R Ear", 1, Vec(-0.5f, 5, 0)}},
       {{"High Eye", BONE_EYE, 0, 0}, {"Low Eye", BONE_EYE, 1, 0}, {"Head2", BONE_HEAD, 0, 0}, {"Head", BONE_HEAD, 1, 0}, {"L Ear", BONE_EAR, -1, 0},
        {"R Ear", BONE_EAR, -2, 0}}},
  };
  for (const auto &c : cases) ExpectClasses(c.what, c.bones, c.expected);
}

TEST(BoneTypeVariants, HairInTheEditorOnly) {
  // The expected type depends on the build: where hair is not a known type the bone must fall back
  // to unknown with index 0 and sub 0. The ear at the same place keeps its class in both builds.
  const BoneType hair = EditorBuild() ? BONE_HAIR : BONE_UNKNOWN;
  ExpectClasses("hair", {{"Spine", -1}, {"Hair", 0, Vec(0.1f, 2, 0)}, {"Ear", 0, Vec(0.1f, 2, 0)}}, {{"Hair", hair, 0, 0}, {"Ear", BONE_EAR, 0, 0}});
  if (EditorBuild())
    EXPECT_STREQ(BoneTypeName(BONE_HAIR), "Hair");
  else
    EXPECT_EQ(BoneTypeName(BONE_HAIR), nullptr);
}
