#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImportFiles.h"
#include "animation/Skeleton.h"
#include "import/Import.h"
#include "import/ImportBVH.h"
#include "math/Constants.h"
#include "math/Matrix.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"

using namespace XN;

namespace {
// Hips with three children: a spine ending in an end site 10 along y, a leaf without an end
// site and a plain joint; the hips have position and rotation channels, the spine rotations.
const std::string BVHHierarchyText =
    "HIERARCHY\n"
    "ROOT Hips\n"
    "{\n"
    "  OFFSET 0 0 0\n"
    "  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
    "  JOINT Spine\n"
    "  {\n"
    "    OFFSET 0 5 0\n"
    "    CHANNELS 3 Zrotation Xrotation Yrotation\n"
    "    End Site\n"
    "    {\n"
    "      OFFSET 0 10 0\n"
    "    }\n"
    "  }\n"
    "  JOINT Leaf\n"
    "  {\n"
    "    OFFSET 3 0 0\n"
    "  }\n"
    "  JOINT Tail\n"
    "  {\n"
    "    OFFSET -3 0 3\n"
    "  }\n"
    "}\n";

// 30 frames at 0.0333333 s: frame 0 moves the hips 100 along x and turns them 90 degrees about
// z, frame 1 turns them 90 about z and 90 about x; the others are all zeros. With per_line, one
// value a line.
std::string BVHMotionText(Bool per_line = false) {
  std::string text = "MOTION\nFrames: 30\nFrame Time: 0.0333333\n";
  for (Int f = 0; f < 30; f++) {
    std::vector<std::string> v(9, "0");
    if (f == 0) v[0] = "100", v[3] = "90";
    if (f == 1) v[3] = "90", v[4] = "90";
    for (const std::string &value : v) text += value + (per_line ? "\n" : " ");
    text += "\n";
  }
  return text;
}

struct BVHRun {
  XNTest::TempFolder dir;
  Skeleton skeleton;
  ImportAnimation animation;
  Bool ok = false;

  explicit BVHRun(const std::string &text) { ok = ImportBVH(XNTest::WriteText(dir, "motion.bvh", text), &skeleton, &animation); }
  const AnimBone *track(CChar8 *name) const {
    Int i = animation.animation.findBoneI(name);
    return i < 0 ? nullptr : animation.animation.bones.data() + i;
  }
};

Bool BVHNear(const Vec &a, const Vec &b) { return Dist(a, b) < 1e-4f; }
}  // namespace

TEST(ImportBVH, BonesPointAtTheirChildrenOrEndSite) {
  BVHRun run(BVHHierarchyText);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.skeleton.bones.elms(), 4);
  EXPECT_TRUE(run.skeleton.bonesOrdered());
  const SkelBone &hips = *run.skeleton.findBone("Hips"), &spine = *run.skeleton.findBone("Spine"), &leaf = *run.skeleton.findBone("Leaf");
  // The spine reaches its end site: 10 along y.
  EXPECT_TRUE(BVHNear(spine.dir, Vec(0, 1, 0)));
  EXPECT_NEAR(spine.length, 10, 1e-4f);
  EXPECT_TRUE(BVHNear(spine.pos, Vec(0, 5, 0)));
  // The hips point at the average of (0, 5, 0), (3, 0, 0) and (-3, 0, 3).
  Vec average(0, 5 / 3.0f, 1);
  EXPECT_TRUE(BVHNear(hips.dir, average / average.length()));
  EXPECT_NEAR(hips.length, average.length(), 1e-4f);
  EXPECT_NEAR(Dot(hips.dir, hips.perp), 0, 1e-5f);
  // A leaf without an end site keeps the default frame; positions are mirrored in x.
  EXPECT_TRUE(BVHNear(leaf.dir, Vec(0, 0, 1)));
  EXPECT_TRUE(BVHNear(leaf.perp, Vec(0, 1, 0)));
  EXPECT_TRUE(BVHNear(leaf.pos, Vec(-3, 0, 0)));
  EXPECT_STREQ(run.skeleton.bones[leaf.parent].name, "Hips");
}

