// Window pixels on llvmpipe with the built main shader (160 x 160 target, screen units are clip
// coordinates): steady, the panel covers its rectangle; fading, the window lands at its alpha
// (premultiplied) and zoomed about its centre, and what lay under it shows around it; with a ripple
// effect, the window is caught whole and drawn through it.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/Panel.h"
#include "gui/Window.h"
#include "math/ColorConstants.h"
#include "renderer/RippleFx.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
constexpr Int Target = 160;

class WindowGl : public XNTest::RendererGlDisplay {
 protected:
  WindowGl() : RendererGlDisplay(Target, Target) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    panel_.shadow_opacity = 0;
    panel_.center_color = Color(255, 0, 0, 255);
    panel_.border_color = Color(255, 0, 0, 255);
    skin_.window.normal = &panel_;
    window_.create();
    window_.skinSet(&skin_);
    window_.rectSet(Rect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f)));  // pixels 40 to 119
  }
  void TearDown() override {
    window_.del();
    skin_.window.normal.clear();
    RendererGlDisplay::TearDown();
  }
  // The window over a blue background: its pixels.
  std::vector<Color> drawn() {
    GuiPC gpc;
    gpc.visible = gpc.enabled = true;
    gpc.clip = gpc.client_rect = Rect(Vec2(-1, -1), Vec2(1, 1));
    D.clearCol(Color(0, 0, 255, 255));
    D.alpha(ALPHA_BLEND);
    window_.draw(gpc);
    return mainPixels();
  }
  static Color at(const std::vector<Color> &pixels, Int x, Int y) { return pixels[size_t(y * Target + x)]; }

  GuiSkin skin_;
  Panel panel_;
  Window window_;
};
}  // namespace

TEST_F(WindowGl, FadingDrawsAtItsAlphaZoomedAboutTheCentre) {
  const std::vector<Color> steady = drawn();
  EXPECT_EQ(at(steady, 80, 80), Color(255, 0, 0, 255));
  EXPECT_EQ(at(steady, 42, 42), Color(255, 0, 0, 255));
  EXPECT_EQ(at(steady, 20, 80), Color(0, 0, 255, 255));

  // Half faded: zoom (1 - 0.85) 0.5 + 0.85 = 0.925, so the window spans pixels 43 to 116.
  window_.fade = window_.draw_alpha = 0.5f;
  const std::vector<Color> fading = drawn();
  const Color middle = at(fading, 80, 80);
  EXPECT_NEAR(middle.r, 128, 3);
  EXPECT_NEAR(middle.b, 127, 3);
  EXPECT_EQ(at(fading, 41, 80), Color(0, 0, 255, 255)) << "outside the zoomed window";
  EXPECT_NEAR(at(fading, 46, 80).r, 128, 3) << "inside it";
}

TEST_F(WindowGl, RippleDrawsTheCaughtWindowThroughTheEffect) {
  const std::vector<Color> steady = drawn();
  RippleFx ripple;
  ripple.step = 0;  // no shift, fully opaque: the window as drawn straight
  window_.ripple = &ripple;
  EXPECT_EQ(drawn(), steady);

  ripple.step = 0.05f;  // shifted by up to 8 pixels: the edges move, the middle stays
  const std::vector<Color> waved = drawn();
  EXPECT_NE(waved, steady);
  EXPECT_EQ(at(waved, 80, 80), Color(255, 0, 0, 255));
  EXPECT_EQ(at(waved, 10, 10), Color(0, 0, 255, 255));

  ripple.step = 0;
  ripple.alphaAdd = 0.5f;  // half transparent over the blue
  const Color middle = at(drawn(), 80, 80);
  EXPECT_NEAR(middle.r, 128, 3);
  EXPECT_NEAR(middle.b, 127, 3);
  window_.ripple = nullptr;
}
