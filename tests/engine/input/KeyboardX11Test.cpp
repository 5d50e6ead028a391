// The system keys on a real X server (run under Xvfb with openbox, which binds Super+D to
// showing the desktop; the tests skip themselves on other video drivers or without xdotool):
// keys typed through the server with xdotool reach the program while the exclusive keyboard
// grabs them, and the window manager takes its shortcut once the grab is let go.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "application/Application.h"
#include "input/Keyboard.h"
#include "support/InputFrames.h"

using namespace XN;

namespace {
constexpr Byte KeyLeftWin = 219, KeyD = 32;

class KeyboardX11 : public XNTest::InputFrames {
 protected:
  void start(UInt flags) {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "runs under an X server (Xvfb)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    InputFrames::start(flags);
    SDL_RaiseWindow(App.window);
    ASSERT_TRUE(framesUntil([] { return (SDL_GetWindowFlags(App.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }))
        << "the window never got the focus";
  }
  // Frames with real time between them, so the server's events arrive.
  template <typename Done> static bool framesUntil(Done done) {
    for (int i = 0; i < 300; i++) {
      SDL_Delay(10);
      frame();
      if (done()) return true;
    }
    return false;
  }
  static void type(const char *keys) {
    std::string command = std::string("xdotool key ") + keys;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};
}  // namespace

TEST_F(KeyboardX11, ExclusiveKeepsTheSuperKey) {
  start(APP_KEYBOARD_FOREGROUND);
  if (IsSkipped() || HasFatalFailure()) return;
  bool win_pushed = false, d_pushed = false;
  Seen = [&] {
    win_pushed |= Kb.bp(KeyLeftWin);
    d_pushed |= Kb.bp(KeyD);
  };
  type("super+d");
  EXPECT_TRUE(framesUntil([&] { return win_pushed && d_pushed; })) << "Super " << win_pushed << ", D " << d_pushed;
  EXPECT_TRUE(App.active);

  // Let go: the window manager's passive grab takes Super+D and shows the desktop, so the
  // window loses the focus and D never arrives.
  Kb.setExclusive(false);
  EXPECT_FALSE(SDL_GetWindowFlags(App.window) & SDL_WINDOW_KEYBOARD_GRABBED);
  d_pushed = false;
  type("super+d");
  EXPECT_TRUE(framesUntil([] { return !App.active; })) << "the window manager did not take Super+D";
  EXPECT_FALSE(d_pushed);
  type("super+d");  // the desktop shown again for the tests that follow
  Seen = nullptr;
}
