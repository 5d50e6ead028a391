// Touch pointers from finger events pushed onto SDL's queue, run through the main loop; and a
// finger scrolling a region through the GUI's answers.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "application/Application.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/Region.h"
#include "input/GuiTouch.h"
#include "input/Touch.h"
#include "support/GuiFrames.h"
#include "support/InputFrames.h"

using namespace XN;

namespace {
void Finger(Uint32 type, SDL_FingerID id, int px, int py) {
  SDL_Event e = {};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = float(px) / float(D.windowW - 1);
  e.tfinger.y = float(py) / float(D.windowH - 1);
  e.tfinger.windowID = SDL_GetWindowID(App.window);
  SDL_PushEvent(&e);
}

GuiObj *const Region = reinterpret_cast<GuiObj *>(uintptr_t(0x2000));
struct RegionEverywhere : GuiTouchCalls {
  std::vector<Flt> smooth;  // smooth scrolls of the horizontal bar
  GuiObj *scrollRegion(GuiObj *) override { return Region; }
  void scroll(GuiObj *, Int axis, Flt delta, Bool immediate) override {
    if (!immediate && axis == 0) smooth.push_back(delta);
  }
};

class TouchVariants : public XNTest::InputFrames {
 protected:
  void SetUp() override {
    InputFrames::SetUp();
    gui_before = &GuiTouch();
  }
  void TearDown() override {
    MouseAsTouch(false);
    Touches.clear();
    TouchTaps.clear();
    GuiTouchUse(gui_before);  // the GUI's own answers again
    InputFrames::TearDown();
  }
  // Pixels per screen unit.
  static Flt PerUnit() { return Flt(D.windowH - 1) / (2 * D.h); }
  GuiTouchCalls *gui_before = nullptr;
};
}  // namespace

// A finger lifted within 0.25 s without moving 0.025 units taps and the tap is recorded; a
// push within 0.33 s and 0.08 units of it is double; unknown fingers are ignored.
TEST_F(TouchVariants, TapAndDoubleTap) {
  start();
  Int near = Int(0.05f * PerUnit());
  std::vector<Byte> states;
  Seen = [&] { states.push_back(Touches.elms() ? Touches[0].state : 0xFF); };
  Finger(SDL_FINGERDOWN, 7, 200, 200);
  Finger(SDL_FINGERMOTION, 99, 10, 10);
  Finger(SDL_FINGERUP, 98, 10, 10);
  frames(5);
  ASSERT_EQ(Touches.elms(), 1);
  UInt first_id = Touches[0].id;
  EXPECT_EQ(FindTouch(first_id), &Touches[0]);
  EXPECT_EQ(FindTouch(0), nullptr);
  Finger(SDL_FINGERUP, 7, 202, 200);
  frame();
  EXPECT_EQ(states.back() & 0x17, 0x14);  // released and tapped
  EXPECT_EQ(Touches.elms(), 0);
  ASSERT_EQ(TouchTaps.elms(), 1);
  frames(3);
  Finger(SDL_FINGERDOWN, 8, 200 + near, 200);
  frame();
  ASSERT_EQ(Touches.elms(), 1);
  EXPECT_EQ(states.back() & 0x0B, 0x0B);
  EXPECT_FALSE(Touches[0].firstTap);
  EXPECT_GT(Touches[0].id, first_id);
  EXPECT_EQ(TouchTaps.elms(), 0);
  Finger(SDL_FINGERUP, 8, 200 + near, 200);
  frame();
  EXPECT_EQ(TouchTaps.elms(), 0);  // a completed double tap is no first tap
}

// Too far or too late for a double tap; too far or too long for a tap.
TEST_F(TouchVariants, TapLimits) {
  start();
  Int far = Int(0.1f * PerUnit()), select = Int(0.03f * PerUnit()) + 1;
  struct Case {
    int move, hold, gap, second_move;
    bool tapped, doubled;
  } cases[] = {
      {0, 5, 5, 0, true, true},
      {select, 5, 5, 0, false, true},  // every first release leaves a tap record
      {0, 20, 5, 0, false, false},
      {0, 5, 5, far, true, false},
      {0, 5, 24, 0, true, false},
  };
  for (const Case &c : cases) {
    TouchTaps.clear();
    Byte released = 0, pushed = 0;
    Finger(SDL_FINGERDOWN, 1, 300, 300);
    frame();
    Finger(SDL_FINGERMOTION, 1, 300 + c.move, 300);
    frames(c.hold);
    Seen = [&] { released = Touches.elms() ? Touches[0].state : 0; };
    Finger(SDL_FINGERUP, 1, 300 + c.move, 300);
    frame();
    Seen = nullptr;
    frames(c.gap);
    Seen = [&] { pushed = Touches.elms() ? Touches[0].state : 0; };
    Finger(SDL_FINGERDOWN, 2, 300 + c.second_move, 300);
    frame();
    Seen = nullptr;
    Finger(SDL_FINGERUP, 2, 300 + c.second_move, 300);
    frames(30);
    EXPECT_EQ((released & 0x10) != 0, c.tapped) << c.move << ' ' << c.hold << ' ' << c.gap;
    EXPECT_EQ((pushed & 0x08) != 0, c.doubled) << c.move << ' ' << c.hold << ' ' << c.gap;
  }
}

