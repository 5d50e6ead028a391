// The plan of the post process: the passes in order with their targets, the types of the resolve
// and of the back buffer's copy, and the neutral bloom settings.
#include "renderer/PostChain.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/ImageRTPtr.h"

using namespace XN;

namespace {
// Holds the fields of a step that the tests compare. With operator==, EXPECT_EQ can compare whole
// vectors, so a missing, extra or reordered pass fails as well as a wrong target.
struct PlannedStep {
  POST_PASS pass;
  Bool intoDestination;
  Int rtType;
  bool operator==(const PlannedStep &o) const { return pass == o.pass && intoDestination == o.intoDestination && rtType == o.rtType; }
};
std::vector<PlannedStep> Plan(const PostChainState &s) {
  // One slot for each of the four effects a state can switch on. PostChainPlan fills the array and
  // returns how many steps it wrote, so a fifth pass would need a larger array here.
  PostStep steps[4];
  std::vector<PlannedStep> out;
  for (Int i = 0, n = PostChainPlan(s, steps); i < n; i++) out.push_back({steps[i].pass, steps[i].intoDestination, steps[i].rtType});
  return out;
}
// Sets the four effect switches only. The other flags keep the defaults of PostChainState, and the
// expected plans count on those being off.
PostChainState State(Bool e, Bool b, Bool m, Bool f) {
  PostChainState s;
  s.eyeAdapt = e, s.bloom = b, s.motionBlur = m, s.depthOfField = f;
  return s;
}

TEST(PostChain, PassesInOrderTheLastIntoTheDestination) {
  const PlannedStep eye_rgba{POST_EYE_ADAPT, false, RT_RGBA}, bloom_rgb{POST_BLOOM, false, RT_RGB}, blur_rgb{POST_MOTION_BLUR, false, RT_RGB};
  struct Case {
    CChar8 *what;
    PostChainState state;
    std::vector<PlannedStep> steps;
  };
  // The copies are taken before any flag changes, so all_high, all_kept and combined each differ
  // from all in one flag.
  PostChainState all = State(true, true, true, true), all_high = all, all_kept = all, combined = all, bloom_in_dest = State(false, true, false, false);
  all_high.highPrecision = true;
  all_kept.keepResult = true;
  combined.combine = true;
  // A lone bloom would read and write the same image here, so its step must not go into the
  // destination. With eye adaptation first, bloom reads that pass's separate target and may write
  // the destination.
  bloom_in_dest.colorIsDestination = true;
  PostChainState eye_bloom_dest = State(true, true, false, false);
  eye_bloom_dest.colorIsDestination = true;
  PostChainState eye_blur = State(true, false, true, false);
  const Case cases[] = {
      {"nothing", State(false, false, false, false), {}},
      {"bloom alone", State(false, true, false, false), {{POST_BLOOM, true, RT_RGB}}},
      {"all", all, {eye_rgba, bloom_rgb, blur_rgb, {POST_DEPTH_OF_FIELD, true, RT_RGB}}},
      {"all, high precision", all_high, {{POST_EYE_ADAPT, false, RT_RGBA_F}, bloom_rgb, blur_rgb, {POST_DEPTH_OF_FIELD, true, RT_RGB}}},
      {"all, kept", all_kept, {eye_rgba, bloom_rgb, blur_rgb, {POST_DEPTH_OF_FIELD, false, RT_RGB}}},
      {"all, composed after", combined, {eye_rgba, bloom_rgb, blur_rgb, {POST_DEPTH_OF_FIELD, false, RT_RGB}}},
      {"bloom reading the destination", bloom_in_dest, {{POST_BLOOM, false, RT_RGB}}},
      {"eye adaptation from the destination, then bloom", eye_bloom_dest, {eye_rgba, {POST_BLOOM, true, RT_RGB}}},
      {"eye adaptation without bloom", eye_blur, {{POST_EYE_ADAPT, false, RT_RGB}, {POST_MOTION_BLUR, true, RT_RGB}}},
  };
  for (const Case &c : cases) EXPECT_EQ(Plan(c.state), c.steps) << c.what;
}

TEST(PostChain, TargetTypesOfTheResolveAndTheCopy) {
  // The first argument chooses a type with alpha, the second a float one; the four calls cover
  // both values of each.
  EXPECT_EQ(ResolveTargetType(true, true), RT_RGBA_F);
  EXPECT_EQ(ResolveTargetType(true, false), RT_RGBA);
  EXPECT_EQ(ResolveTargetType(false, true), RT_RGB_F);
  EXPECT_EQ(ResolveTargetType(false, false), RT_RGB);
  struct Case {
    Bool bloom, eye, high;
    Int type;
  };
  // Bloom asks for the alpha type. High precision alone stays RT_RGB: the float type appears here
  // only together with eye adaptation.
  const Case cases[] = {{true, false, false, RT_RGBA}, {true, true, true, RT_RGBA_F}, {false, true, true, RT_RGB_F},
                        {false, true, false, RT_RGB},  {false, false, true, RT_RGB}};
  for (const Case &c : cases) EXPECT_EQ(PostCopyTargetType(c.bloom, c.eye, c.high), c.type) << c.bloom << c.eye << c.high;
}

TEST(PostChain, BloomIsNeutralWithin0_0002OfEachSetting) {
  struct Case {
    Flt original, scale, contrast;
    Bool neutral;
  };
  // Neutral is 1, 0, 1. The second row is off by 0.00015 in all three settings and still passes;
  // each failing row moves a single setting, by 0.001 or more, so every setting is tested alone.
  const Case cases[] = {
      {1, 0, 1, true},         {1.00015f, 0.00015f, 0.99985f, true}, {1.001f, 0, 1, false},
      {1, 0.001f, 1, false},   {1, 0, 0.999f, false},             {1, 0.6f, 1, false},
  };
  for (const Case &c : cases) EXPECT_EQ(BloomNeutral(c.original, c.scale, c.contrast), c.neutral) << c.original << " " << c.scale << " " << c.contrast;
}
}  // namespace
