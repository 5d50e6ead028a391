// A stereo frame's own targets on llvmpipe at 128 x 64, without a headset: the state draws into
// a pooled pair of the requested resolution (not the screen), the stereo output shows that
// drawing in each eye's half (moved by the eye's lens offset), and the release gives the pair
// back with the screen bound again.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "image/ImageRT.h"
#include "renderer/ScreenEffectTarget.h"
#include "shader/MainShader.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int FrameW = 128, FrameH = 64;

class StereoFrameTargetsGl : public XNTest::RendererGlDisplay {
 protected:
  StereoFrameTargetsGl() : RendererGlDisplay(FrameW, FrameH) {}
  void TearDown() override {
    if (!IsSkipped()) {
      D.stereo(false);
      D.resW = D.resH = 0;
      ProjMatrixEyeOffset[0] = ProjMatrixEyeOffset[1] = 0;
    }
    RendererGlDisplay::TearDown();
  }
  static Color pixelAt(const std::vector<Color> &p, Int x, Int y) { return p[size_t(y) * FrameW + x]; }
};

TEST_F(StereoFrameTargetsGl, TheStateDrawsIntoItsOwnPairWhichEachEyeShows) {
  ASSERT_TRUE(MainShader.draw);
  D.stereo(true);
  D.resW = 96, D.resH = 48;
  Renderer.mainColor.clearHw(Vec4(0, 0, 1, 1), true);  // blue: what the stereo output must cover
  Renderer.setTargets(true);
  ASSERT_TRUE(Renderer.output[0] && Renderer.output[1]);
  for (ImageRT *t : {Renderer.output[0].data(), Renderer.output[1].data()}) {
    EXPECT_EQ(t->size().x, 96);
    EXPECT_EQ(t->size().y, 48);
    EXPECT_EQ(t->samples(), 1);
  }
  EXPECT_NE(Renderer.output[0].data(), &Renderer.mainColor);
  EXPECT_EQ(Renderer.mainColorRef.data(), Renderer.output[0].data());
  EXPECT_EQ(Renderer.mainDepthRef.data(), Renderer.output[1].data());
  Renderer.bindTargets();
  EXPECT_EQ(Renderer.curColor[0], Renderer.output[0].data());
  EXPECT_EQ(Renderer.curDepth, Renderer.output[1].data());
  EXPECT_EQ(Renderer.resolution.x, 96);
  EXPECT_EQ(Renderer.resolution.y, 48);
  // The state's drawing: red left of the middle, green right of it.
  D.alpha(ALPHA_NONE);
  const Rect left(Vec2(-1, -1), Vec2(0, 1)), right(Vec2(0, -1), Vec2(1, 1));
  ShaderDrawColor(Vec4(1, 0, 0, 1), &left);
  ShaderDrawColor(Vec4(0, 1, 0, 1), &right);
  const std::vector<Color> screen_before = mainPixels();
  EXPECT_EQ(pixelAt(screen_before, 32, 32), Color(0, 0, 255, 255));  // the screen untouched
  Renderer.used().stereoOutput();
  // Each half of the screen shows the whole drawing, squeezed: red then green in both.
  const std::vector<Color> out = mainPixels();
  struct Case {
    Int x;
    Color c;
  } cases[] = {{16, Color(255, 0, 0, 255)}, {48, Color(0, 255, 0, 255)}, {80, Color(255, 0, 0, 255)}, {112, Color(0, 255, 0, 255)}};
  for (const Case &c : cases)
    for (Int y : {8, 32, 56}) EXPECT_EQ(pixelAt(out, c.x, y), c.c) << c.x << "," << y;
  Renderer.endFrame();
  Renderer.releaseTargets();
  EXPECT_FALSE(Renderer.output[0] || Renderer.output[1] || Renderer.mainColorRef || Renderer.mainDepthRef);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  EXPECT_EQ(Renderer.curDepth, &Renderer.mainDepth);
  // Without stereo the frame draws straight into the main pair.
  Renderer.setTargets(false);
  EXPECT_FALSE(Renderer.output[0] || Renderer.output[1]);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  Renderer.releaseTargets();
}

// A screen effect inside a stereo frame gives the state's drawing back its own target.
TEST_F(StereoFrameTargetsGl, AScreenEffectEndsOnTheFramesOwnPair) {
  D.stereo(true);
  Renderer.setTargets(true);
  // No requested resolution: the client's.
  EXPECT_EQ(Renderer.output[0]->size().x, FrameW);
  EXPECT_EQ(Renderer.output[0]->size().y, FrameH);
  Renderer.bindTargets();
  ScreenEffectBegin();
  EXPECT_EQ(Renderer.curColor[0], Renderer.effect[0].data());
  ImageRTPtr effect = ScreenEffectEnd();
  EXPECT_EQ(Renderer.mainColorRef.data(), Renderer.output[0].data());
  EXPECT_EQ(Renderer.mainDepthRef.data(), Renderer.output[1].data());
  EXPECT_EQ(Renderer.curColor[0], Renderer.output[0].data());
  effect.clear();
  Renderer.releaseTargets();
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
}

// The state's drawing is the interface over the eyes: each half shows it about the eye's view
// centre, which the lens offset moves as it moves the eye's projection (an offset of 1 = a
// quarter of the screen). The drawing's middle (red left of it, green right) lands at 32 + 8 in
// the left half (offset 0.25) and 96 - 16 in the right one (offset -0.5).
TEST_F(StereoFrameTargetsGl, TheStatesDrawingMovesIntoEachHalfByTheEyesLensOffset) {
  ASSERT_TRUE(MainShader.draw);
  D.stereo(true);
  ProjMatrixEyeOffset[0] = 0.25f;
  ProjMatrixEyeOffset[1] = -0.5f;
  Renderer.setTargets(true);
  Renderer.bindTargets();
  D.alpha(ALPHA_NONE);
  const Rect left(Vec2(-1, -1), Vec2(0, 1)), right(Vec2(0, -1), Vec2(1, 1));
  ShaderDrawColor(Vec4(1, 0, 0, 1), &left);
  ShaderDrawColor(Vec4(0, 1, 0, 1), &right);
  Renderer.used().stereoOutput();
  const std::vector<Color> out = mainPixels();
  const Color red(255, 0, 0, 255), green(0, 255, 0, 255);
  for (Int y : {8, 32, 56}) {
    EXPECT_EQ(pixelAt(out, 38, y), red) << y;
    EXPECT_EQ(pixelAt(out, 42, y), green) << y;
    EXPECT_EQ(pixelAt(out, 78, y), red) << y;
    EXPECT_EQ(pixelAt(out, 82, y), green) << y;
    EXPECT_EQ(pixelAt(out, 90, y), green) << y;
  }
  Renderer.endFrame();
  Renderer.releaseTargets();
}
}  // namespace
