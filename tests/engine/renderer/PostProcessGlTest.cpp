// The post process on llvmpipe at 128 x 128: nothing drawn when there is nothing to do, a lone
// bloom drawn straight into the destination, the get mode's result kept, the screen-effect
// target made opaque, an up-scaled result, dithering of a high-precision gradient, and the scene
// composed over the destination from a narrower, a super-sampled and a multi-sampled colour.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gl/GlCounter.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "support/EffectPassGl.h"

using namespace XN;

namespace {
void NoScene() {}

// Bloom is off (the fixture's glowAllow) unless a test allows it.
class PostProcessGl : public XNTest::EffectPassGl {
 protected:
  void SetUp() override {
    EffectPassGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Renderer.glow = false;
    D.dither = false;
    Renderer.destination = &Renderer.mainColor;
    Renderer.mainColor.clearHw(Vec4(0, 0, 0, 1), true);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      Renderer.color.clear();
      Renderer.destination.clear();
      Renderer.depth.clear();
      Renderer.depth1s.clear();
      Renderer.linearDepth.clear();
      Renderer.effect[0].clear();
      Renderer.combine = Renderer.glow = false;
      D.dither = true;
      D.upscaleHQ = 1;
    }
    EffectPassGl::TearDown();
  }
  // A white square of a quarter of the side in the middle of black, in a target of side s.
  static ImageRTPtr square(Int s, Int rt_type = RT_RGB) {
    ImageRTPtr t;
    t.get(s, s, rt_type, 1);
    t->clearHw(Vec4(0, 0, 0, 1), true);
    paint(*t, Rect(Vec2(-0.25f, -0.25f), Vec2(0.25f, 0.25f)), Vec4(1, 1, 1, 1));
    return t;
  }
};

TEST_F(PostProcessGl, NothingIsDrawnWhenTheColourIsTheDestinationAndNoEffectRuns) {
  Renderer.color = Renderer.destination;
  {
    GlCounter counter;
    Renderer.postProcess();
    EXPECT_EQ(counter.draws(), 0);
  }
  EXPECT_FALSE(Renderer.color);
  // With combine into the colour the effects are skipped too, bloom included.
  D.glowAllow = 1;
  Renderer.combine = true;
  Renderer.color = Renderer.destination;
  {
    GlCounter counter;
    Renderer.postProcess();
    EXPECT_EQ(counter.draws(), 0);
  }
}

TEST_F(PostProcessGl, BloomAloneIsOnePassStraightIntoTheDestination) {
  D.glowAllow = 1;
  ImageRTPtr src = square(S);
  Long pass_draws;
  {
    GlCounter counter;
    Renderer.bloom(src.data(), &Renderer.mainColor, false);
    pass_draws = counter.draws();
  }
  std::vector<Color> want = mainPixels();
  Renderer.mainColor.clearHw(Vec4(0, 0, 0, 1), true);
  const Int users = poolUsers();
  Renderer.color = src;
  {
    GlCounter counter;
    Renderer.postProcess();
    EXPECT_EQ(counter.draws(), pass_draws);
  }
  EXPECT_FALSE(Renderer.color);
  EXPECT_EQ(poolUsers(), users);
  std::vector<Color> got = mainPixels();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) ASSERT_NEAR(got[i].g, want[i].g, 1) << i;
  EXPECT_GT(at(got, 44, 64).r, 8);  // the bloom beside the square
}

TEST_F(PostProcessGl, GetModeKeepsTheResolvedResultOutOfTheDestination) {
  Renderer.destination.clear();
  Renderer.mainColor.clearHw(Vec4(0, 1, 0, 1), true);
  Renderer.type(RT_FORWARD);
  ImageRTPtr result = Renderer.get(NoScene);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->samples(), 1);
  EXPECT_NE(result.data(), &Renderer.mainColor);
  for (const Color &c : mainPixels()) ASSERT_TRUE(c.r == 0 && c.g == 255 && c.b == 0);
  result.clear();
  Renderer.type(RT_DEFERRED);
}

TEST_F(PostProcessGl, TheFirstScreenEffectTargetBecomesOpaqueWhenNoPassWroteIt) {
  Renderer.effect[0].get(S, S, RT_RGBA, 1);
  Renderer.effect[0]->clearHw(Vec4(0.2f, 0.4f, 0.6f, 0), true);
  Renderer.destination = Renderer.effect[0];
  Renderer.color = Renderer.destination;
  Renderer.postProcess();
  for (const Color &c : readBack(*Renderer.effect[0])) {
    ASSERT_EQ(c.a, 255);
    ASSERT_NEAR(c.r, 51, 1);
    ASSERT_NEAR(c.b, 153, 1);
  }
}