TEST(ImportBVH, ChannelsBecomeKeysInSeconds) {
  BVHRun run(BVHHierarchyText + BVHMotionText());
  ASSERT_TRUE(run.ok);
  EXPECT_NEAR(run.animation.fps, 30, 1e-3f);
  EXPECT_NEAR(run.animation.animation.length, 1, 1e-5f);
  const AnimBone *hips = run.track("Hips"), *spine = run.track("Spine");
  ASSERT_TRUE(hips && spine);
  EXPECT_EQ(run.track("Leaf"), nullptr);  // no channels, no keys
  ASSERT_EQ(hips->keys.poss.elms(), 30);
  ASSERT_EQ(hips->keys.orns.elms(), 30);
  EXPECT_EQ(spine->keys.poss.elms(), 0);
  EXPECT_EQ(spine->keys.orns.elms(), 30);
  EXPECT_NEAR(hips->keys.orns[29].time, 29 * 0.0333333f, 1e-5f);
  // The root's x position 100 is mirrored to -100.
  EXPECT_TRUE(BVHNear(hips->keys.poss[0].pos, Vec(-100, 0, 0)));
  EXPECT_TRUE(BVHNear(hips->keys.poss[1].pos, Vec(0, 0, 0)));
  // Zrotation 90 turns the key a quarter about z, which the mirror in x turns the other way;
  // with Xrotation 90 after it in the list, the x turn applies first.
  const SkelBone &bone = *run.skeleton.findBone("Hips");
  Matrix3 z, x, xz;
  z.setRotateZ(-PI_2);
  x.setRotateX(PI_2);
  x.mul(z, xz);
  const Orient &turned = hips->keys.orns[0].orn, &both = hips->keys.orns[1].orn, &rest = hips->keys.orns[2].orn;
  EXPECT_TRUE(BVHNear(turned.dir, bone.dir * z));
  EXPECT_TRUE(BVHNear(turned.perp, bone.perp * z));
  EXPECT_TRUE(BVHNear(both.dir, bone.dir * xz));
  EXPECT_TRUE(BVHNear(both.perp, bone.perp * xz));
  EXPECT_TRUE(BVHNear(rest.dir, bone.dir));
  EXPECT_TRUE(BVHNear(rest.perp, bone.perp));

  // Values read as one stream: one a line gives the same keys.
  BVHRun lines(BVHHierarchyText + BVHMotionText(true));
  const AnimBone *same = lines.track("Hips");
  ASSERT_TRUE(same && same->keys.orns.elms() == 30);
  for (Int f = 0; f < 30; f++) {
    EXPECT_TRUE(same->keys.orns[f].orn == hips->keys.orns[f].orn) << f;
    EXPECT_TRUE(same->keys.poss[f].pos == hips->keys.poss[f].pos) << f;
  }
}

TEST(ImportBVH, LongFilesReadTheSameAcrossReads) {
  // 4,000 frames whose blanks vary in width, so the words fall across every point of the pieces
  // the file is read in; a joint name and a number longer than a piece. Frame f moves the hips
  // f along x.
  std::string text = BVHHierarchyText;
  const std::string long_name(70000, 'L');
  text.replace(text.find("Leaf"), 4, long_name);
  text += "MOTION\nFrames: 4000\nFrame Time: 0.0333333\n";
  for (Int f = 0; f < 4000; f++) {
    text += f == 1 ? std::string(70000, '0') + "1" : std::to_string(f);
    for (Int v = 1; v < 9; v++) text += std::string(size_t(f % 5 + 1), ' ') + "0";
    text += "\n";
  }
  BVHRun run(text);
  ASSERT_TRUE(run.ok);
  const SkelBone *leaf = run.skeleton.findBone(long_name.substr(0, 31).c_str());
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(BVHNear(leaf->pos, Vec(-3, 0, 0)));
  const AnimBone *hips = run.track("Hips");
  ASSERT_TRUE(hips && hips->keys.poss.elms() == 4000 && hips->keys.orns.elms() == 4000);
  for (Int f = 0; f < 4000; f++) ASSERT_EQ(hips->keys.poss[f].pos, Vec(Flt(-f), 0, 0)) << f;
  EXPECT_NEAR(hips->keys.poss[3999].time, 3999 * 0.0333333f, 1e-3f);

  // The same text as UTF-16 (after its mark) gives the same keys.
  std::string utf16 = "\xFF\xFE";
  for (char c : text) utf16 += std::string{c, '\0'};
  BVHRun wide(utf16);
  ASSERT_TRUE(wide.ok);
  const AnimBone *same = wide.track("Hips");
  ASSERT_TRUE(same && same->keys.orns.elms() == 4000 && same->keys.poss.elms() == 4000);
  for (Int f = 0; f < 4000; f++) {
    ASSERT_TRUE(same->keys.orns[f].orn == hips->keys.orns[f].orn) << f;
    ASSERT_EQ(same->keys.poss[f].pos, hips->keys.poss[f].pos) << f;
  }
}

