/*
 * Checks when RenderStates passes a state on to its device and when it merely stores it. A
 * recording device logs the calls, and the tests clear that log between steps so that each
 * comparison covers one step. The cases cover setters called before a device exists, the full
 * reissue by a reset, the sampler bias that outlives preset changes, clip planes that bypass the
 * cache, and cached values whose meaning changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/Display.h"
#include "graphics/RenderStates.h"

using namespace XN;

namespace {
// A device that records each call by name.
struct RecordingStateDevice : RenderStateDevice {
  // Holds names without arguments, so comparisons show order and count. The fields below keep the
  // arguments of the latest call that has them.
  std::vector<std::string> calls;
  SamplerStates preset{};
  Flt bias = 0;
  CULL_MODE culled = CULL_NONE;
  void fixedStates() override { calls.push_back("fixed"); }
  void alpha(Byte) override { calls.push_back("alpha"); }
  void alphaFactor(const Color &) override { calls.push_back("alphaFactor"); }
  void depthBias(Byte) override { calls.push_back("depthBias"); }
  void scissorRect(const RectI &) override { calls.push_back("scissorRect"); }
  void scissorTest(Bool) override { calls.push_back("scissorTest"); }
  void colorWrite(Byte, Byte) override { calls.push_back("colorWrite"); }
  void cull(CULL_MODE mode) override { calls.push_back("cull"), culled = mode; }
  void depth(Bool) override { calls.push_back("depth"); }
  void depthFunc(Int) override { calls.push_back("depthFunc"); }
  void depthWrite(Bool) override { calls.push_back("depthWrite"); }
  void lineSmooth(Bool) override { calls.push_back("lineSmooth"); }
  void samplers(const SamplerStates &p) override { calls.push_back("samplers"), preset = p; }
  // Receives the preset together with the bias, so a test can see which preset was biased.
  void samplerLodBias(const SamplerStates &p, Flt b) override { calls.push_back("samplerLodBias"), preset = p, bias = b; }
  void stencil(Bool) override { calls.push_back("stencil"); }
  void stencilMode(Byte, Byte) override { calls.push_back("stencilMode"); }
  void stencilRef(Byte, Byte) override { calls.push_back("stencilRef"); }
  void viewport(const RectI &) override { calls.push_back("viewport"); }
  void wire(Bool) override { calls.push_back("wire"); }
  void clipPlaneEnable(Byte) override { calls.push_back("clipPlaneEnable"); }
};
}  // namespace

TEST(RenderStatesTest, WithoutDeviceSettersStoreAndResetIssuesThem) {
  RenderStates states;
  // Setters return the previous value, here the initial one, so a caller can restore it later.
  EXPECT_EQ(states.alpha(ALPHA_ADD), ALPHA_BLEND);
  EXPECT_TRUE(states.depthWrite(false));
  states.stencil(3);
  states.depthBias(7);  // outside the table: stored
  EXPECT_EQ(states.alphaMode, ALPHA_ADD);
  EXPECT_EQ(states.stencilMode, 3);
  EXPECT_EQ(states.depthBiasMode, 7);

  RecordingStateDevice device;
  // Attaching a device issues nothing by itself; the stored values reach it through resetStates.
  states.device = &device;
  states.resetStates();
  // Every state once, in the reset's order; the depth-bias mode outside the table issues nothing.
  const std::vector<std::string> expected = {
      "samplers", "fixed", "depth", "depthWrite", "depthFunc", "lineSmooth", "wire", "cull", "alpha", "alphaFactor",
      "scissorTest", "scissorRect", "scissorTest", "scissorTest", "scissorRect", "colorWrite", "colorWrite", "colorWrite",
      "colorWrite", "viewport", "stencil", "stencilMode", "stencil", "stencilMode", "stencil", "stencilMode", "stencilRef"};
  // The exact comparison also proves that depthBias is absent, because mode 7 was stored but has
  // no table entry.
  EXPECT_EQ(device.calls, expected);
  // The reset passes through other values on its way, yet ends with the ones stored before it.
  EXPECT_EQ(states.alphaMode, ALPHA_ADD);
  EXPECT_EQ(states.stencilMode, 3);
  EXPECT_FALSE(states.depthWriteOn);
  // From here the cache and the device agree, so setting the same values again must issue nothing.
  // That includes the linear-clamp sampler preset, which the reset leaves in force.
  device.calls.clear();
  states.alpha(ALPHA_ADD);
  states.stencil(3);
  states.depthWrite(false);
  states.samplerLinearClamp();
  EXPECT_TRUE(device.calls.empty());
}

TEST(RenderStatesTest, StageZeroLodBiasFollowsEveryPresetUntilItIsZeroAgain) {
  RecordingStateDevice device;
  RenderStates states;
  states.device = &device;
  states.samplerLodBias(-0.75f);
  // Repeats the same bias, which must add no second call.
  states.samplerLodBias(-0.75f);
  EXPECT_EQ(device.calls, std::vector<std::string>({"samplerLodBias"}));
  EXPECT_EQ(device.bias, -0.75f);
  EXPECT_EQ(device.preset.address, ADDRESS_CLAMP);  // the preset in force, biased
  device.calls.clear();
  states.samplerDefault();  // a new preset keeps the bias on stage 0
  // The order matters: the new preset goes out first, then stage 0 gets its biased version on top.
  EXPECT_EQ(device.calls, std::vector<std::string>({"samplers", "samplerLodBias"}));
  EXPECT_EQ(device.preset.address, ADDRESS_WRAP);
  device.calls.clear();
  states.resetStates();
  // With a bias stored, the reset puts it straight after the samplers, ahead of the fixed states.
  EXPECT_EQ(std::vector<std::string>(device.calls.begin(), device.calls.begin() + 2), std::vector<std::string>({"samplers", "samplerLodBias"}));
  device.calls.clear();
  // Going from -0.75 to 0 is a change, so it is issued once; after that a preset goes out alone.
  states.samplerLodBias(0);
  states.samplerDefault();  // the reset left linear-clamp: a change, now without the bias
  EXPECT_EQ(device.calls, std::vector<std::string>({"samplerLodBias", "samplers"}));
  EXPECT_EQ(device.bias, 0.0f);
}

TEST(RenderStatesTest, ClipPlaneEnableIssuesEveryTimeAndIsNoPartOfAReset) {
  Display states;
  states.clipPlaneEnable(1);  // no device: nothing issued
  RecordingStateDevice device;
  states.device = &device;
  states.resetStates();
  // The value given before the device existed does not surface in the reset either.
  EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "clipPlaneEnable"), 0);
  device.calls.clear();
  states.clipPlaneEnable(1);
  states.clipPlaneEnable(1);
  states.clipPlaneEnable(0);
  // Two equal calls in a row both arrive, so nothing is compared with a cached value.
  EXPECT_EQ(device.calls, std::vector<std::string>(3, "clipPlaneEnable"));
  // The device is declared after states and is destroyed first, so the pointer is dropped before
  // it can dangle.
  states.device = nullptr;
}

TEST(RenderStatesTest, DefaultSamplerPresetFollowsTheSettings) {
  struct Case {
    Byte texFilter;
    Bool mips;
    SamplerStates want;
  } cases[] = {
      {0, false, {SAMPLE_LINEAR, SAMPLE_POINT, SAMPLE_POINT, ADDRESS_WRAP, 1}},
      {1, true, {SAMPLE_LINEAR, SAMPLE_LINEAR, SAMPLE_LINEAR, ADDRESS_WRAP, 1}},
      {8, true, {SAMPLE_ANISOTROPIC, SAMPLE_LINEAR, SAMPLE_LINEAR, ADDRESS_WRAP, 8}},
  };
  for (const Case &c : cases) {
    RecordingStateDevice device;
    // A fresh object per case starts from the linear-clamp preset, so samplerDefault is a change
    // and reaches the device.
    RenderStates states;
    states.device = &device;
    states.texFilter = c.texFilter;
    states.texMipFilter = c.mips;
    states.samplerDefault();
    EXPECT_FALSE(states.linearClampPreset);
    const SamplerStates &got = device.preset;
    // Compared as integers so that a failure prints the values. Settings 0 and 1 both expect
    // anisotropy 1, while 8 is passed on as the level.
    EXPECT_EQ(std::vector<Int>({got.minFilter, got.magFilter, got.mipFilter, got.address, got.anisotropy}),
              std::vector<Int>({c.want.minFilter, c.want.magFilter, c.want.mipFilter, c.want.address, c.want.anisotropy}))
        << "texFilter " << Int(c.texFilter);
  }
}

namespace {
// Kept outside the function so that a test can change what "cull on" resolves to while the
// function pointer stays the same.
CULL_MODE CullTableValue = CULL_CW;
CULL_MODE CullTable() { return CullTableValue; }
}  // namespace

TEST(RenderStatesTest, InvalidateIssuesTheCachedValueAgainWithItsNewMeaning) {
  RecordingStateDevice device;
  RenderStates states;
  states.device = &device;
  states.cullValue = CullTable;
  states.cull(true);
  EXPECT_EQ(device.culled, CULL_CW);
  CullTableValue = CULL_CCW;  // "cull on" means another face now
  device.calls.clear();
  states.cull(true);
  // The cache compares the on/off flag, not the resolved face, so the new table value goes
  // unnoticed until invalidate.
  EXPECT_TRUE(device.calls.empty());
  states.invalidate(STATE_CULL);
  EXPECT_EQ(device.calls, std::vector<std::string>({"cull"}));
  EXPECT_EQ(device.culled, CULL_CCW);
  EXPECT_TRUE(states.cullOn);
  states.cull(false);
  device.calls.clear();
  states.invalidate(STATE_CULL);
  EXPECT_EQ(device.culled, CULL_NONE);  // off stays off
  states.cull(false);
  // The single entry comes from invalidate; the repeated cull(false) adds none, so the cache is
  // valid again.
  EXPECT_EQ(device.calls, std::vector<std::string>({"cull"}));
  // Restores the global so that a repeated run in the same process starts from CULL_CW.
  CullTableValue = CULL_CW;
}
