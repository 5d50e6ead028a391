// The screen effects on llvmpipe over the renderer's 128 x 128 main colour (screen units are
// clip coordinates): colour transforms, distortions, ripple, titles, the cross-fade and the
// offscreen pair, read back from the targets and from the parameters they set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageRT.h"
#include "math/ColorConstants.h"
#include "math/Vec4.h"
#include "renderer/ColorMatrix.h"
#include "renderer/RippleFx.h"
#include "renderer/ScreenDistort.h"
#include "renderer/ScreenEffectTarget.h"
#include "services/Time.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "support/ColorWord.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;
using XNTest::Rgba;

namespace {
constexpr Int S = 128;
constexpr Flt NaN = std::numeric_limits<Flt>::quiet_NaN(), Inf = std::numeric_limits<Flt>::infinity();

class ScreenEffectsGl : public XNTest::RendererGlDisplay {
 protected:
  ScreenEffectsGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameView(S, S);
    D.alpha(ALPHA_BLEND);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (MainShader.col) MainShader.col->image = MainShader.col1->image = nullptr;
      flat_[0].del();
      flat_[1].del();
      view_.reset();
    }
    RendererGlDisplay::TearDown();
  }
  // The floats of a parameter's first register.
  static Vec4 Param(const ShaderParam *p) {
    const Flt *f = reinterpret_cast<const Flt *>(p->data);
    return Vec4(f[0], f[1], f[2], f[3]);
  }
  static Color Pixel(const std::vector<Color> &p, Int x, Int y) { return p[size_t(y) * S + x]; }
  // A texture of one colour of the target's size.
  void makeFlat(Int i, const Color &c) {
    ASSERT_TRUE(flat_[i].createTry(S, S, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    ASSERT_TRUE(flat_[i].lock(LOCK_WRITE));
    for (Int y = 0; y < S; y++)
      for (Int x = 0; x < S; x++) flat_[i].setColor(x, y, c);
    flat_[i].unlock();
  }

  std::unique_ptr<XNTest::SavedView> view_;
  Image flat_[2];
};

TEST_F(ScreenEffectsGl, CaptureScreenCopiesTheBoundColourIntoAPooledTarget) {
  D.clear(Color(10, 200, 30, 255));
  ImageRTPtr copy = Renderer.captureScreen();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.data(), &Renderer.mainColor);
  EXPECT_EQ(copy->size().x, S);
  EXPECT_EQ(copy->size().y, S);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);  // still bound
  for (const Color &c : targetPixels(*copy)) ASSERT_EQ(Rgba(c), Rgba(Color(10, 200, 30, 255)));
}

// The BGR preset turns a red square blue exactly and leaves the black around it; monochrome
// leaves every pixel with three equal channels.
TEST_F(ScreenEffectsGl, ColourMatrixPassesSwapAndAverageTheChannels) {
  D.clear(BLACK);
  VtxInd::rectColor(RED, Rect({-0.5f, -0.5f}, {0.5f, 0.5f}));
  VtxInd::end();
  ColorMatrix m;
  m.setBGR().draw(1);
  std::vector<Color> p = mainPixels();
  ASSERT_EQ(p.size(), size_t(S * S));
  EXPECT_EQ(Rgba(Pixel(p, 64, 64)), Rgba(BLUE));
  EXPECT_EQ(Rgba(Pixel(p, 5, 5)), Rgba(BLACK));
  for (const Color &c : p) ASSERT_TRUE(Rgba(c) == Rgba(BLUE) || Rgba(c) == Rgba(BLACK)) << std::hex << Rgba(c);

  VtxInd::rectColor(Color(200, 40, 90, 255), Rect({-1, -1}, {0, 0}));
  VtxInd::rectColor(Color(0, 250, 10, 255), Rect({0, 0}, {1, 1}));
  VtxInd::end();
  m.setMonochrome().draw(1);
  p = mainPixels();
  EXPECT_EQ(Rgba(Pixel(p, 20, 100)), Rgba(Color(110, 110, 110, 255)));
  for (const Color &c : p) ASSERT_TRUE(c.r == c.g && c.g == c.b) << std::hex << Rgba(c);
}