TEST(ImportBVH, MissingPartsGiveEmptyOutputs) {
  // No ROOT: an empty skeleton. No MOTION, or 0 frames: no animation through Import.
  struct Case {
    std::string text;
    Int bones;
  };
  for (const Case &c : {Case{"HIERARCHY\nMOTION\nFrames: 2\nFrame Time: 0.1\n1 2\n", 0}, {BVHHierarchyText, 4},
                        {BVHHierarchyText + "MOTION\nFrames: 0\nFrame Time: 0.1\n", 4}}) {
    XNTest::TempFolder dir;
    Skeleton skeleton;
    Memc<ImportAnimation> animations;
    EXPECT_TRUE(Import(XNTest::WriteText(dir, "m.BVH", c.text), nullptr, &skeleton, animations, {}, {})) << c.text;
    EXPECT_EQ(skeleton.bones.elms(), c.bones);
    EXPECT_EQ(animations.elms(), 0);
  }
  XNTest::TempFolder dir;
  Memc<ImportAnimation> animations;
  EXPECT_TRUE(Import(XNTest::WriteText(dir, "m.bvh", BVHHierarchyText + BVHMotionText()), nullptr, nullptr, animations, {}, {}));
  EXPECT_EQ(animations.elms(), 1);
  ImportAnimation slot;
  EXPECT_FALSE(ImportBVH(XNTest::Name(dir / "none.bvh"), nullptr, &slot));
}

TEST(ImportBVH, BadFilesReadSafely) {
  // A second ROOT is refused with the outputs emptied.
  BVHRun second(BVHHierarchyText + "ROOT Again\n{\n OFFSET 1 1 1\n}\n" + BVHMotionText());
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.skeleton.bones.elms(), 0);
  EXPECT_EQ(second.animation.animation.bones.elms(), 0);
  EXPECT_EQ(second.animation.fps, 0);
  // A frame count of 2^31 with a few values: only the frames the values fill.
  BVHRun huge(BVHHierarchyText + "MOTION\nFrames: 2147483648\nFrame Time: 0.1\n1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9 1 2");
  ASSERT_TRUE(huge.ok);
  ASSERT_NE(huge.track("Hips"), nullptr);
  EXPECT_EQ(huge.track("Hips")->keys.orns.elms(), 2);
  for (const char *frames : {"-5", "99999999999999999999", "x"}) {
    BVHRun odd(BVHHierarchyText + "MOTION\nFrames: " + std::string(frames) + "\nFrame Time: 0.1\n1 2 3 4 5 6 7 8 9\n");
    EXPECT_TRUE(odd.ok) << frames;
    EXPECT_LE(odd.animation.animation.bones.elms() ? odd.track("Hips")->keys.orns.elms() : 0, 1) << frames;
  }
  // Unbalanced braces, missing channel counts, counts beyond the names, stray words.
  for (const std::string &text : {std::string("ROOT A\n{\n OFFSET 1 2\n JOINT B\n {\n  OFFSET 1 1 1\n"),
                                  std::string("ROOT A\n}\n}\n{ ROOT inside }\nMOTION\nFrames: 1\nFrame Time: 1\n"),
                                  std::string("ROOT A\n{\n CHANNELS Xrotation Yrotation\n JOINT B\n { CHANNELS 99 Zrotation }\n}\nMOTION\nFrames: 3\nFrame Time: 1\n1 2 3\n"),
                                  std::string("ROOT\n{\n End\n JOINT\n { End Site { OFFSET } }\n}\nMOTION\nFrames:")}) {
    BVHRun run(text);
    EXPECT_TRUE(run.ok) << text;
    EXPECT_TRUE(run.skeleton.bonesOrdered()) << text;
  }
  // 254 joints nested in one chain are read; 255 are refused.
  for (Int joints : {254, 255}) {
    std::string text = "ROOT J\n{\n";
    for (Int j = 1; j < joints; j++) text += "JOINT J" + std::to_string(j) + "\n{\nOFFSET 0 1 0\n";
    text += std::string(size_t(joints), '}');
    BVHRun run(text);
    EXPECT_EQ(run.ok, joints == 254);
    EXPECT_EQ(run.skeleton.bones.elms(), joints == 254 ? 254 : 0);
  }
}
