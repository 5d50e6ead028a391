// The immediate drawing layer on llvmpipe: its buffers, vertex array formats and draws reach the
// pixels. A test program stands in for the main shader's techniques: it takes positions as clip
// coordinates (screen units with D.w = D.h = 1) and the vertex colour (COLOR1, location 12), or
// white for the flat types.
#include <gtest/gtest.h>

#include "geometry/Rect.h"
#include "gl/GlImageDevice.h"
#include "graphics/Display.h"
#include "graphics/VtxInd.h"
#include "math/ColorConstants.h"
#include "shader/ShaderTech.h"
#include "support/GlTest.h"

using namespace XN;

namespace {
constexpr CChar8 VtxIndVertex[] =
    "#version 330 core\n"
    "layout(location = 0) in vec4 pos;\n"
    "layout(location = 12) in vec4 col;\n"
    "out vec4 c;\n"
    "void main() { gl_Position = vec4(pos.xy, 0.0, 1.0); c = col; }\n";
constexpr CChar8 VtxIndPixel[] =
    "#version 330 core\n"
    "in vec4 c;\n"
    "out vec4 o;\n"
    "void main() { o = c; }\n";
ShaderTech GlVtxIndTech;
}  // namespace

class GlVtxInd : public XNTest::GlTest {
 protected:
  static constexpr Int W = 16, H = 8;
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    VtxIndTechFinder = [](CChar8 *) { return &GlVtxIndTech; };
    ASSERT_TRUE(D.create());
    ASSERT_TRUE(program_.create(VtxIndVertex, VtxIndPixel)) << program_.log();
    target_ = drawTarget(device_, W, H);
    ASSERT_NE(target_, nullptr);
    Gl->UseProgram(program_.glName());
  }
  void TearDown() override {
    if (!IsSkipped()) {
      D.del();
      program_.del();
      if (target_) device_.release(target_);
    }
    VtxIndTechFinder = nullptr;
    GlTest::TearDown();
  }
  // Whether each pixel is lit (red channel) as inside says, for every pixel of the target.
  template <typename Inside> void ExpectPixels(Inside inside) {
    std::vector<Byte> pixels = readPixels(W, H);
    for (Int y = 0; y < H; y++)
      for (Int x = 0; x < W; x++) EXPECT_EQ(pixels[(y * W + x) * 4] > 128, inside(x, y)) << x << " " << y;
  }

  GlProgram program_;
  GlImageDevice device_;
  ImageHw *target_ = nullptr;
};

TEST_F(GlVtxInd, RectColorCoversItsPixelRectangle) {
  // Clip x -0.5..0.25 over 16 pixels: columns 4 to 9; y 1..-0.5 over 8 rows, top row 0: rows 0 to 5.
  VtxInd::rectColor(RED, Rect{{-0.5f, -0.5f}, {0.25f, 1}});
  VtxInd::end();
  ExpectPixels([](Int x, Int y) { return x >= 4 && x <= 9 && y <= 5; });
}

TEST_F(GlVtxInd, TrianglesLinesAndManyQuadsLandWhereExpected) {
  // A triangle over the left half's lower-left corner, then a horizontal line through row 1's
  // pixel centres (y = 1 - 1.5 / 4) in the right half.
  VtxInd::tri2DColor(RED, Vec2(-1, -1), Vec2(0, -1), Vec2(-1, 0));
  VtxInd::end();
  VtxInd::line2DColor(RED, Vec2(0, 0.625f), Vec2(1, 0.625f));
  VtxInd::end();
  ExpectPixels([](Int x, Int y) {
    Bool tri = x < 8 && y >= 4 && (x + 0.5f) / 8 + (7.5f - y) / 4 < 1;
    return tri || (y == 1 && x >= 8);
  });
  // More quads than the 16 KiB buffer holds in one go: drawn over several restarts.
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  for (Int i = 0; i < 2000; i++) VtxInd::rectColor(RED, Rect{{-1, -1}, {-0.875f, -0.75f}});
  VtxInd::rectColor(RED, Rect{{0.875f, 0.75f}, {1, 1}});
  VtxInd::end();
  ExpectPixels([](Int x, Int y) { return (x == 0 && y == 7) || (x == 15 && y == 0); });
}
