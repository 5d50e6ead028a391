#pragma once
// A test fixture for the input devices: the main window (offscreen) with the null display, the
// input devices created, the application clock on a hand-moved clock without smoothing, and a
// state whose update hands the frame to the test. Input reaches the devices only as events
// pushed onto SDL's queue; frame() runs one pass of the main loop's own pump, update and clear.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>

#include "application/Application.h"
#include "application/MainWindow.h"
#include "application/State.h"
#include "services/Time.h"
#include "input/InputDevices.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "support/AppWindow.h"

namespace XNTest {
class InputFrames : public AppWindow {
 public:
  static constexpr XN::Dbl Step = 1.0 / 60;  // seconds per frame

  // What the test looks at during the frame (between the devices' update and clear).
  static inline std::function<void()> Seen;

  static void key(SDL_Scancode scancode, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(XN::App.window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // A key pressed and let go.
  static void tap(SDL_Scancode scancode) {
    key(scancode, true);
    key(scancode, false);
  }
  static void text(const char *utf8) {
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(XN::App.window);
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
  }
  // ASCII typed as a person types it: for each character its key down, its text, its key up
  // (the key found from the character on the default layout).
  static void typeText(const char *ascii) {
    for (const char *c = ascii; *c; c++) {
      const SDL_Scancode scancode = SDL_GetScancodeFromKey(SDL_Keycode(*c));
      const char chars[2] = {*c, 0};
      key(scancode, true);
      text(chars);
      key(scancode, false);
    }
  }
  static void button(Uint8 sdl_button, bool down, int x = 10, int y = 10, Uint32 which = 0) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(XN::App.window);
    e.button.which = which;
    e.button.button = sdl_button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void click(int x = 10, int y = 10) {
    button(SDL_BUTTON_LEFT, true, x, y);
    button(SDL_BUTTON_LEFT, false, x, y);
  }
  static void motion(int x, int y, int xrel, int yrel) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(XN::App.window);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    SDL_PushEvent(&e);
  }
  static void wheel(float y, float x = 0, bool flipped = false) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(XN::App.window);
    e.wheel.preciseY = y;
    e.wheel.preciseX = x;
    e.wheel.y = int(y);
    e.wheel.x = int(x);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
  }

 protected:
  void SetUp() override {
    AppWindow::SetUp();
    saved_clock_ = XN::TimeClass::SetClock(Clock);
    Now = 0;
    XN::Time.create();
    saved_smooth_ = XN::Time.smooth(0);
    XN::Time.frameTime = 0;
    XN::Time.current = 0;
    XN::Time.delta = Step;
    for (XN::Dbl &raw : XN::Time.rawDelta) raw = Step;
    XN::Time.skip = 0;
    Seen = nullptr;
    ResetDevices();
  }
  void TearDown() override {
    XN::InputDevices.del();
    ResetDevices();
    Seen = nullptr;
    XN::StateActive = XN::StateNext = nullptr;
    XN::Time.smooth(saved_smooth_);
    XN::TimeClass::SetClock(saved_clock_);
    AppWindow::TearDown();
  }
  // The window with the flags, the display and the input devices.
  void start(XN::UInt flags = 0) {
    create(flags);
    ASSERT_TRUE(XN::D.create());
    ASSERT_TRUE(XN::InputDevices.create());
    XN::StateActive = XN::StateNext = &Watching;
  }
  // One pass of the main loop, Step seconds after the last.
  static void frame() {
    Now += XN::ULong(Step * 1e9 + 0.5);
    XN::PumpMessages();
    XN::App.update();
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) frame();
  }

 private:
  static XN::ULong Clock() { return Now; }
  static XN::Bool WatchUpdate() {
    if (Seen) Seen();
    return true;
  }
  static void WatchDraw() {}
  // The devices' per-run state back to start.
  static void ResetDevices() {
    XN::KeyboardClass &kb = XN::Keyboard;
    for (XN::Byte &s : kb.keyState) s = 0;
    kb.charQueueCount = kb.vkQueueCount = 0;
    kb.curChar = 0;
    kb.curVK = 0;
    kb.lastPushed = kb.doubleKey = -1;
    kb.ctrl = kb.shift = kb.shiftSelect = kb.alt = kb.win = false;
    kb.forcedKeys.del();
    kb.exclusive = false;
    XN::MouseClass &ms = XN::Mouse;
    for (XN::Byte &s : ms.buttonState) s = 0;
    ms.lastButton = -1;
    ms.selecting = ms.dragging = ms.doubleArmed = false;
    ms.clipFrame = ms.clipRectSet = ms.clipWindow = ms.clipRequested = false;
    ms.exclusiveOn = true;
    ms.pos = ms.exclusivePos = ms.windowPos = ms.pushPos = {0, 0};
    ms.wheel = ms.wheelH = 0;
    ms.speed(1);
    XN::InputDevices.combo.reset();
    XN::App.language = 9;
  }

  static inline XN::ULong Now = 0;
  static inline XN::State Watching{WatchDraw, WatchUpdate, nullptr, nullptr};
  XN::TimeClass::Clock saved_clock_ = nullptr;
  XN::Int saved_smooth_ = 5;
};
}  // namespace XNTest
