#pragma once
// The pixels of an X11 window as the server holds them (XGetImage of the whole window), kept
// apart from the engine's headers because Xlib's macros (Bool, Status, None) clash with them.
#include <cstdint>
#include <string>
#include <vector>

struct X11Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row after row from the top, 4 bytes a pixel, alpha 255
};

// The window's pixels from the display of $DISPLAY into pixels; false with the reason in error
// when the display, the window or its image cannot be had.
bool CaptureX11Window(unsigned long window, X11Pixels &pixels, std::string &error);
