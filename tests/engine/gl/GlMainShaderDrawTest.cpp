// The immediate drawing layer and the full-target helpers with the built main shader's own
// techniques on llvmpipe: the techniques the layer takes from the main shader, ShaderDrawColor,
// ShaderTech::draw and the user clip plane reach the pixels the tests compute, into an 8 x 8
// target.
#include <gtest/gtest.h>

#include "math/Plane.h"
#include "geometry/Rect.h"
#include "gl/GlRenderStates.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "math/ColorConstants.h"
#include "math/Vec4.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "support/MainShaderTarget.h"

using namespace XN;

// The main shader and D (on the GL layer) made over the target; screen units are clip
// coordinates (D.w = D.h = 1, "Coords" = (1, 1, 0, 0)) and rectangles of ShaderTech::draw are
// pixels. Viewport and target size come back at the end.
class GlMainShaderDraw : public XNTest::MainShaderTargetTest {
 protected:
  void SetUp() override {
    MainShaderTargetTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(D.create());
    old_viewport_ = D.viewport;
    old_target_ = D.targetSize;
    D.viewportSet(RectI{{0, 0}, {W, H}});
    D.targetSize = {W, H};
  }
  void TearDown() override {
    if (!IsSkipped()) {
      D.del();
      D.viewportSet(old_viewport_);
      D.targetSize = old_target_;
    }
    MainShaderTargetTest::TearDown();
  }
  // Whether each pixel has colour c as inside says, for every pixel of the target.
  template <typename Inside> void ExpectPixels(const std::vector<Byte> &c, Inside inside) {
    for (Int y = 0; y < H; y++)
      for (Int x = 0; x < W; x++) EXPECT_EQ(pixel(x, y) == c, inside(x, y)) << x << " " << y;
  }

  RectI old_viewport_;
  VecI2 old_target_;
};

TEST_F(GlMainShaderDraw, RectColorThroughDraw2DColCoversItsPixelRectangle) {
  // Clip x -0.5..0.25 over 8 pixels: columns 2 to 4; y 1..-0.5, top row 0: rows 0 to 5.
  VtxInd::rectColor(RED, Rect{{-0.5f, -0.5f}, {0.25f, 1}});
  EXPECT_EQ(VtxInd::technique, MainShader.draw2DCol);
  VtxInd::end();
  ExpectPixels({255, 0, 0, 255}, [](Int x, Int y) { return x >= 2 && x <= 4 && y <= 5; });
}

TEST_F(GlMainShaderDraw, ShaderDrawColorFillsItsRectangle) {
  const Rect pixels{{2, 1}, {6, 3}};
  ShaderDrawColor(Vec4(0, 1, 0, 1), &pixels);
  ExpectPixels({0, 255, 0, 255}, [](Int x, Int y) { return x >= 2 && x <= 5 && y >= 1 && y <= 2; });
}

TEST_F(GlMainShaderDraw, InvertedRectangleDrawsThePictureMirroredWithTheSamplerPresets) {
  // A 2 x 2 picture: red, green / blue, white with alpha 128.
  makeTexture();
  const Rect mirrored{{W, 0}, {0, H}};  // left and right exchanged

  // Linear and clamped: each corner pixel is its texel alone, left and right exchanged.
  VtxInd::clamp();
  MainShader.draw->draw(&texture_, &mirrored);
  EXPECT_EQ(MainShader.col->sampler, nullptr);  // the draw's end took the preset away
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({0, 255, 0, 255}));
  EXPECT_EQ(pixel(W - 1, 0), std::vector<Byte>({255, 0, 0, 255}));
  EXPECT_EQ(pixel(0, H - 1), std::vector<Byte>({255, 255, 255, 128}));
  EXPECT_EQ(pixel(W - 1, H - 1), std::vector<Byte>({0, 0, 255, 255}));

  // u wrapping: the right column (u = 1/16) mixes 5/8 of red with 3/8 of green wrapped in from
  // the other side; v still clamped, so the top row takes nothing of the bottom texels.
  VtxInd::wrapX();
  MainShader.draw->draw(&texture_, &mirrored);
  std::vector<Byte> mixed = pixel(W - 1, 0);
  EXPECT_NEAR(mixed[0], 159, 3);
  EXPECT_NEAR(mixed[1], 96, 3);
  EXPECT_EQ(mixed[2], 0);
  EXPECT_EQ(mixed[3], 255);
}

TEST_F(GlMainShaderDraw, ClipPlaneKeepsTheNormalsSideOfTheWorldWhereTheViewPutsIt) {
  GlRenderStates states;
  D.device = &states;
  D.resetStates();
  const Matrix4 proj_before = ProjMatrix;
  const Matrix view_before = ViewMatrix;
  // The camera 0.5 to the right of the world's origin and no projection: clip x = world x - 0.5.
  ViewMatrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(-0.5f, 0, 0));
  ProjMatrix.identity();
  MainShader.matrixCam->set(ViewMatrix);
  MainShader.matrixProj->set(ProjMatrix);
  // World x -0.5..1.5 covers the target. Kept: world x <= 0.25, clip x <= -0.25, the columns
  // whose centres are -0.875, -0.625 and -0.375.
  auto draw = [] {
    VtxInd::quad3DColor(RED, Vec(-0.5f, 1, 0.5f), Vec(1.5f, 1, 0.5f), Vec(1.5f, -1, 0.5f), Vec(-0.5f, -1, 0.5f));
    VtxInd::end();
  };
  D.clipPlane(Plane{Vec(0.25f, 0, 0), Vec(-1, 0, 0)});
  D.clipPlaneEnable(1);
  EXPECT_TRUE(Gl->IsEnabled(GL_CLIP_DISTANCE0));
  draw();
  ExpectPixels({255, 0, 0, 255}, [](Int x, Int) { return x <= 2; });

  // Off: the whole quad.
  D.clipPlaneEnable(0);
  EXPECT_FALSE(Gl->IsEnabled(GL_CLIP_DISTANCE0));
  draw();
  ExpectPixels({255, 0, 0, 255}, [](Int, Int) { return true; });
  // On again: the plane set before is still in force.
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  D.clipPlaneEnable(1);
  draw();
  ExpectPixels({255, 0, 0, 255}, [](Int x, Int) { return x <= 2; });
  D.clipPlaneEnable(0);
  D.device = nullptr;
  ViewMatrix = view_before;
  D.clipPlaneValue = Vec4(0, 0, 0, 0);
  ProjMatrix = proj_before;
}
