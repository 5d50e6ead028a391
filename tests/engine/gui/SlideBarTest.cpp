// The SlideBar: the usable margin, the layout of slider and arrows, the wheel's glide, Home and
// End, the slider dragged and the arrows held, updated with the input set straight on the mouse
// and keyboard; and its file forms.
#include "gui/SlideBar.h"

#include <gtest/gtest.h>

#include "gui/Desktop.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/PanelImage.h"
#include "image/ImageType.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "services/Time.h"
#include "support/MemoryDisplay.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;

namespace {
int BarCalls = 0;
void CountBar(Ptr) { BarCalls++; }

class SlideBarTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    ASSERT_TRUE(GUI.desktop);
    ASSERT_TRUE(arrow.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
    skin.slidebar.buttons[0].normal = &arrow;
    skin.slidebar.buttons[2].normal = &arrow;
    saved_delta = Time.delta, saved_game_delta = Time.gameDelta;
    clearInput();
    BarCalls = 0;
  }
  void TearDown() override {
    bar.del();
    clearInput();
    GUI.calls.del();
    Time.delta = saved_delta, Time.gameDelta = saved_game_delta;
    MemoryDisplay::TearDown();
  }
  static void clearInput() {
    for (Byte &s : Ms.buttonState) s = 0;
    Ms.pos = Ms.delta = Ms.deltaRaw = Vec2(0, 0);
    Ms.wheel = 0;
    Kb.curVK = 0;
    GUI.ms = GUI.wheel = GUI.ms_over = GUI.kb = nullptr;
  }
  // A horizontal bar over r with the arrow skin, showing visible of total.
  SlideBar &place(const Rect &r, Flt visible = 1, Flt total = 11) {
    bar.create().funcSet(CountBar);
    bar.skinSet(&skin);
    bar.rectSet(r);
    bar.setLengths(visible, total);
    GUI.calls.del();
    return bar;
  }
  static GuiPC Screen() { return static_cast<Desktop *>(GUI.desktop)->context(); }
  // One update of dt seconds.
  void step(Dbl dt = 1.0 / 60) {
    Time.delta = Time.gameDelta = dt;
    bar.update(Screen());
    Ms.wheel = 0;
    Kb.curVK = 0;
  }
  static Flt Width(const Rect &r) { return r.max.x - r.min.x; }

  PanelImage arrow;
  GuiSkin skin;
  SlideBar bar;
  Dbl saved_delta = 0, saved_game_delta = 0;
};

const Rect BarRect(Vec2(0, 0), Vec2(1, 0.04f));
}  // namespace

// Content within 0.0002 of the visible length is not usable: the wheel passes it by, the slider
// and the arrows leave the offset alone, and when it all fits the slider fills the track.
TEST_F(SlideBarTest, UsableMargin) {
  struct Case {
    Flt visible, total;
    bool usable;
  };
  const Case cases[] = {{1, 0.5f, false}, {1, 1, false}, {1, 1.0002f, false}, {1, 1.0003f, true}, {1, 11, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.total);
    place(BarRect, c.visible, c.total);
    EXPECT_EQ(bar.usable, c.usable);
    GuiObj *wheel = nullptr;
    EXPECT_TRUE(bar.test(Screen(), Vec2(0.5f, 0.02f), wheel));
    EXPECT_EQ(wheel == &bar, c.usable);
    bar.offsetSet(0.0001f, true);
    const Flt before = bar.offset;
    GUI.ms = &bar.button[2];
    Ms.buttonState[0] = 1;
    step(0.5);
    GUI.ms = &bar.button[0];
    Ms.delta = Vec2(0.1f, 0);
    step();
    clearInput();
    if (c.usable) {
      EXPECT_GT(bar.offset, before);
    } else {
      EXPECT_EQ(bar.offset, before);
    }
    if (c.total <= c.visible) {
      EXPECT_EQ(bar.offset, 0);
      EXPECT_NEAR(Width(bar.button[0].rect), Width(bar.track()), 1e-6f);
    }
  }
}

