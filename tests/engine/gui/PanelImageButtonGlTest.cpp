// The generated default panel picture as a button would use it: drawn by PanelImage::draw over
// a 0.4 x 0.1 rectangle on llvmpipe with the built main shader (640 x 640 target, screen units
// are clip coordinates: 320 pixels a unit, so one picture pixel at its screen scale of 0.2 a
// 64-pixel unit is one screen pixel). The picture is kept in the build's test output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "math/ColorConstants.h"
#include "string/Str.h"
#include "support/RendererGlDisplay.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
constexpr Int ButtonTarget = 640;
constexpr Flt ButtonPx = 2.0f / ButtonTarget;  // one pixel in screen units
// The button: pixels 256 to 383 across, 304 to 335 down.
constexpr Int ButtonLeft = 256, ButtonRight = 383, ButtonTop = 304, ButtonBottom = 335;
const Rect ButtonRect(Vec2(-0.2f, -0.05f), Vec2(0.2f, 0.05f));
constexpr Int ButtonFilterSlack = 8;  // levels a filtered pixel may be off

class PanelImageButtonGl : public XNTest::RendererGlDisplay {
 protected:
  PanelImageButtonGl() : RendererGlDisplay(ButtonTarget, ButtonTarget) {}
  void TearDown() override {
    picture_.del();
    RendererGlDisplay::TearDown();
  }
  PanelImage picture_;
};

TEST_F(PanelImageButtonGl, DefaultPictureKeepsItsCornerRadiusAndFillsTheMiddle) {
  const PanelImageParams params;
  ASSERT_TRUE(picture_.create(params));
  // The picture's middle column, read before the picture becomes a texture.
  std::vector<Color> column;
  for (Int y = 0; y < picture_.size().y; y++) column.push_back(picture_.color(picture_.size().x / 2, y));
  ASSERT_TRUE(picture_.copyTry(picture_, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1));
  // The button is lower than the picture's minimum height: every border shrinks alike.
  Flt scale = 1;
  EXPECT_TRUE(picture_.scaleFactor(ButtonRect, scale));
  EXPECT_LT(scale, 1);
  // Screen pixels per picture pixel, and the corner radius (16 picture pixels) in screen pixels.
  const Flt zoom = params.screen_scale / params.resolution / ButtonPx * scale, radius = 16 * zoom;

  D.clearCol(TRANSPARENT);
  D.alpha(ALPHA_BLEND);
  picture_.draw(ButtonRect);
  const std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), size_t(ButtonTarget * ButtonTarget));
  auto at = [&](Int x, Int y) { return pixels[y * ButtonTarget + x]; };
  EXPECT_TRUE(Renderer.screenShot(Str(XNTest::OutputDir) + "/PanelImageButton.png"));

  // Each corner is round, not stretched into the button's 4:1 shape: the pixels from its first
  // one along the edge to the radius stay transparent, and its square of radius x radius pixels
  // is the same mirrored over its diagonal.
  const struct {
    Int x, y, dx, dy;  // the corner pixel and the steps inwards
  } corners[] = {{ButtonLeft, ButtonTop, 1, 1}, {ButtonRight, ButtonTop, -1, 1}, {ButtonLeft, ButtonBottom, 1, -1}, {ButtonRight, ButtonBottom, -1, -1}};
  const Int square = Int(radius);
  for (const auto &c : corners) {
    SCOPED_TRACE(testing::Message() << "corner " << c.x << ", " << c.y);
    Int clear = 0;
    while (clear < ButtonRight - ButtonLeft && at(c.x + clear * c.dx, c.y).a < 128) clear++;
    EXPECT_NEAR(clear, radius, 1.5);
    for (Int i = 0; i < square; i++)
      for (Int j = 0; j < i; j++)
        EXPECT_NEAR(at(c.x + i * c.dx, c.y + j * c.dy).a, at(c.x + j * c.dx, c.y + i * c.dy).a, ButtonFilterSlack) << i << " " << j;
  }
  // Nothing outside the button.
  for (Int x = ButtonLeft - 4; x <= ButtonRight + 4; x++) {
    EXPECT_EQ(at(x, ButtonTop - 1).a, 0) << x;
    EXPECT_EQ(at(x, ButtonBottom + 1).a, 0) << x;
  }
  // Between the corners the picture's stretched middle covers every row, opaque and the same
  // colour across. Down the button's middle column the top and bottom borders are the picture's
  // middle column at the same zoom, each from its own edge.
  const Int from = ButtonLeft + square + 2, to = ButtonRight - square - 2, mid_x = (ButtonLeft + ButtonRight) / 2;
  for (Int y = ButtonTop; y <= ButtonBottom; y++)
    for (Int x = from; x <= to; x++) {
      const Color p = at(x, y), m = at(mid_x, y);
      ASSERT_EQ(p.a, 255) << x << " " << y;
      ASSERT_LE(std::max({std::abs(p.r - m.r), std::abs(p.g - m.g), std::abs(p.b - m.b)}), 1) << x << " " << y;
    }
  // The picture's column filtered at a continuous row coordinate (texel centres at half-integers).
  auto sampled = [&](Flt v) {
    const Flt t = std::clamp(v - 0.5f, 0.0f, Flt(column.size() - 1));
    const Int a = Int(t), b = std::min(a + 1, Int(column.size()) - 1);
    return column[a].r + (column[b].r - column[a].r) * (t - a);
  };
  for (Int k = 0; k < square; k++) {
    const Flt v = (k + 0.5f) / zoom;  // picture pixels from the edge
    EXPECT_NEAR(at(mid_x, ButtonTop + k).r, sampled(v), ButtonFilterSlack) << k;
    EXPECT_NEAR(at(mid_x, ButtonBottom - k).r, sampled(column.size() - v), ButtonFilterSlack) << k;
  }
}
}  // namespace
