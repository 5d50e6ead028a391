// Sampling key arrays (search, looping, linear and spline interpolation), time ranges, the event
// queries and the binding of animations to skeletons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/AnimParams.h"
#include "animation/AnimationCache.h"
#include "animation/SkelAnim.h"
#include "engine/animation/AnimTrackSupport.h"
#include "engine/animation/SkeletonSupport.h"
#include "support/BuiltData.h"
#include "support/SafeSave.h"

using namespace XN;
using XNTest::PosTrack;

namespace {
}  // namespace

// Each case samples one track at one time and compares x. The tracks differ in flags, length and
// key times, so that every row reaches a different choice of neighbouring keys or of blend.
TEST(AnimSample, PositionsAtTimes) {
  const Animation two = PosTrack({{0, 0}, {1, 10}}, ANIM_LINEAR, 0);
  // The loop is longer than the keys: from 1 to 2 the track runs back from 10 to the first key's
  // 0, so 1.5 gives 5. Time -0.5 wraps to the same place, and 4.25 wraps to 0.25.
  const Animation two_loop = PosTrack({{0, 0}, {1, 10}}, ANIM_LINEAR | ANIM_LOOP, 2);
  const Animation twins = PosTrack({{0, 0}, {1, 10}, {1, 20}, {2, 30}}, ANIM_LINEAR, 2);
  // With the end keys repeated as outer neighbours the spline runs through 0, 0, 10, 10, which at
  // a quarter gives 2.03125 where linear keys would give 2.5.
  const Animation two_spline = PosTrack({{0, 0}, {1, 10}}, 0, 1);
  // The last key repeats the first a loop later: the spline looks past it at the seam.
  const Animation seam = PosTrack({{0, 0}, {1, 10}, {2, 40}, {3, 0}}, ANIM_LOOP, 3);
  // The same keys without the spline: halfway from 40 to 0 is 20. The spline gives 21.25 there,
  // from the neighbours 10, 40, 0, 10.
  const Animation seam_linear = PosTrack({{0, 0}, {1, 10}, {2, 40}, {3, 0}}, ANIM_LOOP | ANIM_LINEAR, 3);
  // Too short to loop: sampled as not looping, so nothing is divided by zero.
  const Animation zero_loop = PosTrack({{0, 0}, {1, 10}}, ANIM_LINEAR | ANIM_LOOP, 0);
  // A length above zero can be too short as well: time 2 is not wrapped and gives the last key's
  // 10.
  const Animation tiny_loop = PosTrack({{0, 0}, {1, 10}}, ANIM_LOOP, 3.5e-5f);
  const Animation one = PosTrack({{0.5f, 7}}, ANIM_LOOP, 2);
  // Neither end of the loop has a key. Time 0.25 counts as 2.25, three quarters of the way from
  // the key at 1.5 to the first key a loop later at 2.5, so x is 2.5.
  const Animation gap_loop = PosTrack({{0.5f, 0}, {1.5f, 10}}, ANIM_LINEAR | ANIM_LOOP, 2);
  struct Case {
    const char *what;
    // A reference, so the animations above must outlive the table.
    const Animation &anim;
    Flt time, x;
  } cases[] = {
      {"before the first key", two, -1, 0},
      {"between", two, 0.25f, 2.5f},
      {"after the last key", two, 5, 10},
      {"in the seam span", two_loop, 1.5f, 5},
      {"wrapped into the seam span", two_loop, -0.5f, 5},
      {"wrapped from a loop later", two_loop, 4.25f, 2.5f},
      {"at twin times: the later key", twins, 1, 20},
      {"the first twin's span", twins, 0.5f, 5},
      {"spline, both ends repeated", two_spline, 0.25f, 2.03125f},
      {"seam neighbour before key 0 is key n - 2", seam, 0.5f, 0.625f},
      {"seam neighbour after key n - 1 is key 1", seam, 2.5f, 21.25f},
      {"the seam linearly", seam_linear, 2.5f, 20},
      {"length 0 looping", zero_loop, 0.5f, 5},
      {"length 0 looping, past the end", zero_loop, 7, 10},
      {"length 3.5e-5 looping", tiny_loop, 2, 10},
      {"one key", one, 1.9f, 7},
      {"looping, before the first key", gap_loop, 0.25f, 2.5f},
  };
  for (const Case &c : cases) {
    // Starts at -1 so that a component left unwritten fails the checks below, y included.
    Vec v(-1, -1, -1);
    ASSERT_TRUE(c.anim.keys.pos(v, AnimParams(c.anim, c.time))) << c.what;
    EXPECT_NEAR(v.x, c.x, 1e-5f) << c.what;
    EXPECT_TRUE(std::isfinite(v.x)) << c.what;
    EXPECT_EQ(v.y, 0.0f) << c.what;
  }
  // Between twin keys the exact later key comes out, not a blend.
  Vec v;
  ASSERT_TRUE(twins.keys.pos(v, AnimParams(twins, 1)));
  EXPECT_EQ(v.x, 20.0f);
  // Empty arrays leave out alone.
  Orient o(Vec(9, 9, 9), Vec(9, 9, 9));
  EXPECT_FALSE(two.keys.orn(o, AnimParams(two, 0)));
  EXPECT_FALSE(two.keys.scale(v, AnimParams(two, 0)));
  EXPECT_EQ(o.dir, Vec(9, 9, 9));
  EXPECT_EQ(v.x, 20.0f);
}

