// The mouse in both programs, driven by button, motion and wheel events pushed onto SDL's queue
// and run through the main loop's update and clear.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "application/Application.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/Mouse.h"
#include "input/MouseClip.h"
#include "support/InputFrames.h"
#include "support/StrText.h"

using namespace XN;

namespace {
class MouseVariants : public XNTest::InputFrames {};
class MouseExclusive : public XNTest::InputFrames {};
}  // namespace

// A click whose down and up come in one frame shows pushed and released together.
TEST_F(MouseVariants, ClickInOneFrame) {
  start();
  std::vector<Byte> states, right;
  Seen = [&] {
    states.push_back(Ms.buttonState[0]);
    right.push_back(Ms.buttonState[1]);
  };
  click();
  frame();
  button(SDL_BUTTON_RIGHT, true);
  frame();
  button(SDL_BUTTON_RIGHT, false);
  frame();
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0] & 0x0F, 0x02 | 0x04);
  EXPECT_EQ(right[1] & 0x0F, 0x01 | 0x02);
  EXPECT_EQ(right[2] & 0x0F, 0x04);
}

// Two clicks in one frame: the first shows pushed and released, the second push follows in the
// next frame (double-clicked, within 0.25 s), and the update releases it there as the button is
// up.
TEST_F(MouseVariants, TwoClicksInOneFrame) {
  start();
  std::vector<Byte> states;
  Seen = [&] { states.push_back(Ms.buttonState[0]); };
  click();
  click();
  frames(3);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0] & 0x0E, 0x02 | 0x04);
  EXPECT_EQ(states[1] & 0x0F, 0x02 | 0x04 | 0x08);
  EXPECT_EQ(states[2], 0);
}

// Clicks 0.2 s apart: the second is double-clicked, a third quick one is not.
TEST_F(MouseVariants, DoubleClick) {
  start();
  std::vector<Byte> doubles;
  Seen = [&] {
    if (Ms.bp(0)) doubles.push_back(Ms.buttonState[0] & 0x08);
  };
  for (int i = 0; i < 3; i++) {
    button(SDL_BUTTON_LEFT, true);
    frame();
    button(SDL_BUTTON_LEFT, false);
    frames(11);
  }
  std::vector<Byte> expected = {0, 0x08, 0};
  EXPECT_EQ(doubles, expected);
}

// A release within 0.25 s of the push without moving taps; moving beyond 0.013 units first
// selects (no tap), and holding 0.15 s while selecting drags.
TEST_F(MouseVariants, TapSelectionAndDrag) {
  start();
  ASSERT_GT(D.windowW, 100);
  // Pixels per screen unit along x.
  Flt per_unit = Flt(D.windowW - 1) / (2 * D.w);
  int small = int(0.010f * per_unit), large = int(0.020f * per_unit) + 1;
  ASSERT_GE(large, 2);
  struct Case {
    int move;       // pixels moved while held
    int hold;       // frames held
    bool tapped, selecting, dragging;
  } cases[] = {
      {0, 5, true, false, false},
      {small, 5, true, false, false},
      {large, 5, false, true, false},
      {large, 12, false, true, true},
      {0, 20, false, false, false},
  };
  for (const Case &c : cases) {
    motion(100, 100, 0, 0);
    frame();
    button(SDL_BUTTON_LEFT, true, 100, 100);
    frame();
    motion(100 + c.move, 100, c.move, 0);
    frames(c.hold);
    bool selecting = Ms.selecting, dragging = Ms.dragging;
    Byte released = 0;
    Seen = [&] { released = Ms.buttonState[0]; };
    button(SDL_BUTTON_LEFT, false, 100 + c.move, 100);
    frame();
    Seen = nullptr;
    EXPECT_EQ((released & 0x10) != 0, c.tapped) << c.move << ' ' << c.hold;
    EXPECT_EQ(selecting, c.selecting) << c.move << ' ' << c.hold;
    EXPECT_EQ(dragging, c.dragging) << c.move << ' ' << c.hold;
    frames(20);
    EXPECT_FALSE(Ms.selecting);
  }
}

// Wheels in notches for one frame (precise values; a flipped direction negated).
TEST_F(MouseVariants, Wheels) {
  start();
  std::vector<Flt> wheels, wheels_h;
  Seen = [&] {
    wheels.push_back(Ms.wheel);
    wheels_h.push_back(Ms.wheelH);
  };
  wheel(1);
  wheel(1);
  frame();
  wheel(0.5f, -1, true);
  frame();
  frame();
  std::vector<Flt> expected = {2, -0.5f, 0}, expected_h = {0, 1, 0};
  EXPECT_EQ(wheels, expected);
  EXPECT_EQ(wheels_h, expected_h);
  EXPECT_TRUE(Ms.detected);
}

