#include "application/WindowCapture.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "application/MainWindow.h"
#include "engine/image/MemoryDeviceScope.h"
#include "support/AppWindow.h"

using namespace XN;

namespace {
class WindowCaptureTest : public XNTest::AppWindow {};

class WindowCaptureX11 : public XNTest::AppWindowX11 {};

// The B, G, R, A bytes of the pixel.
std::string Pixel(const Image &image, Int x, Int y) {
  const Byte *p = image.data() + Long(y) * image.pitch() + x * 4;
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}
}  // namespace

// The own window's last frame comes from the display's back buffer, top-down in B8G8R8A8 with
// packed rows, whatever its format; the read-back surface is kept while the size stays.
TEST_F(WindowCaptureTest, OwnWindowThroughTheBackBuffer) {
  XNTest::MemoryDeviceScope scope;
  create();
  WindowCapture capture;
  Image shot;
  for (IMAGE_TYPE type : {IMAGE_B8G8R8A8, IMAGE_R8G8B8A8}) {
    scope.device.setBackBuffer(40, 30, type);
    {
      Image back;
      ASSERT_TRUE(back.createFromBackBuffer());
      ASSERT_TRUE(scope.device.colorFill(*back.hw(), Color(200, 100, 50, 255)));
    }
    ASSERT_TRUE(capture.capture(shot, OwnWindow())) << type;
    EXPECT_EQ(shot.type(), IMAGE_B8G8R8A8);
    EXPECT_EQ(shot.mode(), IMAGE_MODE_MEMORY);
    EXPECT_EQ(shot.size().x, 40);
    EXPECT_EQ(shot.size().y, 30);
    EXPECT_EQ(shot.pitch(), 160u);
    EXPECT_EQ(Pixel(shot, 0, 0), "50,100,200,255");
    EXPECT_EQ(Pixel(shot, 39, 29), "50,100,200,255");
    Int objects = scope.device.objects();
    ASSERT_TRUE(capture.capture(shot, OwnWindow()));
    EXPECT_EQ(scope.device.objects(), objects);  // nothing new on the device
  }
  scope.device.setBackBuffer(20, 10, IMAGE_B8G8R8A8);
  ASSERT_TRUE(capture.capture(shot, OwnWindow()));
  EXPECT_EQ(shot.size().x, 20);
  capture.del();
  scope.device.setBackBuffer(0, 0, IMAGE_NONE);
  EXPECT_FALSE(capture.capture(shot, OwnWindow()));
  EXPECT_FALSE(capture.capture(shot, SysWindow{nullptr, 12345}));  // another instance's window
  EXPECT_EQ(shot.size().x, 20);  // unchanged
  capture.del();
  shot.del();
}

// The screen of an X server holds what the window shows (read again until it does, or two
// seconds have passed: the server draws in its own time).
TEST_F(WindowCaptureX11, ScreenHoldsTheWindowsPixels) {
  create();
  SDL_Surface *surface = SDL_GetWindowSurface(App.window);
  ASSERT_TRUE(surface);
  WindowCapture capture;
  Image shot;
  Bool shown = false;
  for (int i = 0; i < 200 && !shown; i++) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 30, 160, 90));
    SDL_UpdateWindowSurface(App.window);
    PumpMessages();
    ASSERT_TRUE(capture.capture(shot, SysWindow{}));
    RectI client = WindowRect(true, OwnWindow());
    Int x = (client.min.x + client.max.x) / 2, y = (client.min.y + client.max.y) / 2;
    shown = x >= 0 && y >= 0 && x < shot.size().x && y < shot.size().y && Pixel(shot, x, y) == "90,160,30,255";
    if (!shown) SDL_Delay(10);
  }
  EXPECT_TRUE(shown);
  SDL_Rect bounds;
  SDL_GetDisplayBounds(0, &bounds);
  EXPECT_EQ(shot.size().x, bounds.w);
  EXPECT_EQ(shot.size().y, bounds.h);
  EXPECT_EQ(shot.pitch(), UInt(bounds.w) * 4);
}