// Pushed and lifted in one frame: both bits, and the record is gone at the frame's end.
TEST_F(TouchVariants, PushAndLiftInOneFrame) {
  start();
  Byte state = 0;
  Int during = 0;
  Seen = [&] {
    during = Touches.elms();
    state = during ? Touches[0].state : 0;
  };
  Finger(SDL_FINGERDOWN, 3, 100, 100);
  Finger(SDL_FINGERUP, 3, 100, 100);
  frame();
  EXPECT_EQ(during, 1);
  EXPECT_EQ(state & 0x07, 0x06);
  EXPECT_EQ(Touches.elms(), 0);
}

// A fling when lifted moving fast enough (speed 0.15), none when slow; the finger scrolls the
// region under it while it moves.
TEST_F(TouchVariants, Fling) {
  RegionEverywhere gui;
  GuiTouchUse(&gui);
  start();
  for (Flt per_frame : {0.05f, 0.01f}) {
    gui.smooth.clear();
    int step = int(per_frame * PerUnit()), x = 100;
    Finger(SDL_FINGERDOWN, 4, x, 300);
    frame();
    for (int i = 0; i < 10; i++) {
      x += step;
      Finger(SDL_FINGERMOTION, 4, x, 300);
      frame();
    }
    EXPECT_TRUE(Touches[0].scrolled);
    EXPECT_EQ(Touches[0].scrollAxes, 0x01);
    Finger(SDL_FINGERUP, 4, x, 300);
    frame();
    if (per_frame > 0.03f) {
      ASSERT_EQ(gui.smooth.size(), 1u);
      EXPECT_LT(gui.smooth[0], -0.15f);
    } else {
      EXPECT_TRUE(gui.smooth.empty());
    }
    frames(30);
  }
}

// The mouse as a pointer: a double click gives a record with state 0x0B; switching removes
// the records.
TEST_F(TouchVariants, MouseAsTouch) {
  start();
  MouseAsTouch(true);
  Byte state = 0;
  Seen = [&] { state = Touches.elms() ? Touches[0].state : 0; };
  button(SDL_BUTTON_LEFT, true, 50, 50);
  frame();
  EXPECT_EQ(state & 0x03, 0x03);
  button(SDL_BUTTON_LEFT, false, 50, 50);
  frame();
  EXPECT_EQ(state & 0x04, 0x04);
  button(SDL_BUTTON_LEFT, true, 50, 50);
  frame();
  EXPECT_EQ(state, 0x0B);
  ASSERT_EQ(Touches.elms(), 1);
  MouseAsTouch(false);
  EXPECT_EQ(Touches.elms(), 0);
  button(SDL_BUTTON_LEFT, false, 50, 50);
  frame();
  EXPECT_EQ(Touches.elms(), 0);
}

namespace {
// The GUI's own answers: a region holding a column taller than itself.
class TouchRegion : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    region.create();
    region.rectSet(Rect(Vec2(-0.4f, -0.4f), Vec2(0.4f, 0.4f)));
    *GUI.desktop += region;
    column.create(Str());
    column.rectSet(Rect(Vec2(0, -2), Vec2(0.5f, 0)));
    region += column;
  }
  void TearDown() override {
    Touches.clear();
    TouchTaps.clear();
    column.del();
    region.del();
    GuiFrames::TearDown();
  }
  static void FingerAt(Uint32 type, const Vec2 &screen) {
    const VecI2 p = D.screenToPixelI(screen);
    Finger(type, 5, p.x, p.y);
  }
  XN::Region region;
  Button column;
};
}  // namespace

// A finger pushed on a child and dragged up scrolls the region's content up with it and hands
// the finger to the region.
TEST_F(TouchRegion, DragScrollsTheRegion) {
  Vec2 at(-0.2f, -0.2f);
  FingerAt(SDL_FINGERDOWN, at);
  frame();
  ASSERT_EQ(Touches.elms(), 1);
  EXPECT_EQ(Touches[0].guiObj, &column);
  for (int i = 0; i < 10; i++) {
    at.y += 0.03f;
    FingerAt(SDL_FINGERMOTION, at);
    frame();
  }
  EXPECT_GT(region.slidebar[1].offset, 0.2f);
  EXPECT_LE(region.slidebar[1].offset, 0.31f);
  EXPECT_EQ(region.slidebar[0].offset, 0);
  EXPECT_EQ(Touches[0].guiObj, &region);
  FingerAt(SDL_FINGERUP, at);
  frame();
}
