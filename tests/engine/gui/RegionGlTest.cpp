// Region pixels on llvmpipe with the built main shader (160 x 160 target, screen units are clip
// coordinates): a child filled red scrolls up with the vertical offset and is clipped at the
// client's top edge; hits follow the scrolled places.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Display.h"
#include "gui/GuiSkin.h"
#include "gui/Region.h"
#include "support/RendererGlDisplay.h"

using namespace XN;

namespace {
class RegionGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int Target = 160;
  static constexpr Color Red{255, 0, 0, 255}, Clear{0, 0, 0, 0};

  RegionGl() : RendererGlDisplay(Target, Target) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    bare_.region.normal_color = Clear;
    bare_.slidebar.background_color = Clear;
    red_.region.normal_color = Red;
    region_.create().skinSet(&bare_);
    region_.rectSet(Rect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f)));  // pixels 40 to 119
    child_.create().skinSet(&red_);
    child_.rectSet(Rect(Vec2(0, -0.4f), Vec2(0.3f, 0)));
    region_ += child_;
    const Vec2 content(0.3f, 2);
    region_.virtualSize(&content);
  }
  void TearDown() override {
    child_.del();
    region_.del();
    RendererGlDisplay::TearDown();
  }
  static GuiPC Whole() {
    GuiPC gpc;
    gpc.visible = gpc.enabled = true;
    gpc.clip = gpc.client_rect = Rect(Vec2(-1, -1), Vec2(1, 1));
    return gpc;
  }
  std::vector<Color> drawn() {
    D.clearCol(Clear);
    D.alpha(ALPHA_BLEND);
    region_.draw(Whole());
    return mainPixels();
  }
  static Color at(const std::vector<Color> &pixels, Int x, Int y) { return pixels[size_t(y * Target + x)]; }

  GuiSkin bare_, red_;
  Region region_, child_;
};
}  // namespace

// At offset 0 the child fills pixel rows 40 to 71; at the vertical offset 0.2 it lies 0.2 (16
// rows) higher, from 24 to 55, of which the rows above the client's top (40) are clipped.
TEST_F(RegionGl, VerticalOffsetMovesTheChildUp) {
  ASSERT_TRUE(region_.slidebar[1].visible);
  const std::vector<Color> still = drawn();
  EXPECT_EQ(at(still, 48, 41), Red);
  EXPECT_EQ(at(still, 48, 70), Red);
  EXPECT_EQ(at(still, 48, 74), Clear);
  EXPECT_EQ(at(still, 66, 60), Clear) << "right of the child";

  region_.slidebar[1].offsetSet(0.2f);
  const std::vector<Color> scrolled = drawn();
  EXPECT_EQ(at(scrolled, 48, 41), Red);
  EXPECT_EQ(at(scrolled, 48, 54), Red);
  EXPECT_EQ(at(scrolled, 48, 58), Clear);
  EXPECT_EQ(at(scrolled, 48, 38), Clear) << "above the client: clipped";

  GuiObj *wheel = nullptr;
  const GuiPC gpc = Whole();
  EXPECT_EQ(region_.test(gpc, Vec2(-0.4f, 0.35f), wheel), &child_);
  EXPECT_EQ(wheel, &region_.slidebar[1]);
  EXPECT_EQ(region_.test(gpc, Vec2(-0.4f, 0.2f), wheel), &region_) << "where the child was before scrolling";
  EXPECT_EQ(region_.test(gpc, Vec2(-0.4f, 0.55f), wheel), nullptr) << "above the region";
  EXPECT_NEAR(child_.screenPos().y, 0.7f, 1e-6f);
}
