// Button pixels on llvmpipe with the built main shader (320 x 320 target, screen units are clip
// coordinates): the normal and pushed states show their own panel pictures, and the keyboard
// highlight outlines the focused button in the skin's colour.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "math/ColorConstants.h"
#include "support/GuiObjGl.h"

using namespace XN;

namespace {
constexpr Int Target = 320;

class ButtonGl : public XNTest::GuiObjGl {
 protected:
  ButtonGl() : GuiObjGl(Target) {}
  void TearDown() override {
    GUI.kb = nullptr;
    button_.del();
    skin_.button.normal.clear();
    skin_.button.pushed.clear();
    normal_.del();
    pushed_.del();
    GuiObjGl::TearDown();
  }
  // A texture picture of one base colour.
  static void Picture(PanelImage &picture, const Color &base) {
    PanelImageParams params;
    params.base_color = base;
    ASSERT_TRUE(picture.create(params));
    ASSERT_TRUE(picture.copyTry(picture, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1));
  }
  // The button drawn alone: its pixels.
  std::vector<Color> drawn() { return drawnAlone(button_); }

  GuiSkin skin_;
  PanelImage normal_, pushed_;
  Button button_;
};
}  // namespace

TEST_F(ButtonGl, StatesAndKeyboardHighlight) {
  Picture(normal_, Color(255, 0, 0, 255));
  Picture(pushed_, Color(0, 0, 255, 255));
  skin_.button.normal = &normal_;
  skin_.button.pushed = &pushed_;
  skin_.keyboard_highlight_color = Color(0, 255, 0, 255);
  button_.create(Str());
  button_.skin = &skin_;
  button_.rect = Rect(Vec2(-0.5f, -0.25f), Vec2(0.5f, 0.25f));

  const std::vector<Color> normal = drawn();
  ASSERT_EQ(normal.size(), size_t(Target * Target));
  const Color middle = at(normal, Target / 2, Target / 2);
  EXPECT_GT(middle.r, 128);
  EXPECT_LT(middle.b, 64);
  EXPECT_EQ(at(normal, 2, 2).a, 0) << "nothing outside the button";

  button_.on = true;
  const Color pushed = at(drawn(), Target / 2, Target / 2);
  EXPECT_GT(pushed.b, 96);
  EXPECT_LT(pushed.r, 64);

  // Focused: the outline of the button's rectangle (pixels 80 and 239 across) in green.
  button_.on = false;
  GUI.kb = &button_;
  const std::vector<Color> focused = drawn();
  GUI.kb = nullptr;
  EXPECT_EQ(at(focused, 80, Target / 2), Color(0, 255, 0, 255));
  EXPECT_EQ(at(focused, 239, Target / 2), Color(0, 255, 0, 255));
  EXPECT_EQ(at(focused, Target / 2, Target / 2), middle) << "inside unchanged";
}
