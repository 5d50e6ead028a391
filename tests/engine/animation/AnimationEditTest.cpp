// Editing animations: length and direction, clipping, time offsets, mirroring, converting axes
// and cleaning up the bone list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "engine/animation/AnimTrackSupport.h"
#include "engine/animation/SkeletonSupport.h"

using namespace XN;
using XNTest::PosTrack;

namespace {
std::vector<std::pair<Flt, Flt>> EditKeys(const AnimKeys &k) {
  std::vector<std::pair<Flt, Flt>> out;
  for (const AnimKeys::Pos &p : k.poss) out.emplace_back(p.time, p.pos.x);
  return out;
}

void ExpectNearKeys(const std::vector<std::pair<Flt, Flt>> &got, const std::vector<std::pair<Flt, Flt>> &want, const char *what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-5f) << what << " key " << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-4f) << what << " key " << i;
  }
}
}  // namespace

// setLength: a negative length reverses and keeps the length; a longer one with scale_keys
// scales key and event times, and from a length of 0 puts them at 0.
TEST(AnimationEdit, LengthReversesAndScales) {
  Animation a = PosTrack({{0, 0}, {0.5f, 5}, {2, 20}}, ANIM_LINEAR, 2);
  a.events.New().set("step", 0.5f);
  Animation reversed = a;
  reversed.setLength(-2, false);
  EXPECT_EQ(reversed.length, 2);
  ExpectNearKeys(EditKeys(reversed.keys), {{0, 20}, {1.5f, 5}, {2, 0}}, "reversed");
  EXPECT_EQ(reversed.events[0].time, 0.5f);  // events stay

  Animation doubled = a;
  doubled.setLength(4, true);
  EXPECT_EQ(doubled.length, 4);
  ExpectNearKeys(EditKeys(doubled.keys), {{0, 0}, {1, 5}, {4, 20}}, "doubled");
  EXPECT_EQ(doubled.events[0].time, 1);

  Animation zero = a;
  zero.length = 0;
  zero.setLength(4, true);
  EXPECT_EQ(zero.length, 4);
  for (const AnimKeys::Pos &k : zero.keys.poss) EXPECT_EQ(k.time, 0);
  EXPECT_EQ(zero.events[0].time, 0);
}

// Clipping: sampled boundary keys, a key near the start kept instead, swapped bounds, the whole
// span and single keys.
TEST(AnimationEdit, ClipTable) {
  struct Case {
    const char *what;
    std::vector<std::pair<Flt, Flt>> keys;
    Flt start, end;
    std::vector<std::pair<Flt, Flt>> want;
    Flt length;
  } cases[] = {
      {"sampled ends, the middle kept", {{0, 0}, {1, 10}, {2, 20}}, 0.5f, 1.5f, {{0, 5}, {0.5f, 10}, {1, 15}}, 1},
      {"start and end swapped", {{0, 0}, {1, 10}, {2, 20}}, 1.5f, 0.5f, {{0, 5}, {0.5f, 10}, {1, 15}}, 1},
      // The key at 0.54 lies within 0.05 of the start: no key is sampled at 0.5.
      {"a key near the start", {{0, 0}, {0.54f, 6}, {2, 30}}, 0.5f, 2, {{0.04f, 6}, {1.5f, 30}}, 1.5f},
      {"the whole span: unchanged", {{0, 0}, {1, 10}, {2, 30}}, 0, 2, {{0, 0}, {1, 10}, {2, 30}}, 2},
      {"a single key keeps its time", {{1.8f, 7}}, 0.5f, 1.5f, {{1.8f, 7}}, 1},
  };
  for (const Case &c : cases) {
    Animation a = PosTrack(c.keys, ANIM_LINEAR, 2);
    a.clip(c.start, c.end, false);
    ExpectNearKeys(EditKeys(a.keys), c.want, c.what);
    EXPECT_EQ(a.length, c.length) << c.what;
  }
  Animation zero = PosTrack({{1.8f, 0}}, ANIM_LINEAR, 2);  // a single zero key is reduced away
  zero.clip(0.5f, 1.5f, false);
  EXPECT_EQ(zero.keys.poss.elms(), 0);
}