// Hue and brightness: half strength sets "Step" 0.5 and lands half-way; a third of a turn at
// full strength moves red to green; brightness 0.5 halves it. The HSB pass turns the hue the
// same way and scales saturation and value.
TEST_F(ScreenEffectsGl, HueBrightnessAndSaturationPasses) {
  D.clear(RED);
  ColTransHB(1.0f / 3, 1, 0.5f);
  EXPECT_EQ(Param(MainShader.step).x, 0.5f);
  Color c = Pixel(mainPixels(), 64, 64);
  EXPECT_LE(std::abs(c.r - 128), 1);
  EXPECT_LE(std::abs(c.g - 128), 1);
  EXPECT_EQ(c.b, 0);
  D.clear(RED);
  ColTransHB(1.0f / 3, 0.5f, 1);
  c = Pixel(mainPixels(), 64, 64);
  EXPECT_EQ(c.r, 0);
  EXPECT_LE(std::abs(c.g - 128), 1);
  D.clear(RED);
  ColTransHSB(1.0f / 3, 1, 1, 1);
  EXPECT_EQ(Rgba(Pixel(mainPixels(), 64, 64)), Rgba(GREEN));
  D.clear(RED);
  ColTransHSB(0, 0, 0.5f, 1);  // no saturation, half value: grey
  c = Pixel(mainPixels(), 64, 64);
  EXPECT_LE(std::abs(c.r - 128), 1);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
}

// Every pass refuses strengths and scales outside its range, NaN and infinities included:
// nothing is drawn and no parameter or blend mode changes.
TEST_F(ScreenEffectsGl, ArgumentsOutsideTheRangesTouchNothing) {
  struct Case {
    const char *name;
    void (*call)(Flt);
    std::vector<Flt> refused;
  };
  const std::vector<Flt> at_most_zero = {0, -1, NaN, -Inf};
  const Case cases[] = {
      {"ColorMatrix", [](Flt v) { ColorMatrix().setBGR().draw(v); }, at_most_zero},
      {"ColTransHB", [](Flt v) { ColTransHB(0.3f, 1, v); }, at_most_zero},
      {"ColTransHSB", [](Flt v) { ColTransHSB(0.3f, 1, 1, v); }, at_most_zero},
      {"RadialBlur alpha", [](Flt v) { RadialBlur(0.5f, v, Vec2(0, 0)); }, at_most_zero},
      {"RadialBlur scale", [](Flt v) { RadialBlur(v, 1, Vec2(0, 0)); }, at_most_zero},
      {"Wave", [](Flt v) { Wave(0.3f, v); }, {0, 1, 2, -1, NaN, Inf, -Inf}},
  };
  D.clear(RED);
  MainShader.step->set(7.0f);
  MainShader.color[0]->set(Vec4(1, 2, 3, 4));
  MainShader.color[1]->set(Vec4(5, 6, 7, 8));
  D.alpha(ALPHA_ADD);
  for (const Case &k : cases) {
    for (Flt v : k.refused) {
      k.call(v);
      EXPECT_EQ(Param(MainShader.step).x, 7.0f) << k.name << " " << v;
      EXPECT_EQ(Param(MainShader.color[0]).x, 1.0f) << k.name << " " << v;
      EXPECT_EQ(Param(MainShader.color[1]).z, 7.0f) << k.name << " " << v;
      EXPECT_EQ(Int(D.alpha(ALPHA_ADD)), Int(ALPHA_ADD)) << k.name << " " << v;
    }
  }
  D.alpha(ALPHA_BLEND);
  for (const Color &c : mainPixels()) ASSERT_EQ(Rgba(c), Rgba(RED));
}