TEST_F(PostProcessGl, ANarrowerResultIsScaledUpIntoTheDestination) {
  for (Byte hq : {Byte(1), Byte(0)}) {
    D.upscaleHQ = hq;
    Renderer.mainColor.clearHw(Vec4(0, 0, 1, 1), true);
    Renderer.color = square(S / 2);
    Renderer.postProcess();
    std::vector<Color> got = mainPixels();
    EXPECT_GE(at(got, 64, 64).r, 250) << Int(hq);
    EXPECT_LE(at(got, 2, 2).r, 3) << Int(hq);
    EXPECT_LE(at(got, 2, 2).b, 3) << Int(hq);  // the whole destination drawn
  }
}

TEST_F(PostProcessGl, DitherChangesAGradientByAtMostOneStepAndBreaksItsBands) {
  // 0.2 to 0.25 across the columns: about 13 steps of 8 bits, bands of 10 columns.
  auto value = [](Int x) { return 0.2f + 0.05f * Flt(x) / Flt(S - 1); };
  ImageRTPtr gradient;
  gradient.get(S, S, RT_RGBA_F, 1);
  for (Int x = 0; x < S; x++) {
    Flt left = -1 + 2 * Flt(x) / S, right = -1 + 2 * Flt(x + 1) / S;
    paint(*gradient, Rect(Vec2(left, -1), Vec2(right, 1)), Vec4(value(x), value(x), value(x), 1));
  }
  auto varying_columns = [&](const std::vector<Color> &px) {
    Int varying = 0;
    for (Int x = 0; x < S; x++) {
      std::set<Int> seen;
      for (Int y = 0; y < S; y++) seen.insert(at(px, x, y).r);
      varying += seen.size() > 1;
    }
    return varying;
  };
  auto post = [&](Bool dither) {
    D.dither = dither;
    Renderer.color = gradient;
    Renderer.postProcess();
    return mainPixels();
  };
  const std::vector<Color> plain = post(false), dithered = post(true);
  ASSERT_EQ(plain.size(), size_t(S * S));
  ASSERT_EQ(dithered.size(), plain.size());
  for (Int y = 0; y < S; y++)
    for (Int x = 0; x < S; x++) {
      ASSERT_LE(std::abs(at(plain, x, y).r - value(x) * 255), 0.6f) << x << " " << y;
      ASSERT_LE(std::abs(at(dithered, x, y).r - at(plain, x, y).r), 1) << x << " " << y;
    }
  EXPECT_EQ(varying_columns(plain), 0);  // bands
  EXPECT_GT(varying_columns(dithered), S / 2);
}

TEST_F(PostProcessGl, CombineComposesANarrowerColourThroughAMergedTarget) {
  Renderer.mainColor.clearHw(Vec4(0, 0, 1, 1), true);
  Renderer.color.get(S / 2, S / 2, RT_RGBA, 1);
  Renderer.color->clearHw(Vec4(0, 0, 0, 0), true);
  paint(*Renderer.color, Rect(Vec2(-1, -1), Vec2(0, 1)), Vec4(1, 0, 0, 0.5f));
  Renderer.depth.getDS(S / 2, S / 2, 1);
  Renderer.combineResult();
  EXPECT_EQ(Renderer.color.data(), &Renderer.mainColor);
  std::vector<Color> got = mainPixels();
  EXPECT_NEAR(at(got, 16, 64).r, 128, 4);
  EXPECT_NEAR(at(got, 16, 64).b, 128, 4);
  EXPECT_LE(at(got, 112, 64).r, 2);
  EXPECT_GE(at(got, 112, 64).b, 253);
}

TEST_F(PostProcessGl, CombineReducesASuperSampledColourWithItsCoverage) {
  Renderer.mainColor.clearHw(Vec4(0, 0, 1, 1), true);
  Renderer.color.get(2 * S, 2 * S, RT_RGBA, 1);
  Renderer.color->clearHw(Vec4(0, 0, 0, 0), true);
  paint(*Renderer.color, Rect(Vec2(-1, -1), Vec2(0, 1)), Vec4(1, 0, 0, 1));
  Renderer.depth.getDS(2 * S, 2 * S, 1);
  Renderer.linearDepth.get(2 * S, 2 * S, RT_F32, 1);
  Renderer.combineResult();
  EXPECT_EQ(Renderer.color.data(), &Renderer.mainColor);
  std::vector<Color> got = mainPixels();
  EXPECT_GE(at(got, 16, 64).r, 253);
  EXPECT_LE(at(got, 16, 64).b, 2);
  EXPECT_LE(at(got, 112, 64).r, 2);
  EXPECT_GE(at(got, 112, 64).b, 253);
}

