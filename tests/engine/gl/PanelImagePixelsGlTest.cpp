// Panel images drawn into the renderer's main colour on llvmpipe with the built main shader
// (16 x 16 target, screen units are clip coordinates: 0.125 a pixel, y down in the read-back).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "gui/PanelImage.h"
#include "math/ColorConstants.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Flt Px = 0.125f;  // one pixel in screen units
// Levels a filtered pixel may be off where it samples at a texel's centre next to another
// colour: llvmpipe is off by 1 there, and by up to 14 once other GL contexts of the process (a
// window's) were made and deleted before, depending on which tests ran first. A sample half a
// texel off mixes in the other colour by about half (128 levels), and one from outside a partial
// picture gives its full colour.
constexpr Int FilterSlack = 16;

class PanelImagePixelsGl : public XNTest::RendererGlDisplay {
 protected:
  PanelImagePixelsGl() : RendererGlDisplay(16, 16) {}
  void TearDown() override {
    picture_.del();
    RendererGlDisplay::TearDown();
  }
  // The picture as a w x h texture (stored at hw_w x hw_h, filled with outside beyond it)
  // coloured by texel.
  template <typename Texel> void Paint(Int w, Int h, Texel texel, Int hw_w = 0, Int hw_h = 0, Color outside = TRANSPARENT) {
    ASSERT_TRUE(picture_.createTry(hw_w ? hw_w : w, hw_h ? hw_h : h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    ASSERT_TRUE(picture_.lock(LOCK_WRITE));
    for (Int y = 0; y < picture_.hwSize().y; y++)
      for (Int x = 0; x < picture_.hwSize().x; x++) picture_.setColor(x, y, x < w && y < h ? texel(x, y) : outside);
    picture_.unlock();
    if (hw_w) picture_.setPartialSize(w, h, 1);
  }
  // check (x, y, pixel) for every pixel of the main colour, y = 0 the top row.
  template <typename Check> void CheckPixels(Check check) {
    const std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), 256u);
    for (Int y = 0; y < 16; y++)
      for (Int x = 0; x < 16; x++) check(x, y, pixels[y * 16 + x]);
  }
  static Int Off(const Color &p, const Color &c) {
    return std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b), std::abs(p.a - c.a)});
  }

  PanelImage picture_;
};

// A colour of its own for every texel.
Color TexelColor(Int x, Int y) { return Color(Byte(x * 16 + 8), Byte(y * 16 + 8), Byte(x * y), 255); }

TEST_F(PanelImagePixelsGl, OneToOneEveryPixelTakesItsOwnTexel) {
  // Each band with borders of its own widths, in pixels and in texels alike: the slice edges lie
  // on pixel boundaries, so every pixel's centre samples exactly its texel's.
  Paint(16, 16, TexelColor);
  picture_.column_size[0] = Vec2(2, 3) * Px, picture_.column_u[0] = Vec2(2, 13) / 16.0f;
  picture_.column_size[1] = Vec2(1, 2) * Px, picture_.column_u[1] = Vec2(1, 14) / 16.0f;
  picture_.column_size[2] = Vec2(3, 1) * Px, picture_.column_u[2] = Vec2(3, 15) / 16.0f;
  picture_.row_size = Vec2(2, 3) * Px, picture_.row_v = Vec2(2, 13) / 16.0f;
  for (Bool vertical : {false, true}) {
    if (vertical)
      picture_.drawVertical(Rect(Vec2(-1, -1), Vec2(1, 1)));
    else
      picture_.draw(Rect(Vec2(-1, -1), Vec2(1, 1)));
    // Turned: the picture's top along the left edge, its left along the bottom.
    CheckPixels([&](Int x, Int y, const Color &p) {
      EXPECT_LE(Off(p, vertical ? TexelColor(15 - y, x) : TexelColor(x, y)), 1) << vertical << " " << x << " " << y;
    });
  }
}

TEST_F(PanelImagePixelsGl, StretchedEdgesStayCrispAndBordersLeaveTheCentre) {
  // A 4 x 4 picture, a red ring around blue, one-texel borders drawn one pixel wide over the
  // whole target: the outer ring of pixels samples only the ring's row or column.
  Paint(4, 4, [](Int x, Int y) { return x == 0 || y == 0 || x == 3 || y == 3 ? RED : BLUE; });
  picture_.uniform_columns = true;
  picture_.column_size[0] = Vec2(Px, Px), picture_.column_u[0] = Vec2(0.25f, 0.75f);
  picture_.row_size = Vec2(Px, Px), picture_.row_v = Vec2(0.25f, 0.75f);
  for (Bool borders : {false, true}) {
    D.clearCol(TRANSPARENT);
    if (borders)
      picture_.drawBorders(WHITE, TRANSPARENT, Rect(Vec2(-1, -1), Vec2(1, 1)));
    else
      picture_.draw(Rect(Vec2(-1, -1), Vec2(1, 1)));
    CheckPixels([&](Int x, Int y, const Color &p) {
      if (x == 0 || y == 0 || x == 15 || y == 15)
        EXPECT_LE(Off(p, RED), FilterSlack) << borders << " " << x << " " << y;
      else
        EXPECT_EQ(p.a, borders ? 0 : 255) << borders << " " << x << " " << y;
    });
  }
}

TEST_F(PanelImagePixelsGl, PartialPictureSamplesOnlyThePicture) {
  // A green 4 x 4 picture stored in an 8 x 8 texture whose rest is red, drawn at 1:1 over the
  // top-left 4 x 4 pixels: green there, nothing red anywhere.
  Paint(4, 4, [](Int, Int) { return GREEN; }, 8, 8, RED);
  ASSERT_TRUE(picture_.partial());
  picture_.column_u[0] = picture_.column_u[1] = picture_.column_u[2] = Vec2(0, 1);
  picture_.row_v = Vec2(0, 1);
  for (Bool uniform : {true, false}) {
    picture_.uniform_columns = uniform;
    picture_.draw(Rect(Vec2(-1, 1 - 4 * Px), Vec2(-1 + 4 * Px, 1)));
    CheckPixels([&](Int x, Int y, const Color &p) {
      EXPECT_LE(p.r, FilterSlack) << uniform << " " << x << " " << y;
      if (x < 4 && y < 4) {
        EXPECT_LE(Off(p, GREEN), FilterSlack) << uniform << " " << x << " " << y;
      }
    });
  }
}
}  // namespace
