// The mouse on a real X server (run under Xvfb; the tests skip themselves on other video
// drivers): a warp reaches the mouse through the server's motion event, a window clip holds
// the cursor inside the window, and exclusive mode runs on SDL's relative mode.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "application/Application.h"
#include "graphics/Display.h"
#include "input/Mouse.h"
#include "input/MouseClip.h"
#include "support/InputFrames.h"

using namespace XN;

namespace {
class MouseX11 : public XNTest::InputFrames {
 protected:
  void start(UInt flags = 0) {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "runs under an X server (Xvfb)";
    InputFrames::start(flags);
    SDL_RaiseWindow(App.window);
    settle(20);
  }
  // Frames with real time between them, so the server's events arrive.
  template <typename Done> bool framesUntil(Done done) {
    for (int i = 0; i < 300; i++) {
      SDL_Delay(10);
      frame();
      if (done()) return true;
    }
    return false;
  }
  void settle(int n) {
    for (int i = 0; i < n; i++) {
      SDL_Delay(10);
      frame();
    }
  }
};
}  // namespace

TEST_F(MouseX11, WarpMovesPositionAndPixel) {
  start();
  if (IsSkipped()) return;
  Vec2 target{0.5f * D.w, -0.25f * D.h};
  VecI2 expected = MouseScreenToPixel(target, {D.windowW, D.windowH}, {D.w, D.h});
  Ms.setPos(target);
  ASSERT_TRUE(framesUntil([&] { return Ms.pixel.x == expected.x && Ms.pixel.y == expected.y; }))
      << Ms.pixel.x << ',' << Ms.pixel.y << " for " << expected.x << ',' << expected.y;
  Vec2 unit = D.pixelToScreenSize(VecI2(1, 1));
  EXPECT_NEAR(Ms.pos.x, target.x, unit.x);
  EXPECT_NEAR(Ms.pos.y, target.y, unit.y);
  EXPECT_TRUE(Ms.onClient);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(App.window, &wx, &wy);
  EXPECT_EQ(Ms.desktopPixel.x, expected.x + wx);
  EXPECT_EQ(Ms.desktopPixel.y, expected.y + wy);
}

TEST_F(MouseX11, WindowClipHoldsTheCursor) {
  start();
  if (IsSkipped()) return;
  Ms.setPos({0, 0});
  settle(10);
  Ms.clip(nullptr, 1);
  settle(10);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(App.window, &wx, &wy);
  auto inside = [&] {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return x >= wx && x < wx + D.windowW && y >= wy && y < wy + D.windowH;
  };
  SDL_WarpMouseGlobal(wx + D.windowW + 150, wy + D.windowH + 150);
  settle(10);
  EXPECT_TRUE(inside());
  // Freed: the cursor goes where it is sent.
  Ms.clip(nullptr, 0);
  settle(5);
  SDL_WarpMouseGlobal(wx + D.windowW + 150, wy + D.windowH + 150);
  EXPECT_TRUE(framesUntil([&] { return !inside(); }));
}

TEST_F(MouseX11, ExclusiveModeFollowsTheDeviceCounts) {
  start(APP_EXCLUSIVE_MOUSE);
  if (IsSkipped()) return;
  EXPECT_TRUE(Ms.exclusive);
  if (!Ms.acquired) GTEST_SKIP() << "no relative mouse mode on this video driver";
  Rect area{{-0.2f, -0.1f}, {0.3f, 0.4f}};
  Ms.clip(&area, 1);
  motion(10, 10, 30, -25);
  button(SDL_BUTTON_LEFT, true);
  frame();
  EXPECT_FLOAT_EQ(Ms.pos.x, 0.15f);
  EXPECT_TRUE(Ms.b(0));
  EXPECT_TRUE(Ms.onClient);
  button(SDL_BUTTON_LEFT, false);
  wheel(1);
  Flt wheel_seen = 0;
  Seen = [&] { wheel_seen = Ms.wheel; };
  frame();
  EXPECT_FLOAT_EQ(wheel_seen, 1);
  EXPECT_FALSE(Ms.b(0));
  Ms.clip(nullptr, 0);
}


// Frozen on a real server: the pointer moved by xdotool (the server's test device, as a user
// moving the mouse) comes back to where it was frozen, the position never leaves it, and the
// move counts as relative motion while the warp back does not.
TEST_F(MouseX11, FreezeWarpsTheCursorBack) {
  start();
  if (IsSkipped()) return;
  Ms.setPos({0, 0});
  settle(10);
  const Vec2 held = Ms.pos;
  Vec2 raw{0, 0}, farthest{0, 0};
  Seen = [&] {
    raw += Ms.deltaRaw;
    if (std::abs(Ms.pos.x - held.x) > std::abs(farthest.x)) farthest = Ms.pos - held;
    Ms.freeze();
  };
  settle(2);
  const VecI2 at = Ms.pixel;
  if (std::system("xdotool mousemove_relative 40 0") != 0) GTEST_SKIP() << "no xdotool";
  settle(30);
  Seen = nullptr;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, at.x);
  EXPECT_EQ(y, at.y);
  EXPECT_EQ(farthest, Vec2(0, 0)) << "the position never left";
  EXPECT_GT(raw.x, 0) << "the move counted";
  EXPECT_NEAR(raw.x, 40 * Ms.speedFactor, 1e-4f) << "the warp back did not";
}