// Wrapping brings a time into the loop: -0.5 + 2 is 1.5, and 5 - 2 * 2 is 1. With a length of 0 or
// NaN the loop flag is dropped and the time is kept as given.
TEST(AnimSample, WrappedTimes) {
  Animation a = PosTrack({}, ANIM_LOOP, 2);
  EXPECT_FLOAT_EQ(AnimParams(a, -0.5f).time, 1.5f);
  EXPECT_FLOAT_EQ(AnimParams(a, 5).time, 1);
  EXPECT_TRUE(AnimParams(a, 0).loop);
  a.length = 0;
  EXPECT_FALSE(AnimParams(a, 5).loop);
  EXPECT_EQ(AnimParams(a, 5).time, 5.0f);
  a.length = NAN;
  EXPECT_FALSE(AnimParams(a, 5).loop);
}

TEST(AnimSample, OrientationsAreRepairedScalesInterpolated) {
  Animation a;
  a.linear(true);
  a.keys.orns.setNum(2);
  a.keys.orns[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
  a.keys.orns[1] = {1, Orient(Vec(1, 0, 0), Vec(0, 1, 0))};
  a.keys.scales.setNum(2);
  a.keys.scales[0] = {0, Vec(0, 0, 0)};
  a.keys.scales[1] = {1, Vec(1, -2, 0.5f)};
  Orient o;
  ASSERT_TRUE(a.keys.orn(o, AnimParams(a, 0.5f)));
  // The plain blend of the two directions is (0.5, 0, 0.5), only about 0.71 long; made unit, each
  // part is the root of 0.5.
  EXPECT_NEAR(o.dir.x, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(o.dir.z, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(o.perp.y, 1, 1e-6f);
  // A key taken as it is is not repaired.
  a.keys.orns[1].orn = Orient(Vec(2, 0, 0), Vec(0, 3, 0));
  // Time 4 lies past the last key, so that key comes out without a blend and keeps its lengths of
  // 2 and 3.
  ASSERT_TRUE(a.keys.orn(o, AnimParams(a, 4)));
  EXPECT_EQ(o.dir, Vec(2, 0, 0));
  Vec s;
  ASSERT_TRUE(a.keys.scale(s, AnimParams(a, 0.5f)));
  EXPECT_EQ(s, Vec(0.5f, -1, 0.25f));
  // The spline through the orientations stays unit too.
  a.linear(false);
  // Key 1 still has the lengths 2 and 3 set above, so the unit result comes from the repair and
  // not from the input.
  ASSERT_TRUE(a.keys.orn(o, AnimParams(a, 0.3f)));
  EXPECT_NEAR(o.dir.length(), 1, 1e-6f);
  EXPECT_NEAR(Dot(o.dir, o.perp), 0, 1e-6f);
}

TEST(AnimSample, TimeRanges) {
  Flt lo = 7, hi = 7;
  Animation a;
  // The outputs are set to 0 even when there is nothing to measure, which the starting 7 makes
  // visible.
  EXPECT_FALSE(a.timeRange(lo, hi));
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 0.0f);
  lo = hi = 7;
  EXPECT_FALSE(a.keys.timeRange(lo, hi));
  EXPECT_EQ(lo + hi, 0.0f);
  a.events.New().set("only", 3);
  ASSERT_TRUE(a.timeRange(lo, hi));
  EXPECT_EQ(lo, 3.0f);
  EXPECT_EQ(hi, 3.0f);
  a.getBone("b").keys.scales.setNum(1);
  a.bones[0].keys.scales[0] = {4.5f, Vec(0, 0, 0)};
  a.keys.poss.setNum(1);
  a.keys.poss[0] = {-1, Vec(0, 0, 0)};
  // The range spans the root's key at -1, the event at 3 and the bone's scale key at 4.5.
  ASSERT_TRUE(a.timeRange(lo, hi));
  EXPECT_EQ(lo, -1.0f);
  EXPECT_EQ(hi, 4.5f);
  ASSERT_TRUE(a.bones[0].keys.timeRange(lo, hi));
  EXPECT_EQ(lo, 4.5f);
  EXPECT_EQ(hi, 4.5f);
}

// The event named "from" (1.5) lies after "to" (0.5), so going from one to the other crosses the
// end of the loop, and those cases depend on the loop flag.
TEST(AnimEvents, Queries) {
  Animation a;
  a.length = 2;
  a.events.New().set("Hit", 0.05f);
  a.events.New().set("from", 1.5f);
  a.events.New().set("to", 0.5f);
  a.events.New().set("HIT", 1);
  a.events.New().set("same", 1);
  a.events.New().set("same2", 1);
  struct Case {
    const char *what;
    Bool loop, result, expected;
  };
  // Results are computed while the list is filled, because the loop flag of the shared animation
  // changes between the two rounds.
  std::vector<Case> cases;
  for (Bool loop : {false, true}) {
    a.loop(loop);
    cases.insert(cases.end(), {
                                  {"occurred across the loop", loop, a.eventOccurred("hit", 1.9f, 0.2f), loop},
                                  {"occurred at the event", loop, a.eventOccurred("hit", 0.05f, 0.01f), true},
                                  {"occurred ends before time + dt", loop, a.eventOccurred("hit", 0.75f, 0.25f), false},
                                  {"occurred, the other of the name", loop, a.eventOccurred("hit", 0.95f, 0.1f), true},
                                  {"occurred, unknown name", loop, a.eventOccurred("none", 0, 5), false},
                                  {"after", loop, a.eventAfter("Hit", 0.05f), true},
                                  {"after, too early", loop, a.eventAfter("to", 0.4f), false},
                                  {"between, overlapping", loop, a.eventBetween("from", "to", 1.75f, 0), loop},
                                  {"between, a missing event", loop, a.eventBetween("from", "none", 1.75f, 1), false},
                                  {"between, a window reaching the from-event", loop, a.eventBetween("to", "from", 0.25f, 0.25f), !loop},
                                  {"between, a window before the from-event", loop, a.eventBetween("to", "from", 0.1f, 0.2f), false},
                              });
  }
  for (const Case &c : cases) EXPECT_EQ(c.result, c.expected) << c.what << (c.loop ? " (looping)" : "");
  EXPECT_EQ(a.eventCount("hit"), 2);
  EXPECT_EQ(a.eventCount("none"), 0);
  // Two events match when case is ignored, at indices 0 and 3; the later one is found.
  EXPECT_EQ(a.findEvent("hit"), &a.events[3]);
  a.loop(true);
  EXPECT_FLOAT_EQ(a.eventProgress("from", "to", 1.75f), 0.25f);  // the to-event a loop later
  EXPECT_FLOAT_EQ(a.eventProgress("from", "to", 2.25f), -1.25f);  // wrapped to 0.25, before the from-event
  // From 0.5 to 1.5, time 1 is halfway.
  EXPECT_FLOAT_EQ(a.eventProgress("to", "from", 1), 0.5f);
  EXPECT_EQ(a.eventProgress("same", "same2", 1.5f), 0.0f);  // both at one time
  EXPECT_EQ(a.eventProgress("from", "none", 1), 0.0f);
  a.length = 0;  // too short to loop: no wrap, nothing divided by zero
  EXPECT_FLOAT_EQ(a.eventProgress("to", "from", 1), 0.5f);
  EXPECT_FALSE(a.eventOccurred("hit", 0.5f, 0.1f));
}

// The result holds, for each animation bone, the index of the skeleton bone it drives; animBoneI
// answers the reverse question.
TEST(SkelAnim, BindsByNameThenClassification) {
  Skeleton s = XNTest::TestSkeleton({{"root", -1}, {"Arm", 0}, {"hand", 1}});
  s.bones[2].type = BONE_HAND;
  s.bones[2].typeIndex = 1;
  Animation a;
  a.getBone("arm");
  a.getBone("missing");
  // No skeleton bone is called "x", so this one is bound by its type and index, which match those
  // given to "hand".
  a.bones.New().set("x", BONE_HAND, 1, 0);
  a.bones.New().set("ARM");
  SkelAnim bind(s, a);
  EXPECT_EQ(bind.animation, &a);
  ASSERT_EQ(bind.bone.elms(), 4);
  EXPECT_EQ(bind.bone[0], 1);
  EXPECT_EQ(bind.bone[1], SkelNoAnimBone);
  EXPECT_EQ(bind.bone[2], 2);
  EXPECT_EQ(bind.bone[3], 1);
  EXPECT_EQ(bind.animBoneI(1), 3);  // driven by two: the later
  EXPECT_EQ(bind.animBoneI(2), 2);
  EXPECT_EQ(bind.animBoneI(0), -1);
  EXPECT_EQ(bind.animBoneI(-1), -1);
  SkelAnim copy = bind;
  EXPECT_EQ(copy.bone.elms(), 4);
  bind.del();
  EXPECT_EQ(bind.animation, nullptr);
  EXPECT_EQ(bind.animBoneI(1), -1);
  EXPECT_EQ(copy.animBoneI(1), 3);

  // Bones from index 255 on are not bound.
  Skeleton big;
  // 280 is past the limit and 10 is within it, so one binding shows the cut and the other that the
  // rest still works.
  big.bones.setNum(300);
  big.bones[280].setName("far");
  big.bones[10].setName("near");
  Animation b;
  b.getBone("far");
  b.getBone("near");
  SkelAnim far(big, b);
  EXPECT_EQ(far.bone[0], SkelNoAnimBone);
  EXPECT_EQ(far.bone[1], 10);
}

TEST(SkelAnim, SkeletonBindingsLoadThroughTheAnimationCache) {
  XNTest::TempFolder folder;
  Animation a;
  a.getBone("Arm");
  ASSERT_TRUE(a.save(XNTest::Name(folder / "wave.anim")));
  XNTest::BuiltData data(folder.path);
  Skeleton s = XNTest::TestSkeleton({{"root", -1}, {"arm", 0}});
  // Loads the animation by file name and binds it to this skeleton. Asking again in other letter
  // case gives the same binding, and a missing file gives null.
  SkelAnim *bind = s.skelAnims.get(u"wave.anim");
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->animation, Animations.find(u"wave.anim"));
  ASSERT_EQ(bind->bone.elms(), 1);
  EXPECT_EQ(bind->bone[0], 1);
  EXPECT_EQ(s.skelAnims.get(u"WAVE.anim"), bind);
  EXPECT_EQ(s.skelAnims.get(u"missing.anim"), nullptr);
  SkelAnim direct;
  EXPECT_FALSE(direct.create(u"missing.anim", s));
  EXPECT_EQ(direct.animation, nullptr);
  // The bindings point at animations held by the cache, so they go first.
  s.skelAnims.del();
  Animations.del();
}
