/*
 * Copies a window's image over a display connection of its own and turns each pixel into RGBA
 * bytes, using the channel masks the image carries.
 */
#include "X11Pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
// The 8-bit value of the channel that mask selects in pixel.
std::uint8_t X11Channel(unsigned long pixel, unsigned long mask) {
  // Without a mask bit the loop below would find no end and max would be 0, a division by zero.
  if (!mask) return 0;
  int shift = 0;
  while (!(mask >> shift & 1)) shift++;
  const unsigned long max = mask >> shift;
  // With mask 0xF800 max is 31, so a channel value of 31 gives 255 and 16 gives 131, rounded down.
  return std::uint8_t(((pixel & mask) >> shift) * 255 / max);
}

// Requests on a window that is gone fail through their results, not through Xlib's default
// handler (which ends the process).
int X11IgnoreError(::Display *, XErrorEvent *) { return 0; }
}  // namespace

bool CaptureX11Window(unsigned long window, X11Pixels &pixels, std::string &error) {
  ::Display *display = XOpenDisplay(nullptr);
  if (!display) {
    error = "cannot open the X display";
    return false;
  }
  XSetErrorHandler(X11IgnoreError);
  XWindowAttributes attributes;
  XImage *image = nullptr;
  bool read = false;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    error = "no such window";
  } else if (!(image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap))) {
    // An existing window can still fail here, for instance while it is unmapped.
    error = "the window's image cannot be read";
  } else {
    pixels.width = image->width, pixels.height = image->height;
    pixels.rgba.resize(std::size_t(pixels.width) * std::size_t(pixels.height) * 4);
    std::uint8_t *out = pixels.rgba.data();
    for (int y = 0; y < pixels.height; y++)
      for (int x = 0; x < pixels.width; x++, out += 4) {
        const unsigned long pixel = XGetPixel(image, x, y);
        out[0] = X11Channel(pixel, image->red_mask);
        out[1] = X11Channel(pixel, image->green_mask);
        out[2] = X11Channel(pixel, image->blue_mask);
        out[3] = 255;
      }
    XDestroyImage(image);
    read = true;
  }
  // Both failures above also come through here, so an opened display is closed on every path.
  XCloseDisplay(display);
  return read;
}