// Position and deltas follow motion; speed(2) reads back 2; mouse events made from touches
// change nothing; buttons of 8 or more are harmless.
TEST_F(MouseVariants, PositionAndSpeed) {
  start();
  Ms.speed(2);
  EXPECT_FLOAT_EQ(Ms.speed(), 2);
  Ms.speed(1);
  motion(0, 0, 0, 0);
  frame();
  EXPECT_FLOAT_EQ(Ms.pos.x, -D.w);
  EXPECT_FLOAT_EQ(Ms.pos.y, D.h);
  EXPECT_TRUE(Ms.onClient);
  Vec2 raw{0, 0};
  Seen = [&] { raw = Ms.deltaRaw; };
  motion(D.windowW - 1, D.windowH - 1, 10, 20);
  frame();
  Seen = nullptr;
  EXPECT_FLOAT_EQ(Ms.pos.x, D.w);
  EXPECT_FLOAT_EQ(Ms.pos.y, -D.h);
  EXPECT_FLOAT_EQ(Ms.delta.x, 2 * D.w);
  EXPECT_FLOAT_EQ(raw.x, 10 * 0.005f);
  EXPECT_FLOAT_EQ(raw.y, -20 * 0.005f);
  EXPECT_EQ(Ms.pixel.x, D.windowW - 1);
  EXPECT_TRUE(Ms.moved);
  frame();
  EXPECT_FALSE(Ms.moved);
  EXPECT_EQ(Ms.delta.x, 0);

  button(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID);
  button(9, true);
  button(200, true);
  frame();
  for (int i = 0; i < 8; i++) EXPECT_EQ(Ms.buttonState[i], 0) << i;
  Ms.eat(300);
  EXPECT_EQ(XNTest::Chars(Ms.buttonName(8)), u"");
  EXPECT_EQ(XNTest::Chars(Ms.buttonName(4)), u"Mouse5");

  // Leaving the window: no longer on the client area.
  SDL_Event leave = {};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  SDL_PushEvent(&leave);
  frame();
  EXPECT_FALSE(Ms.onClient);
}

// The extra buttons and the right and middle ones by their numbers; the editor ignores a second
// push of a held button.
TEST_F(MouseVariants, ButtonNumbers) {
  start();
  struct Case {
    Uint8 sdl;
    Int button;
  } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3},
               {SDL_BUTTON_X2, 4}, {6, 5}, {8, 7}};
  for (const Case &c : cases) {
    button(c.sdl, true);
    frame();
    EXPECT_TRUE(Ms.b(c.button)) << c.button;
    EXPECT_EQ(Ms.lastButton, c.button);
    button(c.sdl, false);
    frame();
    EXPECT_FALSE(Ms.b(c.button)) << c.button;
  }
}

// The tutorial's accumulated position never leaves the clip rectangle; in exclusive mode (SDL's
// relative mode, where the driver has it) it is the position.
TEST_F(MouseExclusive, PositionInsideTheClip) {
  start();
  Rect area{{-0.2f, -0.1f}, {0.3f, 0.4f}};
  Ms.clip(&area, -1);
  for (int i = 0; i < 10; i++) {
    motion(10, 10, 30, -25);
    frame();
    EXPECT_GE(Ms.exclusivePos.x, area.min.x);
    EXPECT_LE(Ms.exclusivePos.x, area.max.x);
    EXPECT_GE(Ms.exclusivePos.y, area.min.y);
    EXPECT_LE(Ms.exclusivePos.y, area.max.y);
  }
  EXPECT_FLOAT_EQ(Ms.exclusivePos.x, area.max.x);
  EXPECT_FLOAT_EQ(Ms.exclusivePos.y, area.max.y);
  Ms.clip(nullptr, 0);
}

// Pixel and screen conversions, with a client of one pixel or less giving offset 0.
TEST(MouseClip, Conversions) {
  struct Case {
    VecI2 pixel, client;
    Vec2 screen;
  } cases[] = {
      {{0, 0}, {101, 51}, {-2, 1}},
      {{100, 50}, {101, 51}, {2, -1}},
      {{50, 25}, {101, 51}, {0, 0}},
      {{0, 0}, {1, 1}, {-2, 1}},
      {{5, 3}, {0, 1}, {-2, 1}},
  };
  Vec2 half{2, 1};
  for (const Case &c : cases) {
    Vec2 s = MousePixelToScreen(c.pixel, c.client, half);
    EXPECT_FLOAT_EQ(s.x, c.screen.x) << c.pixel.x << ' ' << c.client.x;
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
  }
  EXPECT_EQ(MouseScreenToPixel({0.01f, 0}, {101, 51}, half).x, 50);    // 50.25
  EXPECT_EQ(MouseScreenToPixel({0.5f, 0}, {101, 51}, half).x, 63);     // 62.5 away from zero
  EXPECT_EQ(MouseScreenToPixel({0, 0.5f}, {101, 51}, half).y, 13);     // 12.5
  EXPECT_EQ(MouseScreenToPixel({1, 1}, {1, 1}, half).x, 0);
  EXPECT_EQ(MouseScreenToPixel({1, 1}, {101, 51}, {0, 0}).x, 0);
}

