/*
 * Fills an image with pixels from one of two sources: the back buffer, read back through frame_,
 * or the whole screen, grabbed into screen_. Either way the target is first brought to the right
 * size and format, then filled row by row.
 */
#include "application/WindowCapture.h"

#include <cstring>

#include "platform/ScreenGrab.h"

namespace XN {
namespace {
// Makes image a software B8G8R8A8 image of w x h unless it already is one.
Bool CaptureTarget(Image &image, Int w, Int h) {
  if (image.mode() == IMAGE_MODE_MEMORY && image.type() == IMAGE_B8G8R8A8 && image.size().x == w && image.size().y == h &&
      image.size().z == 1)
    return true;
  return image.createTry(w, h, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1, false);
}
}  // namespace

Bool WindowCapture::capture(Image &image, SysWindow window) {
  if (window.sdl) {
    Image back;
    if (!back.createFromBackBuffer() || !frame_.capture(back)) return false;
    if (frame_.hwType() == IMAGE_B8G8R8A8) {
      // The target is prepared before the lock, so a failed creation leaves nothing locked.
      if (!CaptureTarget(image, frame_.size().x, frame_.size().y) || !frame_.lockRead()) return false;
      for (Int y = 0; y < frame_.size().y; y++)
        std::memcpy(image.data() + Long(y) * image.pitch(), frame_.data() + Long(y) * frame_.pitch(), size_t(image.size().x) * 4);
      frame_.unlockRead();
      return true;
    }
    // Any other pixel format cannot be copied as bytes and goes through the converting copy.
    return frame_.copyTry(image, -1, -1, -1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1);
  }
  if (window.process) return false;
  VecI2 size;
  if (!ScreenGrab(screen_, size) || !CaptureTarget(image, size.x, size.y)) return false;
  // Grabbed rows are packed, size.x * 4 bytes each; Long keeps the offsets from overflowing Int.
  for (Int y = 0; y < size.y; y++)
    std::memcpy(image.data() + Long(y) * image.pitch(), screen_.data() + Long(y) * size.x * 4, size_t(size.x) * 4);
  return true;
}

void WindowCapture::del() {
  frame_.del();
  screen_.del();
}
}  // namespace XN
