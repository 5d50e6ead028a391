#pragma once
// A test fixture with SDL started and the application's main window created (offscreen without
// a window system), the application's flags and callbacks cleared before and after.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "application/Application.h"
#include "application/SdlStart.h"

namespace XNTest {
class AppWindow : public ::testing::Test {
 public:
  // Queues a window event of the main window.
  static void push(SDL_WindowEventID id) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = Uint8(id);
    event.window.windowID = SDL_GetWindowID(XN::App.window);
    SDL_PushEvent(&event);
  }

 protected:
  void SetUp() override {
    Clear();
    ASSERT_TRUE(XN::SdlStart()) << SDL_GetError();
  }
  void TearDown() override {
    XN::App.windowDel();
    XN::SdlStop();
    Clear();
  }
  // Creates the window with the flags.
  void create(XN::UInt flags = 0) {
    XN::App.flag = flags;
    XN::App.title = u"Kelvor test";
    XN::App.windowCreate();
  }
 private:
  static void Clear() {
    XN::App.flag = 0;
    XN::App.active = XN::App.activation_armed = XN::App.exit = false;
    XN::App.activate = XN::App.deactivate = XN::App.quit = nullptr;
    XN::App.modal = 0;
    XN::App.wanted_activation = -1;
    XN::App.stay_awake = 0;
  }
};
}  // namespace XNTest