TEST(MouseClip, Rectangles) {
  struct Case {
    bool frame, rect_set, window;
    Vec2 pos;
    Rect rect;
    bool clipped;
    RectI out;
  } cases[] = {
      {false, false, false, {0, 0}, {}, false, {}},
      {false, false, true, {0, 0}, {}, true, {{0, 0}, {101, 51}}},
      {true, false, false, {0, 0}, {}, true, {{50, 25}, {51, 26}}},
      {true, false, true, {5, 5}, {}, true, {{100, 0}, {101, 1}}},
      {true, false, false, {5, 5}, {}, true, {{175, -100}, {176, -99}}},
      {true, true, false, {5, 5}, {{-1, -0.5f}, {1, 0.5f}}, true, {{75, 13}, {76, 14}}},
      {false, true, false, {0, 0}, {{-1, -0.5f}, {1, 0.5f}}, true, {{25, 13}, {76, 39}}},
      {false, true, true, {0, 0}, {{-3, -2}, {1, 0.5f}}, true, {{0, 13}, {76, 51}}},
      {false, true, false, {0, 0}, {{-3, -2}, {1, 0.5f}}, true, {{-25, 13}, {76, 76}}},
      {false, true, true, {0, 0}, {{3, 2}, {4, 3}}, true, {{125, 0}, {126, 1}}},
  };
  for (const Case &c : cases) {
    MouseClipInput in;
    in.frame = c.frame;
    in.rect_set = c.rect_set;
    in.window = c.window;
    in.pos = c.pos;
    in.rect = c.rect;
    in.client = {101, 51};
    in.half = {2, 1};
    RectI out{};
    ASSERT_EQ(MouseClipPixels(in, out), c.clipped) << c.frame << c.rect_set << c.window;
    if (!c.clipped) continue;
    EXPECT_EQ(out.min.x, c.out.min.x) << c.frame << c.rect_set << c.window << ' ' << c.pos.x;
    EXPECT_EQ(out.min.y, c.out.min.y) << c.frame << c.rect_set << c.window << ' ' << c.pos.x;
    EXPECT_EQ(out.max.x, c.out.max.x) << c.frame << c.rect_set << c.window << ' ' << c.pos.x;
    EXPECT_EQ(out.max.y, c.out.max.y) << c.frame << c.rect_set << c.window << ' ' << c.pos.x;
  }
  // A client of one pixel: every point at pixel 0.
  MouseClipInput one;
  one.frame = true;
  one.pos = {0.7f, -0.3f};
  one.client = {1, 1};
  RectI out{};
  ASSERT_TRUE(MouseClipPixels(one, out));
  EXPECT_EQ(out.min.x, 0);
  EXPECT_EQ(out.max.x, 1);
}

// The cursor is applied again only when its visible flag changes.
TEST_F(MouseVariants, VisibleAppliesOnlyOnChange) {
  start();
  MouseClass mouse;
  EXPECT_TRUE(mouse.visible());
  EXPECT_EQ(&mouse.visible(true), &mouse);
  EXPECT_EQ(mouse.cursorApplied, 0u);
  mouse.visible(false);
  EXPECT_FALSE(mouse.visible());
  EXPECT_EQ(mouse.cursorApplied, 1u);
  mouse.visible(false);
  EXPECT_EQ(mouse.cursorApplied, 1u);
  mouse.visible(true);
  EXPECT_EQ(mouse.cursorApplied, 2u);
}

// Frozen while asked every frame: the cursor stays where it was and its change is zero while the
// device's relative motion counts; the warp back is no motion of the device; asked no more, the
// cursor follows again.
TEST_F(MouseVariants, FreezeHoldsTheCursorWhileMotionCounts) {
  start();
  motion(100, 100, 0, 0);
  frame();
  const Vec2 held = Ms.pos;
  struct Look {
    Vec2 pos, delta, raw;
    bool frozen;
  } seen{};
  Seen = [&] {
    seen = {Ms.pos, Ms.delta, Ms.deltaRaw, Ms.frozen()};
    Ms.freeze();
  };
  frame();
  motion(130, 100, 30, 0);
  frame();
  EXPECT_TRUE(seen.frozen);
  EXPECT_EQ(seen.pos, held);
  EXPECT_EQ(seen.delta, Vec2(0, 0));
  EXPECT_GT(seen.raw.x, 0);
  frame();
  EXPECT_EQ(seen.pos, held);
  EXPECT_EQ(seen.raw, Vec2(0, 0)) << "the warp back counts nothing";
  Seen = nullptr;
  frames(2);  // the last ask holds one more update
  EXPECT_FALSE(Ms.frozen());
  motion(150, 100, 50, 0);
  frame();
  EXPECT_GT(Ms.pos.x, held.x);
}
