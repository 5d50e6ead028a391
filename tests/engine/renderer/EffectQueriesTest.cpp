// The renderer's effect queries from the display's settings on the memory image device, with a
// main shader standing for a loaded one: each effect's condition, none while the post process is
// skipped (combine into the colour), and none of the passes without a main shader.
#include <gtest/gtest.h>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/ImagePtr.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderTech.h"

using namespace XN;

namespace {
// The queries read global display, renderer and main shader state, so the fixture sets up a
// baseline in which post processing can run and puts the globals back afterwards.
class EffectQueries : public ::testing::Test {
 protected:
  // Builds the baseline: a 16 x 16 device, a linear depth, and a colour image that is not the
  // destination. With combine set and the two equal, every query would answer no.
  void SetUp() override {
    scope_.device.setBackBuffer(16, 16, IMAGE_R8G8B8A8);
    D.renderRes = {16, 16};
    ASSERT_TRUE(Renderer.rtCreate());
    Renderer.linearDepth.get(16, 16, RT_F32, 1);
    Renderer.color.get(16, 16, RT_RGBA, 1);
    Renderer.destination = &Renderer.mainColor;
    // An empty Shader is enough, because the queries are asked without drawing anything.
    MainShader.shader = &main_;
  }
  // Also called between the cases of one test, so it must bring every setting a case touches back
  // to its default. A new case that changes another global needs its reset here.
  void TearDown() override {
    Renderer.linearDepth.clear();
    Renderer.color.clear();
    Renderer.destination.clear();
    Renderer.combine = Renderer.glow = false;
    D.eyeAdapt = false;
    D.glowAllow = 1;
    D.bloomOriginal(1), D.bloomScale(0.6f), D.bloomContrast(1);
    D.motionMode(0), D.dofMode(0), D.dofPower(1), D.antiAlias(0);
    D.ambientMode(0);
    D.viewApplied.fovMode = FOV_Y;
    MainShader.fxaa = MainShader.mlaaEdge = MainShader.mlaaBlend = MainShader.mlaa = nullptr;
    MainShader.smaaEdgeColor = MainShader.smaaBlend = MainShader.smaa = nullptr;
    Renderer.mlaaArea.clear(), Renderer.smaaArea.clear(), Renderer.smaaSearch.clear();
    MainShader.shader = nullptr;
    D.renderRes = {1, 1};
  }
  Shader main_;
  XNTest::MemoryDeviceScope scope_;
  // Members are destroyed in reverse order, so targets_ goes while the memory device in scope_
  // still exists.
  XNTest::RendererTargetsScope targets_;
};

TEST_F(EffectQueries, EachEffectByItsSettings) {
  struct Case {
    CChar8 *what;
    // Lambdas without captures convert to this plain function pointer, which works because the
    // settings are all global.
    void (*setup)();
    Bool eye, bloom, motion, dof;
  };
  // Bloom is the only effect on in the baseline. It counts as neutral with a scale near 0,
  // contrast 1 and no glow: 0.0001 is still neutral, while glow alone or a contrast of 1.5 brings
  // the pass back.
  const Case cases[] = {
      {"bloom by default", [] {}, false, true, false, false},
      {"neutral bloom", [] { D.bloomScale(0.0001f); }, false, false, false, false},
      {"neutral bloom with glow", [] { D.bloomScale(0), Renderer.glow = true; }, false, true, false, false},
      {"bloom not allowed", [] { D.glowAllow = 0; }, false, false, false, false},
      {"contrast", [] { D.bloomScale(0), D.bloomContrast(1.5f); }, false, true, false, false},
      {"eye adaptation", [] { D.eyeAdapt = true; }, true, true, false, false},
      {"motion blur", [] { D.motionMode(1); }, false, true, true, false},
      {"motion blur, orthographic", [] { D.motionMode(2), D.viewApplied.fovMode = FOV_ORTHO_Y; }, false, true, false, false},
      {"motion blur without linear depth", [] { D.motionMode(1), Renderer.linearDepth.clear(); }, false, true, false, false},
      {"depth of field", [] { D.dofMode(1); }, false, true, false, true},
      {"depth of field, no power", [] { D.dofMode(2), D.dofPower(0.0001f); }, false, true, false, false},
      {"no main shader", [] { D.eyeAdapt = true, D.motionMode(1), D.dofMode(1), MainShader.shader = nullptr; }, false, false, false, false},
      {"all skipped: combine into the colour", [] {
         D.eyeAdapt = true, D.motionMode(1), D.dofMode(1), Renderer.combine = true, Renderer.color = Renderer.destination;
       }, false, false, false, false},
  };
  for (const Case &c : cases) {
    // Starts each case from the baseline, or a setting such as eyeAdapt would leak into the next
    // one. The first TearDown pairs with the fixture's own SetUp, and the last SetUp with its own
    // TearDown.
    TearDown();
    SetUp();
    c.setup();
    EXPECT_EQ(Renderer.hasEyeAdaptation(), c.eye) << c.what;
    EXPECT_EQ(Renderer.hasBloom(), c.bloom) << c.what;
    EXPECT_EQ(Renderer.hasMotionBlur(), c.motion) << c.what;
    EXPECT_EQ(Renderer.hasDepthOfField(), c.dof) << c.what;
  }
}

TEST_F(EffectQueries, AmbientOcclusionNeedsLinearDepthAndAnAmbientAbove0_01) {
  // TearDown does not restore the ambient colour, so the test keeps it and puts it back at the
  // end.
  Vec ambient = D.ambColor();
  D.ambientMode(1);
  D.ambColor(Vec(0.4f, 0.4f, 0.4f));
  EXPECT_TRUE(Renderer.hasAmbientOcclusion());
  // The largest component decides, not the sum: these add up to 0.025 and give no occlusion, while
  // a single 0.02 below is enough.
  D.ambColor(Vec(0.01f, 0.005f, 0.01f));
  EXPECT_FALSE(Renderer.hasAmbientOcclusion());
  D.ambColor(Vec(0, 0.02f, 0));
  EXPECT_TRUE(Renderer.hasAmbientOcclusion());
  // The colour still qualifies here, so the missing depth alone turns the answer to no.
  Renderer.linearDepth.clear();
  EXPECT_FALSE(Renderer.hasAmbientOcclusion());
  D.ambColor(ambient);
}

TEST_F(EffectQueries, AntiAliasingByModeTechniquesImagesAndSamples) {
  ShaderTech techs[7];
  Image area, search;
  ShaderTech **slots[] = {&MainShader.fxaa, &MainShader.mlaaEdge, &MainShader.mlaaBlend, &MainShader.mlaa,
                          &MainShader.smaaEdgeColor, &MainShader.smaaBlend, &MainShader.smaa};
  // Refills every technique and image before each case, since the case before may have removed
  // one.
  auto all = [&] {
    for (Int i = 0; i < 7; i++) *slots[i] = &techs[i];
    Renderer.mlaaArea = &area, Renderer.smaaArea = &area, Renderer.smaaSearch = &search;
  };
  struct Case {
    CChar8 *what;
    Int mode, samples;
    void (*remove)();
    Int answer;
  };
  // The answer is the mode itself when everything that mode needs is there, otherwise 0. There is
  // no fallback to another mode, and the last case shows that SMAA does not look at MLAA's image.
  const Case cases[] = {
      {"off", 0, 1, [] {}, 0},
      {"FXAA", 1, 1, [] {}, 1},
      {"MLAA", 2, 1, [] {}, 2},
      {"SMAA", 3, 1, [] {}, 3},
      {"multi-sampled colour", 1, 2, [] {}, 0},
      {"no FXAA technique", 1, 1, [] { MainShader.fxaa = nullptr; }, 0},
      {"no MLAA area", 2, 1, [] { Renderer.mlaaArea.clear(); }, 0},
      {"no MLAA blend", 2, 1, [] { MainShader.mlaaBlend = nullptr; }, 0},
      {"no SMAA search", 3, 1, [] { Renderer.smaaSearch.clear(); }, 0},
      {"no SMAA edges", 3, 1, [] { MainShader.smaaEdgeColor = nullptr; }, 0},
      {"SMAA without MLAA's image", 3, 1, [] { Renderer.mlaaArea.clear(); }, 3},
  };
  for (const Case &c : cases) {
    all();
    D.antiAlias(c.mode);
    c.remove();
    EXPECT_EQ(Renderer.hasAntiAliasing(c.samples), c.answer) << c.what;
  }
  // Skipped post processing has none.
  all();
  // With all in place this mode would answer 1 for one sample, so the 0 comes from the skipped
  // post process.
  D.antiAlias(1);
  Renderer.combine = true, Renderer.color = Renderer.destination;
  EXPECT_EQ(Renderer.hasAntiAliasing(1), 0);
  // The images are locals of this test, so the renderer's pointers to them are dropped before the
  // body ends; TearDown would be too late.
  Renderer.mlaaArea.clear(), Renderer.smaaArea.clear(), Renderer.smaaSearch.clear();
}
}  // namespace