// offsetTime wraps and sorts; mirrorX twice restores every key exactly.
TEST(AnimationEdit, OffsetTimeAndMirror) {
  AnimKeys k = PosTrack({{0, 1}, {0.75f, 2}}, 0, 1).keys;
  k.offsetTime(0.5f, 1);
  ExpectNearKeys(EditKeys(k), {{0.25f, 2}, {0.5f, 1}}, "offset");

  Animation a = PosTrack({{0, 1.25f}, {0.3f, -7.5f}}, 0, 1);
  a.keys.orns.setNum(1);
  a.keys.orns[0] = {0.1f, Orient(Vec(0.6f, 0, 0.8f), Vec(0, 1, 0))};
  a.bones.New().set("Spine");
  a.bones[0].keys = a.keys;
  const Animation before = a;
  a.mirrorX();
  EXPECT_EQ(a.keys.poss[0].pos.x, -1.25f);
  EXPECT_EQ(a.bones[0].keys.orns[0].orn.dir.x, -0.6f);
  a.mirrorX();
  EXPECT_EQ(0, std::memcmp(a.keys.poss.data(), before.keys.poss.data(), sizeof(AnimKeys::Pos) * 2));
  EXPECT_EQ(0, std::memcmp(a.keys.orns.data(), before.keys.orns.data(), sizeof(AnimKeys::Orn)));
  EXPECT_EQ(0, std::memcmp(a.bones[0].keys.orns.data(), before.bones[0].keys.orns.data(), sizeof(AnimKeys::Orn)));
  EXPECT_EQ(0, std::memcmp(a.bones[0].keys.poss.data(), before.bones[0].keys.poss.data(), sizeof(AnimKeys::Pos) * 2));
}

// Duplicate names (without regard to case) go after their first; bones without keys go.
TEST(AnimationEdit, BoneCleanUp) {
  Animation a;
  for (CChar8 *name : {"Hand", "hand", "Arm"}) a.bones.New().set(name);
  a.bones[1].keys.poss.setNum(1);
  a.removeDuplicateBones();
  ASSERT_EQ(a.bones.elms(), 2);
  EXPECT_STREQ(a.bones[0].name, "Hand");
  EXPECT_STREQ(a.bones[1].name, "Arm");
  a.bones[1].keys.poss.setNum(1);
  a.removeUnusedBones();
  ASSERT_EQ(a.bones.elms(), 1);
  EXPECT_STREQ(a.bones[0].name, "Arm");
}

// convertAxes: -pi/2 about x then x mirrored. The skeleton's root bone is turned and moved, a
// child bone and a bone the skeleton lacks only mirrored (their scale is 1).
TEST(AnimationEdit, ConvertAxesAgainstHandTurnedKeys) {
  const Skeleton skeleton = XNTest::TestSkeleton({{"Root", -1}, {"Child", 0}});
  Animation a;
  for (CChar8 *name : {"Root", "Child", "Other"}) {
    AnimBone &b = a.bones.New();
    b.set(name);
    b.keys.orns.setNum(1);
    b.keys.orns[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
    b.keys.poss.setNum(1);
    b.keys.poss[0] = {0, Vec(1, 2, 3)};
  }
  a.convertAxes(skeleton);
  // (x, y, z) about x by -pi/2 is (x, z, -y); mirrored (-x, z, -y).
  struct Want {
    Vec dir, perp, pos;
  } want[] = {
      {Vec(0, 1, 0), Vec(0, 0, -1), Vec(-1, 3, -2)},
      {Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 2, 3)},
      {Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 2, 3)},
  };
  for (Int i = 0; i < 3; i++) {
    const AnimKeys &k = a.bones[i].keys;
    EXPECT_NEAR((k.orns[0].orn.dir - want[i].dir).length(), 0, 1e-6f) << i;
    EXPECT_NEAR((k.orns[0].orn.perp - want[i].perp).length(), 0, 1e-6f) << i;
    EXPECT_NEAR((k.poss[0].pos - want[i].pos).length(), 0, 1e-5f) << i;
  }
}
