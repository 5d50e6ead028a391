// Button pixels on llvmpipe with the built main shader (320 x 320 target, screen units are clip
// coordinates): the normal and pushed states show their own panel pictures, as made here and as
// the engine's skin has them (each state the very pixels of its record's panel image drawn alone),
// and the keyboard highlight outlines the focused button in the skin's colour.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/GuiSkinPtr.h"
#include "gui/PanelImagePtr.h"
#include "gui/PanelPtr.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "math/ColorConstants.h"
#include "support/EngineSkinScope.h"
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
  // A panel image drawn alone over rect in the colour, the whole target its clip: its pixels.
  std::vector<Color> panelDrawn(const PanelImage &panel, const Color &color, const Rect &rect) {
    const Rect screen(Vec2(-1, -1), Vec2(1, 1));
    D.clearCol(TRANSPARENT);
    D.alpha(ALPHA_BLEND);
    D.clip(&screen);
    panel.draw(color, Color(0, 0, 0, 0), rect);
    return mainPixels();
  }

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

// The engine's skin from the build's archive: a button without a caption shows, pixel for pixel,
// its record's normal picture in the normal colour, and pushed its pushed picture in the pushed
// colour; the two pictures differ over much of the button.
TEST_F(ButtonGl, StatesShowTheEngineSkinsPictures) {
  const XNTest::EngineSkinScope engine_skin;
  ASSERT_TRUE(engine_skin.ok());
  {
    const GuiSkinPtr &skin = engine_skin.skin();
    const GuiSkin::Button &record = skin->button;
    ASSERT_TRUE(record.normal && record.pushed);
    ASSERT_NE(record.normal.get(), record.pushed.get());
    button_.create(Str());
    button_.skin = skin;
    button_.rect = Rect(Vec2(-0.5f, -0.25f), Vec2(0.5f, 0.25f));
    Rect aligned = button_.rect;
    D.screenAlignToPixel(aligned);

    const std::vector<Color> normal = drawn();
    button_.on = true;
    const std::vector<Color> pushed = drawn();
    EXPECT_EQ(normal, panelDrawn(*record.normal, record.normal_color, aligned));
    EXPECT_EQ(pushed, panelDrawn(*record.pushed, record.pushed_color, aligned));
    // The pictures differ, not only their colours: the normal one in the pushed colour is not
    // what the pushed button shows.
    const std::vector<Color> normal_picture = panelDrawn(*record.normal, record.pushed_color, aligned);
    ASSERT_EQ(normal_picture.size(), pushed.size());
    Int differing = 0;
    for (size_t i = 0; i < pushed.size(); i++) differing += normal_picture[i] != pushed[i];
    EXPECT_GT(differing, Target * Target / 16) << "over half the button's 160 x 80 pixels";
    button_.del();
  }
}