// A multi-sampled scene: red opaque left of the middle of column s / 2 (of the colour's width s;
// drawn as a quad of its own, since rectangles snap to whole pixels), transparent right of it,
// with the one-sample depth-stencil's edge mark (64) on that column alone. The marked pixels are
// composed per sample (their share of red over the blue destination), the others from their one
// colour. With a destination of the depth-stencil's layout the composition goes straight into it;
// with a larger one through a merged target scaled up.
TEST_F(PostProcessGl, CombineComposesAMultiSampledColourPerSampleAtTheMarkedEdges) {
  ASSERT_TRUE(MainShader.combineMS);
  for (Int s : {S, S / 2}) {
    SCOPED_TRACE(s);
    Renderer.mainColor.clearHw(Vec4(0, 0, 1, 1), true);
    Renderer.color.get(s, s, RT_RGBA, 4);
    Renderer.color->clearHw(Vec4(0, 0, 0, 0), true);
    const Flt middle = -1 + 2 * (s / 2 + 0.5f) / s;
    Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(ALPHA_NONE);
    MainShader.color[0]->set(Vec4(1, 0, 0, 1));
    VtxInd::image(nullptr);
    VtxInd::shader(MainShader.setCol);
    VtxInd::setType(VTX_2D_TEX, VTX_STRIP);
    if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(4))) {
      v[0] = Vtx2DTex{Vec2(-1, 1), Vec2(0, 0)}, v[1] = Vtx2DTex{Vec2(middle, 1), Vec2(0, 0)};
      v[2] = Vtx2DTex{Vec2(-1, -1), Vec2(0, 0)}, v[3] = Vtx2DTex{Vec2(middle, -1), Vec2(0, 0)};
    }
    VtxInd::end();
    // The edge column's share of red: its samples resolved.
    ImageRTPtr resolved;
    resolved.get(s, s, RT_RGBA, 1);
    Renderer.color->copyHw(*resolved, true);
    const Int share = at(readBack(*resolved), s / 2, 0).a;
    ASSERT_GT(share, 0);
    ASSERT_LT(share, 255);
    Renderer.depth.getDS(s, s, 4);
    Renderer.depth1s.getDS(s, s, 1);
    Renderer.set(resolved.data(), nullptr, nullptr, nullptr, Renderer.depth1s.data(), false);
    D.clearDepthStencil(0);
    D.depthTestOnly(true);
    D.stencil(3);
    D.stencilRef(64);
    const Rect column(Vec2(middle - 1.0f / s, -1), Vec2(middle + 1.0f / s, 1));
    ShaderDrawColor(Vec4(1, 1, 1, 1), &column);
    D.stencil(0);
    D.depthDefaults();
    resolved.clear();
    Renderer.combineResult();
    EXPECT_EQ(Renderer.color.data(), &Renderer.mainColor);
    std::vector<Color> got = mainPixels();
    ASSERT_EQ(got.size(), size_t(S * S));
    const Int edge = S / 2;  // column s / 2 of the colour in the destination's pixels
    EXPECT_GE(at(got, edge / 2, 64).r, 253);
    EXPECT_LE(at(got, edge / 2, 64).b, 2);
    EXPECT_LE(at(got, S - edge / 2, 64).r, 2);
    EXPECT_GE(at(got, S - edge / 2, 64).b, 253);
    if (s == S) {
      // Exactly: the marked column by its share, its neighbours whole.
      EXPECT_NEAR(at(got, edge, 64).r, share, 3);
      EXPECT_NEAR(at(got, edge, 64).b, 255 - share, 3);
      EXPECT_GE(at(got, edge - 1, 64).r, 253);
      EXPECT_GE(at(got, edge + 1, 64).b, 253);
    } else {
      // Scaled up: the partly covered column lies between, on both its destination pixels.
      for (Int x : {edge, edge + 1}) {
        EXPECT_GT(at(got, x, 64).r, 20) << x;
        EXPECT_GT(at(got, x, 64).b, 20) << x;
      }
    }
  }
}
}  // namespace
