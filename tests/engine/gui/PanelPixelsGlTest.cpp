// Panels drawn into the renderer's main colour on llvmpipe with the built main shader: 128 x 128
// target and display client, screen units are clip coordinates (64 pixels a unit, y down in the
// read-back). The panel's rectangle is the middle 64 x 64 pixels (32 to 95 on both axes); its
// shadow, 0.035 wide, covers the two pixels around it (30, 31 and 96, 97). The GUI's shadow
// picture is plain opaque white, so the shadow is its colour exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "geometry/Rect.h"
#include "gl/GlCalls.h"
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "graphics/VtxInd.h"
#include "gui/GuiShadow.h"
#include "gui/Panel.h"
#include "image/ImageRT.h"
#include "math/ColorConstants.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int PanelTarget = 128;
constexpr Flt PanelPx = 2.0f / PanelTarget;  // one pixel in screen units
constexpr Int PanelFirst = 32, PanelLast = 95;  // the panel's first and last pixel on both axes
const Rect DrawnPanelRect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f));
constexpr Color PanelBackdrop(0, 0, 255, 255);
// Levels a flat colour may be off after blending (rounding), and a filtered or blurred one.
constexpr Int PanelBlendSlack = 2, PanelFilterSlack = 8;

Int PanelOff(const Color &p, const Color &c) {
  return std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b), std::abs(p.a - c.a)});
}

// An opaque picture of w x h texels coloured by texel(x, y).
void PaintPanelTexture(Image &image, Int w, Int h, const std::function<Color(Int, Int)> &texel) {
  ASSERT_TRUE(image.createTry(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(image.lock(LOCK_WRITE));
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, texel(x, y));
  image.unlock();
}

class PanelPixelsGl : public XNTest::RendererGlDisplay {
 protected:
  PanelPixelsGl() : RendererGlDisplay(PanelTarget, PanelTarget) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    PaintPanelTexture(shadow_, 4, 4, [](Int, Int) { return WHITE; });
    GuiShadowImage = &shadow_;
  }
  void TearDown() override {
    GuiShadowImage = nullptr;
    shadow_.del();
    RendererGlDisplay::TearDown();
  }
  // The backdrop, then panel drawn over it with blending as the GUI draws.
  void Draw(const Panel &panel, const Color *color = nullptr) {
    D.clearCol(PanelBackdrop);
    D.alpha(ALPHA_BLEND);
    if (color)
      panel.draw(*color, DrawnPanelRect);
    else
      panel.draw(DrawnPanelRect);
  }
  // Checks the middle row and the middle column against want(depth): depth is how far a pixel
  // lies inside the panel's rectangle, 0 on its outermost pixels, negative outside.
  void CheckProfile(const std::function<Color(Int depth)> &want, Int slack = PanelBlendSlack) {
    const std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(PanelTarget * PanelTarget));
    const Int middle = PanelTarget / 2;
    for (Int i = 0; i < PanelTarget; i++) {
      const Color expected = want(std::min(i - PanelFirst, PanelLast - i));
      EXPECT_LE(PanelOff(pixels[middle * PanelTarget + i], expected), slack) << "row, x " << i;
      EXPECT_LE(PanelOff(pixels[i * PanelTarget + middle], expected), slack) << "column, y " << i;
    }
  }
  Image shadow_;
};

// What blending colour c over the opaque colour under gives.
Color BlendedOver(const Color &c, const Color &under = PanelBackdrop) {
  auto mix = [&](Int s, Int d) { return Byte((s * c.a + d * (255 - c.a) + 127) / 255); };
  return Color(mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255);
}

TEST_F(PanelPixelsGl, DefaultPanelGivesShadowWhiteBodyAndOnePixelOutline) {
  Panel panel;
  EXPECT_TRUE(panel.pixelBorder());
  const Color shadow = BlendedOver(Color(0, 0, 0, 170));
  struct Case {
    const char *name;
    std::function<void(Panel &)> change;
    Color edge, inside;
  } cases[] = {
      {"default", [](Panel &) {}, WHITE, WHITE},
      // A green centre shows the outline: white on the outermost pixels only.
      {"green centre", [](Panel &p) { p.center_color = GREEN; }, WHITE, GREEN},
      // Without centre and border the shadow stays a frame: nothing under the panel.
      {"shadow only", [](Panel &p) { p.center_color.a = p.border_color.a = 0; }, PanelBackdrop, PanelBackdrop},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    panel.reset();
    c.change(panel);
    Draw(panel);
    CheckProfile([&](Int depth) { return depth < -2 ? PanelBackdrop : depth < 0 ? shadow : depth == 0 ? c.edge : c.inside; });
  }
}

