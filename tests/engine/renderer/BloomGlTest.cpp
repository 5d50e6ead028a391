// Bloom on llvmpipe at 128 x 128: a white square on black spreads its light to the pixels beside
// it and leaves far ones; a neutral bloom composes the source alone; the targets' sizes by the
// half setting and every target free after the pass.
#include <gtest/gtest.h>

#include "support/EffectPassGl.h"

using namespace XN;

namespace {
class BloomGl : public XNTest::EffectPassGl {
 protected:
  // The defaults (other suites change them): the original kept as it is, cut 0.3, scale 0.6,
  // and no glow (the frame's flag, which drawing a glowing material outside a frame leaves set).
  void SetUp() override {
    EffectPassGl::SetUp();
    Renderer.glow = false;
    D.bloomOriginal(1);
    D.bloomContrast(1);
    D.bloomCut(0.3f);
    D.bloomScale(0.6f);
  }
  void TearDown() override {
    D.bloomScale(0.6f);
    D.bloomHalf = 1;
    D.bloomMaximum = 0;
    Renderer.glow = false;
    D.renderRes = {S, S};
    EffectPassGl::TearDown();
  }
  // The white square of 32 x 32 pixels in the middle, on black.
  static ImageRTPtr square() {
    ImageRTPtr src = source(Vec4(0, 0, 0, 1));
    paint(*src, Rect(Vec2(-0.25f, -0.25f), Vec2(0.25f, 0.25f)), Vec4(1, 1, 1, 1));
    return src;
  }
};

TEST_F(BloomGl, ASquareLightsItsSurroundingsAndNotTheFarPixels) {
  for (Byte half : {Byte(1), Byte(0)}) {
    D.bloomHalf = half;
    ImageRTPtr src = square();
    const Int users = poolUsers();
    Renderer.bloom(src.data(), &Renderer.mainColor, false);
    EXPECT_EQ(poolUsers(), users);
    std::vector<Color> out = mainPixels(), in = readBack(*src);
    ASSERT_EQ(out.size(), in.size());
    // Beside the square (4 pixels out from its edges), brighter; inside at least as bright.
    for (Int p : {44, 83}) {
      EXPECT_GT(at(out, p, 64).r, at(in, p, 64).r + 8) << Int(half) << " " << p;
      EXPECT_GT(at(out, 64, p).g, at(in, 64, p).g + 8) << Int(half) << " " << p;
    }
    EXPECT_GE(at(out, 64, 64).b, 254);
    // The corners, far from it: unchanged.
    for (Int p : {0, 2, 125, 127}) {
      EXPECT_LE(at(out, p, p).r, 1) << Int(half) << " " << p;
      EXPECT_LE(at(out, p, 127 - p).g, 1) << Int(half) << " " << p;
    }
  }
}

TEST_F(BloomGl, ANeutralBloomClearsItsTargetAndComposesTheSource) {
  D.bloomScale(0);
  ImageRTPtr src = square();
  paint(*src, Rect(Vec2(-1, -1), Vec2(-0.5f, 1)), Vec4(0.2f, 0.4f, 0.6f, 1));
  Renderer.bloom(src.data(), &Renderer.mainColor, false);
  std::vector<Color> out = mainPixels(), in = readBack(*src);
  ASSERT_EQ(out.size(), in.size());
  for (size_t i = 0; i < out.size(); i++) {
    ASSERT_NEAR(out[i].r, in[i].r, 1) << i;
    ASSERT_NEAR(out[i].g, in[i].g, 1) << i;
    ASSERT_NEAR(out[i].b, in[i].b, 1) << i;
  }
  // The bloom target (the half-size pair's first) is transparent black.
  ImageRT *a = pooled(S / 2, S / 2);
  ASSERT_NE(a, nullptr);
  for (const Color &c : readBack(*a)) ASSERT_TRUE(c.r == 0 && c.g == 0 && c.b == 0);
}

TEST_F(BloomGl, GlowAloneBringsBloomFromTheAlpha) {
  D.bloomScale(0);
  ImageRTPtr src = source(Vec4(0, 0, 0, 0), RT_RGBA);
  paint(*src, Rect(Vec2(-0.25f, -0.25f), Vec2(0.25f, 0.25f)), Vec4(1, 0, 0, 1));  // glowing red
  Renderer.glow = true;
  Renderer.bloom(src.data(), &Renderer.mainColor, false);
  std::vector<Color> out = mainPixels();
  EXPECT_GT(at(out, 44, 64).r, 8);
  EXPECT_LE(at(out, 44, 64).g, 1);
  EXPECT_LE(at(out, 0, 0).r, 1);
}

TEST_F(BloomGl, TargetsAreHalfOrQuarterOfTheSmallerResolution) {
  D.windowW = 640, D.windowH = 360;
  D.renderRes = {640, 360};
  struct Case {
    Byte half;
    Int w, h;
  };
  for (const Case c : {Case{1, 320, 180}, Case{0, 160, 90}}) {
    D.bloomHalf = c.half;
    D.bloomMaximum = 1;
    ImageRTPtr src = square();
    Renderer.bloom(src.data(), &Renderer.mainColor, false);
    ImageRT *a = pooled(c.w, c.h);
    ASSERT_NE(a, nullptr) << c.w;
    EXPECT_EQ(a->samples(), 1);
    EXPECT_EQ(a->users, 0);
    Int count = 0;
    for (Int i = 0; i < Renderer.rtPool().elms(); i++) count += Renderer.rtPool()[i].size().x == c.w;
    EXPECT_EQ(count, 2) << c.w;  // the pair
    EXPECT_FALSE(Renderer.blurHalf[0] || Renderer.blurQuarter[0]);
  }
}
}  // namespace
