#pragma once
// A test fixture with SDL started and the application's main window created (offscreen without
// a window system), the application's flags and callbacks cleared before and after.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "application/Application.h"
#include "application/Monitors.h"
#include "application/SdlStart.h"
#include "graphics/Display.h"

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
    // The desktop as the application's start-up reads it.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) XN::App.desktop_size = {bounds.w, bounds.h};
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0)
      XN::App.work_area = XN::RectFromSdl(bounds.x, bounds.y, bounds.w, bounds.h);
  }
  void TearDown() override {
    XN::D.del();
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
    XN::App.x = XN::App.y = 0;
    XN::App.drop = nullptr;
    XN::App.receive_data = nullptr;
    XN::App.window_minimized = XN::App.window_maximized = false;
    XN::App.pending_resize = {0, 0};
    XN::App.windowed_frame = XN::App.maximized_frame = {};
    XN::D.resW = XN::D.resH = 0;
    XN::D.fullScreen = false;
  }
};

// AppWindow on a real X server (under Xvfb); the test skips itself on every other video driver.
class AppWindowX11 : public AppWindow {
 protected:
  void SetUp() override {
    AppWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "runs under an X server (Xvfb)";
  }
};
}  // namespace XNTest