TEST_F(PanelPixelsGl, ColouredDrawScalesTheShadowOpacityByItsAlpha) {
  // Opacity 255 drawn at alpha 128 shades the backdrop as alpha 128 does; the body and the
  // outline are white at alpha 128, the outline over the body.
  Panel panel;
  panel.shadow_opacity = 255;
  const Color half(255, 255, 255, 128);
  Draw(panel, &half);
  const Color body = BlendedOver(half), edge = BlendedOver(half, body), shadow = BlendedOver(Color(0, 0, 0, 128));
  CheckProfile([&](Int depth) { return depth < -2 ? PanelBackdrop : depth < 0 ? shadow : depth == 0 ? edge : body; });
}

TEST_F(PanelPixelsGl, BorderSizeSetsTheRingAndNegativeOnesGrowTheExtendedRect) {
  struct Case {
    Flt border_size;
    Int ring_from, ring_to;  // depths of the red ring
    Flt grown;               // how far extendedRect reaches past the rectangle
  } cases[] = {
      {0, 0, 0, 0},            // the one-pixel outline
      {2 * PanelPx, 0, 1, 0},       // a ring inside the rectangle
      {-2 * PanelPx, -2, -1, 2 * PanelPx},  // a ring outside it
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "border_size " << c.border_size);
    Panel panel;
    panel.shadow_opacity = 0;
    panel.center_color = GREEN, panel.border_color = RED;
    panel.border_size = c.border_size;
    EXPECT_EQ(panel.pixelBorder(), c.border_size == 0);
    const Rect extended = panel.extendedRect(DrawnPanelRect);
    EXPECT_NEAR(extended.min.x, DrawnPanelRect.min.x - c.grown, 1e-6f);
    EXPECT_NEAR(extended.max.y, DrawnPanelRect.max.y + c.grown, 1e-6f);
    Draw(panel);
    CheckProfile([&](Int depth) {
      if (depth >= c.ring_from && depth <= c.ring_to) return RED;
      return depth < 0 ? PanelBackdrop : GREEN;
    });
  }
}

TEST_F(PanelPixelsGl, OneImageForTopAndBottomIsUpsideDownAtTheBottom) {
  // An 8 x 4 picture, red above blue, 8 pixels high (16 wide) centred on the top and on the
  // bottom edge at the middle column: the top one has red outermost; the bottom one too when it
  // is the same image, blue outermost when it is another with the same texels.
  const auto red_over_blue = [](Int, Int y) { return y < 2 ? RED : BLUE; };
  Image top, other;
  PaintPanelTexture(top, 8, 4, red_over_blue);
  PaintPanelTexture(other, 8, 4, red_over_blue);
  for (Image *bottom : {&top, &other}) {
    const Bool same = bottom == &top;
    SCOPED_TRACE(same ? "same image" : "another image");
    Panel panel;
    panel.shadow_opacity = 0, panel.center_color.a = 0, panel.border_color.a = 0;
    panel.top_size = panel.bottom_size = 8 * PanelPx;
    panel.top_image = &top, panel.bottom_image = bottom;
    Draw(panel);
    const std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(PanelTarget * PanelTarget));
    auto at = [&](Int y) { return pixels[y * PanelTarget + PanelTarget / 2]; };
    // Rows 28-35 hold the top image, 92-99 the bottom one; the two rows at each end sample one
    // colour only.
    for (Int y : {28, 29}) EXPECT_LE(PanelOff(at(y), RED), PanelFilterSlack) << y;
    for (Int y : {34, 35}) EXPECT_LE(PanelOff(at(y), BLUE), PanelFilterSlack) << y;
    for (Int y : {92, 93}) EXPECT_LE(PanelOff(at(y), same ? BLUE : RED), PanelFilterSlack) << y;
    for (Int y : {98, 99}) EXPECT_LE(PanelOff(at(y), same ? RED : BLUE), PanelFilterSlack) << y;
    EXPECT_EQ(at(27), PanelBackdrop);
    EXPECT_EQ(at(100), PanelBackdrop);
    EXPECT_EQ(at(64), PanelBackdrop);
  }
}