// Wave at angle 0 and scale 0.5 reads the middle half of the width over the whole target: the
// red left quarter is gone, the blend mode is as before.
TEST_F(ScreenEffectsGl, WaveSetsItsRowsDrawsUnblendedAndRestoresTheBlendMode) {
  D.clear(BLUE);
  VtxInd::rectColor(RED, Rect({-1, -1}, {-0.5f, 1}));
  VtxInd::end();
  D.alpha(ALPHA_ADD);
  Wave(0, 0.5f);
  EXPECT_EQ(Int(D.alpha(ALPHA_BLEND)), Int(ALPHA_ADD));
  Vec4 c0 = Param(MainShader.color[0]), c1 = Param(MainShader.color[1]);
  EXPECT_NEAR(c0.x, 0.5f, 1e-6f);
  EXPECT_NEAR(c0.y, 0, 1e-6f);
  EXPECT_NEAR(c0.z, 0.25f, 1e-6f);
  EXPECT_NEAR(c1.x, 0, 1e-6f);
  EXPECT_NEAR(c1.y, 1, 1e-6f);
  EXPECT_NEAR(c1.z, 0, 1e-6f);
  std::vector<Color> p = mainPixels();
  for (Int x : {4, 20, 64, 120}) EXPECT_EQ(Rgba(Pixel(p, x, 64)), Rgba(BLUE)) << x;  // unblended: no red added
}

// RadialBlur about the screen centre: "Color[0]" = (0.5, 0.5, scale + 1, alpha); a flat screen
// stays flat; an off-centre point maps to its texture coordinates.
TEST_F(ScreenEffectsGl, RadialBlurPassesItsCentreInTextureCoordinates) {
  D.clear(Color(40, 80, 120, 255));
  RadialBlur(0.3f, 0.75f, Vec2(0, 0));
  Vec4 c = Param(MainShader.color[0]);
  EXPECT_EQ(c.x, 0.5f);
  EXPECT_EQ(c.y, 0.5f);
  EXPECT_NEAR(c.z, 1.3f, 1e-6f);
  EXPECT_EQ(c.w, 0.75f);
  for (const Color &k : mainPixels()) ASSERT_LE(std::abs(k.g - 80), 1);
  RadialBlur(1, 1, Vec2(0.5f, 0.5f));  // right of and above the centre: v grows downward
  c = Param(MainShader.color[0]);
  EXPECT_EQ(c.x, 0.75f);
  EXPECT_EQ(c.y, 0.25f);
}

// RippleFx and TitlesFx take their values at the application time; draw without a rectangle
// covers the target with "RippleF", with one a 4-vertex strip over the rectangle with "Ripple".
TEST_F(ScreenEffectsGl, RippleAndTitlesDrawTheirSourceWithTheirValues) {
  Dbl time = Time.frameTime.load();
  Time.frameTime = 12.5;
  RippleFx r;
  TitlesFx t;
  Time.frameTime = time;
  EXPECT_EQ(std::vector<Flt>({r.xx, r.x, r.yy, r.y, r.time, r.step, r.alphaScale, r.alphaAdd, r.center.x, r.center.y}),
            std::vector<Flt>({60, 40, 60, 35, 12.5f, 0.005f, 0, 1, 0.5f, 0.5f}));
  EXPECT_EQ(std::vector<Flt>({t.time, t.center, t.range, t.soft, t.swirl}), std::vector<Flt>({25, 0.5f, 0.4f, 0.1f, 0.015f}));
  r.set();
  const Flt *rp = reinterpret_cast<const Flt *>(FindShaderParam("Rppl")->data);  // one register per member
  EXPECT_EQ(std::vector<Flt>({rp[0], rp[1], rp[2], rp[3], rp[4], rp[8], rp[12], rp[13], rp[16], rp[17]}),
            std::vector<Flt>({60, 40, 60, 35, 12.5f, 0.005f, 0, 1, 0.5f, 0.5f}));

  makeFlat(0, GREEN);
  D.clear(BLACK);
  const Rect left({-1, -1}, {0, 1});
  r.draw(flat_[0], &left);
  EXPECT_EQ(CurrentShaderTech, MainShader.ripple);
  std::vector<Color> p = mainPixels();
  EXPECT_EQ(Rgba(Pixel(p, 30, 64)), Rgba(GREEN));
  EXPECT_EQ(Rgba(Pixel(p, 100, 64)), Rgba(BLACK));
  r.draw(flat_[0]);
  EXPECT_EQ(CurrentShaderTech, MainShader.rippleF);
  EXPECT_EQ(Rgba(Pixel(mainPixels(), 100, 64)), Rgba(GREEN));

  D.clear(BLACK);
  t.draw(flat_[0]);  // opaque in the middle rows, gone at the top and bottom
  EXPECT_EQ(CurrentShaderTech, MainShader.titles);
  p = mainPixels();
  EXPECT_EQ(Rgba(Pixel(p, 64, 64)), Rgba(GREEN));
  EXPECT_LE(Pixel(p, 64, 0).g, 2);
  EXPECT_LE(Pixel(p, 64, S - 1).g, 2);
}

