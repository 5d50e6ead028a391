// Eye adaptation on llvmpipe at 128 x 128: its reduction levels by the view's size, the
// luminance pair flipping per call, convergence over frames and the scaled result.
#include <gtest/gtest.h>

#include <cmath>

#include "image/Image.h"
#include "renderer/EffectPasses.h"
#include "services/Time.h"
#include "support/EffectPassGl.h"

using namespace XN;

namespace {
class EyeAdaptGl : public XNTest::EffectPassGl {
 protected:
  void SetUp() override {
    EffectPassGl::SetUp();
    D.hdrExposure(0.75f);
    D.hdrMaxDark(0.1f);
    D.hdrMaxBright(2);
    delta_ = Time.delta;
    Time.delta = 1.0 / 30;
  }
  void TearDown() override {
    Time.delta = delta_;
    D.eyeAdaptSpeed(6.5f);
    EffectPassGl::TearDown();
  }
  // The luminance the last call kept.
  static Flt kept() {
    Image read;
    if (!read.capture(Renderer.lum[Renderer.lumIndex]) || !read.lockRead()) return -1;
    Flt l = read.pixelF(0, 0);
    read.unlockRead();
    return l;
  }
  Dbl delta_ = 0;
};

TEST_F(EyeAdaptGl, LevelsFollowTheViewAndEveryTargetIsFreeAfter) {
  struct Case {
    Int view;
    bool four;  // a 4 x 4 level
  };
  for (const Case c : {Case{16, true}, Case{15, false}}) {
    Renderer.rtDel();
    ASSERT_TRUE(Renderer.rtCreate());
    ClearRenderTargetPool(1);
    view(RectI({0, 0}, {c.view, c.view}));
    ImageRTPtr src = source(Vec4(0.5f, 0.5f, 0.5f, 1));
    const Int users = poolUsers();
    Renderer.eyeAdapt(src.data(), &Renderer.mainColor);
    EXPECT_EQ(poolUsers(), users) << c.view;
    EXPECT_EQ(pooled(4, 4, IMAGE_F32) != nullptr, c.four) << c.view;
    EXPECT_NE(pooled(1, 1, IMAGE_F32), nullptr) << c.view;
    EXPECT_EQ(pooled(16, 16, IMAGE_F32), nullptr) << c.view;
  }
}

TEST_F(EyeAdaptGl, TheLuminanceIndexFlipsOncePerCall) {
  ClearRenderTargetPool(1);
  ImageRTPtr src = source(Vec4(0.5f, 0.5f, 0.5f, 1));
  for (Int i = 0; i < 3; i++) {
    Int before = Renderer.lumIndex;
    Renderer.eyeAdapt(src.data(), &Renderer.mainColor);
    EXPECT_EQ(Renderer.lumIndex, 1 - before) << i;
  }
  // Without the luminance targets nothing happens.
  Renderer.lum[0].del();
  Int before = Renderer.lumIndex;
  Renderer.eyeAdapt(src.data(), &Renderer.mainColor);
  EXPECT_EQ(Renderer.lumIndex, before);
}

TEST_F(EyeAdaptGl, ABrightFrameConvergesMonotonicallyAndScalesTheResult) {
  ClearRenderTargetPool(0.1f);  // a dark scene before
  D.eyeAdaptSpeed(20);
  const Flt bright = 0.9f, step = EyeAdaptStep(20, 1.0 / 30);
  ImageRTPtr src = source(Vec4(bright, bright, bright, 1));
  // Each frame mixes the kept luminance with the source's by the step.
  Flt last = 0.1f;
  for (Int frame = 0; frame < 30; frame++) {
    Renderer.eyeAdapt(src.data(), &Renderer.mainColor);
    Flt l = kept();
    EXPECT_GT(l, last) << frame;
    EXPECT_LE(l, bright + 1e-3f) << frame;
    EXPECT_NEAR(l, last * step + bright * (1 - step), 3e-3f) << frame;
    last = l;
  }
  EXPECT_GT(last, 0.1f + (bright - 0.1f) * 0.8f);  // most of the way after a second
  // The result: the source times exposure / luminance within the display's bounds.
  Flt scale = std::fmin(std::fmax(D.hdrExposure() / last, D.hdrMaxDark()), D.hdrMaxBright());
  std::vector<Color> pixels = mainPixels();
  for (Int p : {0, 64, 127}) EXPECT_NEAR(at(pixels, p, p).g, bright * scale * 255, 2.0) << p;
}

TEST_F(EyeAdaptGl, ALuminanceThatIsNotFiniteStartsAgainFromOne) {
  ClearRenderTargetPool(0.5f);
  ImageRTPtr src;
  src.get(S, S, RT_RGBA_F, 1);
  src->clearHw(Vec4(1, 1, 1, 1), true);
  // An infinite pixel poisons the mean.
  paint(*src, Rect(Vec2(-1, -1), Vec2(1, 1)), Vec4(INFINITY, INFINITY, INFINITY, 1));
  Renderer.eyeAdapt(src.data(), &Renderer.mainColor);
  EXPECT_EQ(kept(), 1.0f);
}
}  // namespace
