#pragma once
// WindowCapture copies a window's pixels into an Image: the own main window's last frame, read
// back through the display's image device (its back buffer), or, for a null window, the whole
// screen of an X server (ScreenGrab.h). Other instances' windows cannot be read.
//
// The capture keeps its read-back surface between captures, so a capture of an unchanged size
// reuses it; del releases it. Main thread only (the own window's read-back holds the display
// lock). Failure: false, with the image unchanged when nothing could be read.
#include "application/SysWindow.h"
#include "image/Image.h"
#include "memory/Memc.h"

namespace XN {
class WindowCapture {
 public:
  // Makes image a software B8G8R8A8 image (one level, packed rows) of the window's client size
  // (the screen's for a null window), unless it is one already, and fills it with the pixels,
  // rows from the top. False without a device back buffer, for another instance's window, off
  // X11 for the screen, or when the read fails.
  Bool capture(Image &image, SysWindow window);
  // Releases the kept surface.
  void del();

 private:
  Image frame_;         // the read-back surface of the own window
  Memc<Byte> screen_;   // the screen's pixels
};
}  // namespace XN
