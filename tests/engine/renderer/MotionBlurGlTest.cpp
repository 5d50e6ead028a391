// Motion blur on llvmpipe at 128 x 128 over a white square at depth 5: a camera moving sideways
// spreads the square's vertical edges along x and leaves its horizontal edges sharp; a camera
// standing still leaves the picture as it was; the quarter-size pair is free after the pass.
#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "support/EffectPassGl.h"

using namespace XN;

namespace {
class MotionBlurGl : public XNTest::EffectPassGl {
 protected:
  void SetUp() override {
    EffectPassGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    depth_ = source(Vec4(0, 0, 0, 0), RT_F32);
    paint(*depth_, Rect(Vec2(-1, -1), Vec2(1, 1)), Vec4(5, 5, 5, 5));
    Renderer.linearDepth = depth_;
    D.motionScale(0.4f);
  }
  void TearDown() override {
    ActiveCamera.vel = Vec(0, 0, 0);
    D.motionScale(0.04f);
    Renderer.linearDepth.clear();
    depth_.clear();
    EffectPassGl::TearDown();
  }
  static ImageRTPtr square() {
    ImageRTPtr src = source(Vec4(0, 0, 0, 1));
    paint(*src, Rect(Vec2(-0.25f, -0.25f), Vec2(0.25f, 0.25f)), Vec4(1, 1, 1, 1));
    return src;
  }
  ImageRTPtr depth_;
};

TEST_F(MotionBlurGl, ASidewaysCameraSpreadsVerticalEdgesAlongXOnly) {
  for (Int level : {0, 1, 2, 3}) {
    D.motionLevel(level);
    ActiveCamera.vel = Vec(3, 0, 0);
    ImageRTPtr src = square();
    const Int users = poolUsers();
    Renderer.motionBlur(src.data(), &Renderer.mainColor, false);
    EXPECT_EQ(poolUsers(), users);
    std::vector<Color> out = mainPixels();
    // Beside the vertical edges, light came in; the middle stays white.
    EXPECT_GT(at(out, 42, 64).r, 30) << level;
    EXPECT_GT(at(out, 85, 64).r, 30) << level;
    EXPECT_GE(at(out, 64, 64).r, 250) << level;
    // Inside the square just by a vertical edge, light went out.
    EXPECT_LT(at(out, 49, 64).r, 230) << level;
    // Above and below the horizontal edges, nothing.
    for (Int x : {52, 64, 76}) {
      EXPECT_LE(at(out, x, 44).g, 2) << level << " " << x;
      EXPECT_LE(at(out, x, 84).g, 2) << level << " " << x;
    }
    EXPECT_GE(at(out, 64, 49).g, 250) << level;
    EXPECT_GE(at(out, 64, 78).g, 250) << level;
  }
  EXPECT_NE(pooled(S / 4, S / 4), nullptr);
}

TEST_F(MotionBlurGl, AStillCameraLeavesThePicture) {
  ImageRTPtr src = square();
  Renderer.motionBlur(src.data(), &Renderer.mainColor, false);
  std::vector<Color> out = mainPixels(), in = readBack(*src);
  ASSERT_EQ(out.size(), in.size());
  for (size_t i = 0; i < out.size(); i++) ASSERT_NEAR(out[i].r, in[i].r, 1) << i;
}
}  // namespace
