// The window capture tool's reading of an X11 window: a mapped window filled with one colour
// gives that colour in every pixel, at the window's size; a window id that names no window is
// refused with its reason. Needs an X server (the tests_x11 run under Xvfb); skipped elsewhere.
// Xlib's macros clash with the engine's names, so this file includes no engine header.
#include "X11Pixels.h"

#include <gtest/gtest.h>  // before Xlib, whose macros (None, Bool) break it

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

TEST(X11PixelsX11, MappedWindowGivesItsColourAtItsSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ::Display *display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  XVisualInfo visual;
  ASSERT_TRUE(XMatchVisualInfo(display, screen, 24, TrueColor, &visual));
  XSetWindowAttributes attributes = {};
  attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual.visual, AllocNone);
  attributes.border_pixel = 0;
  // Red 0x33, green 0x66, blue 0x99 through the visual's masks.
  auto channel = [](unsigned long value, unsigned long mask) {
    int shift = 0;
    while (!(mask >> shift & 1)) shift++;
    return value * (mask >> shift) / 255 << shift;
  };
  attributes.background_pixel = channel(0x33, visual.red_mask) | channel(0x66, visual.green_mask) | channel(0x99, visual.blue_mask);
  attributes.override_redirect = True;  // placed and sized as asked, whatever the window manager
  const Window window = XCreateWindow(display, RootWindow(display, screen), 10, 10, 37, 23, 0, visual.depth, InputOutput, visual.visual,
                                      CWColormap | CWBorderPixel | CWBackPixel | CWOverrideRedirect, &attributes);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != Expose);
  XClearWindow(display, window);
  XSync(display, False);

  X11Pixels pixels;
  std::string error;
  ASSERT_TRUE(CaptureX11Window(window, pixels, error)) << error;
  EXPECT_EQ(pixels.width, 37);
  EXPECT_EQ(pixels.height, 23);
  ASSERT_EQ(pixels.rgba.size(), 37u * 23u * 4u);
  for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
    ASSERT_EQ(pixels.rgba[i], 0x33) << i / 4;
    ASSERT_EQ(pixels.rgba[i + 1], 0x66) << i / 4;
    ASSERT_EQ(pixels.rgba[i + 2], 0x99) << i / 4;
    ASSERT_EQ(pixels.rgba[i + 3], 255) << i / 4;
  }
  XDestroyWindow(display, window);
  XFreeColormap(display, attributes.colormap);
  XSync(display, False);

  X11Pixels none;
  EXPECT_FALSE(CaptureX11Window(window, none, error));  // destroyed
  EXPECT_EQ(error, "no such window");
  EXPECT_EQ(none.width, 0);
  XCloseDisplay(display);
}
