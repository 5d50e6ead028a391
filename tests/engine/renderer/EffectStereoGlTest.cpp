// The screen-effect passes with stereo eyes on llvmpipe at 128 x 128: the steps that draw per
// eye (ambient occlusion and its blur, motion blur's conversion of the screen motion) draw once
// into each eye's rectangle, so a frame draws once more per such step than without stereo, and
// only what lies inside an eye's rectangle takes the effect. The eyes' rectangles are set apart
// from each other (and from the screen's halves) so that each one's share can be seen.
#include <gtest/gtest.h>

#include "gl/GlCounter.h"
#include "graphics/Camera.h"
#include "support/EffectPassGl.h"

using namespace XN;

namespace {

class EffectStereoGl : public XNTest::EffectPassGl {
 protected:
  void TearDown() override {
    if (!IsSkipped()) {
      D.stereo(false);
      D.ambientMode(0);
      D.ambientRes(1);
      D.ambientQuality(1);
      D.ambientNormal = true;
      D.motionLevel(2);
      D.motionScale(0.04f);
      ActiveCamera.vel = Vec(0, 0, 0);
      Renderer.showBuffer = SHOW_NONE;
      Renderer.linearDepth.clear();
      Renderer.ambientOcclusion.clear();
    }
    EffectPassGl::TearDown();
  }
  // Stereo on or off, with the eyes' rectangles given (screen units).
  static void eyes(Bool stereo, const Rect &eye0 = Rect(), const Rect &eye1 = Rect()) {
    D.stereo(stereo);
    view(RectI({0, 0}, {S, S}));
    if (!stereo) return;
    D.viewEyeRect[0] = eye0;
    D.viewEyeRect[1] = eye1;
  }
  // The draws pass makes.
  template <class PASS> static Long drawsOf(PASS pass) {
    GlCounter counter;
    pass();
    return counter.draws();
  }
};

TEST_F(EffectStereoGl, AmbientOcclusionAndItsBlurDrawEachEyesRectangle) {
  // A linear depth at 5 with two nearer bands (4.8), whose left edges occlude the far side just
  // beside them: x = -0.25 (column 48) inside eye 0's rectangle, x = 0.5 (column 96) inside
  // eye 1's; both rectangles keep to the middle rows.
  ImageRTPtr depth = source(Vec4(5, 5, 5, 5), RT_F32);
  paint(*depth, Rect(Vec2(-0.25f, -1), Vec2(0, 1)), Vec4(4.8f, 4.8f, 4.8f, 4.8f));
  paint(*depth, Rect(Vec2(0.5f, -1), Vec2(0.75f, 1)), Vec4(4.8f, 4.8f, 4.8f, 4.8f));
  Renderer.linearDepth = depth;
  Renderer.showBuffer = SHOW_AO;  // no depth test: every pixel of a rectangle is drawn
  D.ambientMode(4);
  D.ambientRes(0);
  D.ambientNormal = false;
  const Rect eye0(Vec2(-0.7f, -0.5f), Vec2(-0.05f, 0.5f)), eye1(Vec2(0.05f, -0.5f), Vec2(0.95f, 0.5f));
  for (Int quality : {0, 1}) {
    D.ambientQuality(quality);
    eyes(false);
    const Long mono = drawsOf([] { Renderer.ambientOcclusionPass(); });
    eyes(true, eye0, eye1);
    Renderer.ambientOcclusion.clear();
    const Long stereo = drawsOf([] { Renderer.ambientOcclusionPass(); });
    EXPECT_EQ(stereo - mono, 1 + quality) << quality;  // the AO, and its blur, once more
    ASSERT_TRUE(Renderer.ambientOcclusion);
    std::vector<Color> ao = readBack(*Renderer.ambientOcclusion);
    ASSERT_EQ(ao.size(), size_t(S * S));
    const Int open = at(ao, 20, 64).a;
    EXPECT_LT(at(ao, 46, 64).a + 12, open) << quality;  // eye 0's step
    EXPECT_LT(at(ao, 94, 64).a + 12, open) << quality;  // eye 1's step
    for (Int x : {46, 94}) {
      EXPECT_EQ(at(ao, x, 12).a, 255) << quality << " " << x;  // above both rectangles
      EXPECT_EQ(at(ao, x, 116).a, 255) << quality << " " << x;  // below
    }
  }
}

TEST_F(EffectStereoGl, MotionBlurConvertsTheMotionInEachEyesRectangle) {
  // A white square (x and y within +-0.25) at depth 5 seen from a camera moving sideways: its
  // vertical edges spread only where an eye's rectangle took the motion in.
  ImageRTPtr depth = source(Vec4(5, 5, 5, 5), RT_F32);
  Renderer.linearDepth = depth;
  D.motionScale(0.4f);
  D.motionLevel(0);
  ImageRTPtr src = source(Vec4(0, 0, 0, 1));
  paint(*src, Rect(Vec2(-0.25f, -0.25f), Vec2(0.25f, 0.25f)), Vec4(1, 1, 1, 1));
  const Rect left_edge(Vec2(-0.45f, -0.5f), Vec2(-0.15f, 0.5f)), right_edge(Vec2(0.15f, -0.5f), Vec2(0.45f, 0.5f));
  const Rect corner_left(Vec2(-0.95f, 0.7f), Vec2(-0.7f, 0.95f)), corner_right(Vec2(0.7f, 0.7f), Vec2(0.95f, 0.95f));
  struct Case {
    Rect eye0, eye1;
    Bool left, right;  // the edge spread
  };
  for (const Case &c : {Case{left_edge, corner_right, true, false}, Case{corner_left, right_edge, false, true}}) {
    // A still camera's pass first: the quarter-size pair it leaves in the pool (which the
    // stereo pass takes again) holds no motion where an eye's rectangle does not reach.
    eyes(false);
    const Long mono = drawsOf([&] { Renderer.motionBlur(src.data(), &Renderer.mainColor, false); });
    eyes(true, c.eye0, c.eye1);
    ActiveCamera.vel = Vec(3, 0, 0);  // after the view, which sets the camera
    const Long stereo = drawsOf([&] { Renderer.motionBlur(src.data(), &Renderer.mainColor, false); });
    EXPECT_EQ(stereo - mono, 1);  // the conversion once more
    std::vector<Color> out = mainPixels();
    // Just outside each vertical edge: light came in where the edge spread.
    EXPECT_EQ(at(out, 42, 64).r > 30, c.left) << Int(at(out, 42, 64).r);
    EXPECT_EQ(at(out, 85, 64).r > 30, c.right) << Int(at(out, 85, 64).r);
    EXPECT_GE(at(out, 64, 64).r, 250);
  }
}
}  // namespace