// The slider's length is its share of the track, never below 0.9 of the bar's thickness (nor the
// track); a bar shorter than two arrows gives each half and leaves no track.
TEST_F(SlideBarTest, SliderAndArrowLengths) {
  struct Case {
    Flt width, total, arrow, track, slider;
  };
  const Case cases[] = {
      {0.13f, 100, 0.04f, 0.05f, 0.036f},  // raised to 0.9 x 0.04
      {1.08f, 4, 0.04f, 1, 0.25f},         // its share
      {0.06f, 11, 0.03f, 0, 0},            // shorter than two arrows
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    place(Rect(Vec2(0, 0), Vec2(c.width, 0.04f)), 1, c.total);
    EXPECT_FLOAT_EQ(bar.button_size, 0.04f);
    EXPECT_NEAR(Width(bar.button[1].rect), c.arrow, 1e-6f);
    EXPECT_NEAR(Width(bar.button[2].rect), c.arrow, 1e-6f);
    EXPECT_NEAR(Width(bar.track()), c.track, 1e-6f);
    EXPECT_NEAR(Width(bar.button[0].rect), c.slider, 1e-6f);
    EXPECT_NEAR(bar.button[0].rect.min.x, c.arrow, 1e-6f) << "at offset 0 the slider starts after the left arrow";
  }
  // Vertical: the start button at the top draws the right-arrow record, the slider runs down.
  place(Rect(Vec2(0, 0), Vec2(0.04f, 1.08f)), 1, 4);
  EXPECT_TRUE(bar.vertical);
  EXPECT_EQ(bar.button[1].skin_kind, 6);
  EXPECT_EQ(bar.button[2].skin_kind, 4);
  EXPECT_NEAR(bar.button[0].rect.max.y, 1.04f, 1e-6f);
  bar.offsetFrac(1, true);
  EXPECT_NEAR(bar.button[0].rect.min.y, 0.04f, 1e-6f);
}

// Arrow records with neither picture nor image hide both arrows: the slider ranges over the
// whole bar; removing the arrows does the same.
TEST_F(SlideBarTest, HiddenArrows) {
  GuiSkin bare;
  for (bool remove : {false, true}) {
    place(BarRect, 1, 4);
    if (remove) bar.removeSideButtons();
    else bar.skinSet(&bare);
    EXPECT_FALSE(bar.button[1].visible || bar.button[2].visible);
    EXPECT_EQ(bar.button[1].type == GO_NONE, remove);
    EXPECT_NEAR(bar.button[0].rect.min.x, 0, 1e-6f);
    EXPECT_NEAR(Width(bar.button[0].rect), 0.25f, 1e-6f);
    bar.offsetFrac(1);
    EXPECT_NEAR(bar.button[0].rect.max.x, 1, 1e-6f);
  }
  bar.del();  // before the bare skin goes
}

// Two wheel notches down glide to twice half the visible length; a notch up during the glide
// starts again from where the glide has got to; the glide ends on its target.
TEST_F(SlideBarTest, WheelGlides) {
  place(BarRect, 2, 20);
  GUI.wheel = &bar;
  Ms.wheel = -1;
  step(0.001);
  Ms.wheel = -1;
  step(0.001);
  EXPECT_TRUE(bar.scrolling);
  EXPECT_FLOAT_EQ(bar.offset_target, 2);
  EXPECT_GT(bar.offset, 0);
  step(0.1);
  const Flt mid = bar.offset;
  ASSERT_LT(mid, 2);
  Ms.wheel = 1;
  step(0);
  EXPECT_NEAR(bar.offset_target, mid - 1, 1e-5f);
  for (int i = 0; i < 200 && bar.scrolling; i++) step(0.05);
  EXPECT_FALSE(bar.scrolling);
  EXPECT_NEAR(bar.offset, mid - 1, 1e-5f);
  GUI.calls.update();
  EXPECT_GT(BarCalls, 1) << "each step reports";
}