// FadeDraw at step 0.5 of two flat colours gives their mean.
TEST_F(ScreenEffectsGl, FadeMixesTowardsTheSecondImage) {
  makeFlat(0, Color(200, 20, 100, 255));
  makeFlat(1, Color(0, 220, 50, 255));
  D.clear(BLACK);
  FadeDraw(flat_[0], 0.5f, &flat_[1]);
  EXPECT_EQ(MainShader.col1->image, &flat_[1]);
  for (const Color &c : mainPixels()) {
    ASSERT_LE(std::abs(c.r - 100), 1);
    ASSERT_LE(std::abs(c.g - 120), 1);
    ASSERT_LE(std::abs(c.b - 75), 1);
  }
}

// Begin binds a pooled pair and makes it the screen; End hands the colour over and binds the
// main targets again.
TEST_F(ScreenEffectsGl, ScreenEffectBeginAndEndHandOverTheTarget) {
  D.clear(RED);
  ScreenEffectBegin();
  ASSERT_TRUE(Renderer.effect[0]);
  ASSERT_TRUE(Renderer.effect[1]);
  EXPECT_EQ(Renderer.curColor[0], Renderer.effect[0].data());
  EXPECT_EQ(Renderer.curDepth, Renderer.effect[1].data());
  EXPECT_EQ(Renderer.mainColorRef.data(), Renderer.effect[0].data());
  EXPECT_EQ(Renderer.effect[0]->size().x, S);
  D.clear(GREEN);
  ImageRT *offscreen = Renderer.effect[0].data();
  ImageRTPtr out = ScreenEffectEnd();
  EXPECT_EQ(out.data(), offscreen);
  EXPECT_FALSE(Renderer.effect[0]);
  EXPECT_FALSE(Renderer.effect[1]);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  EXPECT_EQ(Renderer.curDepth, &Renderer.mainDepth);
  EXPECT_EQ(Renderer.mainColorRef.data(), &Renderer.mainColor);
  for (const Color &c : targetPixels(*out)) ASSERT_EQ(Rgba(c), Rgba(GREEN));
  for (const Color &c : mainPixels()) ASSERT_EQ(Rgba(c), Rgba(RED));
  Renderer.mainColorRef.clear();
  Renderer.mainDepthRef.clear();
}

// The editor's pair: a second begin keeps the held target with what was drawn into it and draws
// there, the end hands it over with the main targets bound again, and the next begin takes a
// fresh target.
TEST_F(ScreenEffectsGl, TempTargetBeginTwiceDrawsIntoTheHeldTarget) {
  D.clear(RED);
  TempTargetBegin();
  D.clear(GREEN);
  ImageRT *held = Renderer.effect[0].data();
  TempTargetBegin();
  EXPECT_EQ(Renderer.effect[0].data(), held);
  EXPECT_EQ(Renderer.curColor[0], held);
  EXPECT_EQ(Rgba(Pixel(targetPixels(*held), 5, 5)), Rgba(GREEN));
  Renderer.set(held, nullptr, nullptr, nullptr, Renderer.effect[1].data(), false);
  D.clear(BLUE);
  ImageRTPtr out;
  TempTargetEnd(out);
  ASSERT_EQ(out.data(), held);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  EXPECT_EQ(Renderer.curDepth, &Renderer.mainDepth);
  for (const Color &c : targetPixels(*out)) ASSERT_EQ(Rgba(c), Rgba(BLUE));
  for (const Color &c : mainPixels()) ASSERT_EQ(Rgba(c), Rgba(RED));

  TempTargetBegin();
  EXPECT_NE(Renderer.effect[0].data(), held);  // the handed-over target is still held by out
  ImageRTPtr second;
  TempTargetEnd(second);
  Renderer.mainColorRef.clear();
  Renderer.mainDepthRef.clear();
}
}  // namespace