class PanelBlurPixelsGl : public PanelPixelsGl {
 protected:
  // Red on the left half of the main colour, blue on the right, opaque.
  static void Halves() {
    D.alpha(ALPHA_NONE);
    VtxInd::rectColor(RED, Rect(Vec2(-1, -1), Vec2(0, 1)));
    VtxInd::rectColor(BLUE, Rect(Vec2(0, -1), Vec2(1, 1)));
    VtxInd::end();
    D.alpha(ALPHA_BLEND);
  }
  // The panel with a half-transparent green blur colour.
  static Panel Blurred() {
    Panel panel;
    panel.blur_color = Color(0, 255, 0, 128);
    return panel;
  }
  // A pixel of the body 8 pixels inside its left edge and 24 left of the halves' border: the
  // blur brings in only red there.
  static constexpr Int RedX = PanelFirst + 8, MiddleY = PanelTarget / 2;
};

TEST_F(PanelBlurPixelsGl, BlurColourReplacesTheCentreByTheTintedBlurredCopy) {
  // The copy is the blurred red times the centre colour plus the blur colour, blended over the
  // main colour at the blur colour's alpha: a half-red centre colour gives red 191, green 128,
  // no blue. The centre step would have drawn the centre colour itself, blue included.
  Halves();
  Panel panel = Blurred();
  panel.center_color = Color(128, 255, 255, 255);
  panel.draw(DrawnPanelRect);
  EXPECT_EQ(D.alphaMode, ALPHA_BLEND);
  const std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), size_t(PanelTarget * PanelTarget));
  EXPECT_LE(PanelOff(pixels[MiddleY * PanelTarget + RedX], BlendedOver(Color(128, 255, 0, 128), RED)), PanelFilterSlack);
  // The shadow around the body and the white outline on its edge as without blur.
  EXPECT_LE(PanelOff(pixels[MiddleY * PanelTarget + PanelFirst - 1], BlendedOver(Color(0, 0, 0, 170), RED)), PanelBlendSlack);
  EXPECT_EQ(pixels[MiddleY * PanelTarget + PanelFirst], WHITE);
  EXPECT_EQ(pixels[MiddleY * PanelTarget + PanelFirst - 3], RED);
}

TEST_F(PanelBlurPixelsGl, IntoAnotherTargetTheCopyMixesAtTheBlurAlphaThroughTheFactorMode) {
  // Bound to another target, the panel first gets the main colour's part under the body there,
  // then the copy (red plus green, opaque) mixed in at the blend factor 128: red stays, green
  // comes to half, alpha opaque. Outside the body the target is untouched.
  Halves();
  Image *const main_color = Renderer.curColor[0];
  ImageRT *const main_depth = Renderer.curDepth;
  ImageRTPtr other;
  other.get(PanelTarget, PanelTarget, RT_RGBA);
  Renderer.set(other.data(), nullptr, nullptr, nullptr, nullptr, false);
  D.clearCol(TRANSPARENT);
  Panel panel = Blurred();
  panel.shadow_opacity = 0, panel.border_color.a = 0;
  panel.draw(DrawnPanelRect);
  // The mode the caller had is in force again, in the cache and in GL alike.
  EXPECT_EQ(D.alphaMode, ALPHA_BLEND);
  GLint src = 0, dst = 0;
  Gl->GetIntegerv(GL_BLEND_SRC_RGB, &src);
  Gl->GetIntegerv(GL_BLEND_DST_RGB, &dst);
  EXPECT_EQ(src, GL_SRC_ALPHA);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(Gl->IsEnabled(GL_BLEND));
  const std::vector<Color> pixels = targetPixels(*other);
  Renderer.set(main_color, nullptr, nullptr, nullptr, main_depth, false);
  ASSERT_EQ(pixels.size(), size_t(PanelTarget * PanelTarget));
  EXPECT_LE(PanelOff(pixels[MiddleY * PanelTarget + RedX], BlendedOver(Color(255, 255, 0, 128), RED)), PanelFilterSlack);
  EXPECT_EQ(pixels[MiddleY * PanelTarget + PanelFirst - 1], TRANSPARENT);
  EXPECT_EQ(pixels[(PanelFirst - 1) * PanelTarget + RedX], TRANSPARENT);
}
}  // namespace