// Home at the start starts no glide; End glides to the last page; page down pages.
TEST_F(SlideBarTest, HomeEndAndPages) {
  place(BarRect, 2, 20);
  *GUI.desktop += bar;
  bar.activate();
  ASSERT_EQ(GUI.kb, &bar);
  Kb.curVK = 36;
  step();
  EXPECT_FALSE(bar.scrolling);
  Kb.curVK = 35;
  step(0);
  EXPECT_TRUE(bar.scrolling);
  EXPECT_FLOAT_EQ(bar.offset_target, 18);
  bar.offsetSet(0);
  Kb.curVK = 34;
  bar.scroll_immediate = true;
  step();
  EXPECT_FLOAT_EQ(bar.offset, 1);
  bar.focusableSet(false);
  EXPECT_NE(GUI.kb, &bar);
}

// Dragging the slider moves the content one to one over the track; a held end arrow scrolls
// button_speed a second; a page push on the track left of the slider pages back.
TEST_F(SlideBarTest, DragArrowsAndTrack) {
  place(Rect(Vec2(0, 0), Vec2(1.08f, 0.04f)), 1, 10);
  GUI.ms = &bar.button[0];
  Ms.buttonState[0] = 1;
  Ms.delta = Vec2(0.1f, 0);
  step();
  EXPECT_NEAR(bar.offset, 1, 1e-5f);
  clearInput();
  GUI.ms = &bar.button[2];
  Ms.buttonState[0] = 1;
  step(1);
  EXPECT_NEAR(bar.offset, 2.5f, 1e-5f);
  clearInput();
  GUI.ms = &bar;
  Ms.buttonState[0] = 3;
  Ms.pos = Vec2(0.05f, 0.02f);
  bar.scroll_immediate = true;
  step();
  EXPECT_NEAR(bar.offset, 2, 1e-5f);
  bar.track_mode = SB_TRACK_JUMP;
  Ms.pos = Vec2(1.08f, 0.02f);
  step();
  EXPECT_FLOAT_EQ(bar.offset, 9);
}

// Versions 0 to 6 read; 2 keeps button_speed 1.5 and track_mode 1; the written form reads back;
// 7 fails.
TEST_F(SlideBarTest, Forms) {
  SlideBar buttons_from;
  buttons_from.create();
  const XNTest::Bytes three = XNTest::Written([&](File &f) {
    for (const Button &b : buttons_from.button)
      if (!b.save(f, Str())) return false;
    return true;
  });
  ByteWriter v2 = XNTest::GuiObjBlockBytes().varuint(2).byte(0).u32(0).byte(1).byte(0).byte(1).flts({3, 2, 10, 0.25f, 0, 0.04f}).str32("x").bytes(three);
  SlideBar loaded;
  ASSERT_TRUE(XNTest::LoadWidget(loaded, v2.b));
  EXPECT_EQ(loaded.button_speed, 1.5f);
  EXPECT_EQ(loaded.track_mode, SB_TRACK_PAGE);
  EXPECT_EQ(loaded.offset, 3);
  EXPECT_EQ(loaded.step_fraction, 0.25f);
  EXPECT_TRUE(loaded.scroll_immediate && loaded.usable);
  EXPECT_EQ(loaded.button[2].skin_kind, 6);
  EXPECT_EQ(loaded.button[0].parent, &loaded);
  ByteWriter v4 = XNTest::GuiObjBlockBytes().varuint(4).byte(1).u32(0).byte(0).byte(1).byte(1).flts({3, 2, 10, 0.25f, 0, 2, 0.04f}).byte(3).str32("").bytes(three);
  ASSERT_TRUE(XNTest::LoadWidget(loaded, v4.b));
  EXPECT_EQ(loaded.button_speed, 2);
  EXPECT_EQ(loaded.track_mode, SB_TRACK_JUMP);
  EXPECT_EQ(loaded.button[1].skin_kind, 6) << "vertical";

  place(BarRect, 1, 4);
  bar.skinSet(GuiSkinPtr());
  bar.speeds(0.3f, 0.1f, true, 2);
  bar.offsetSet(1.5f, true);
  SlideBar again;
  XNTest::CheckSavedForm(bar, again, 7);
  EXPECT_EQ(again.offset, 1.5f);
  EXPECT_EQ(again.step_constant, 0.1f);
  EXPECT_TRUE(again.scroll_immediate);
  EXPECT_EQ(again.button[0].skin_kind, 5);
  EXPECT_EQ(again.button[0].mode, BUTTON_HOLD);
}
