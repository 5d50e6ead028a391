// The window capture tool: saves an X11 window's pixels as a PNG file through the engine's PNG
// writer. Used by the tutorial run under Xvfb (scripts/tutorial-run.sh).
//
//   xn_window_capture WINDOW_ID OUT.png
//
// WINDOW_ID is the window's number (decimal, or hexadecimal after 0x), as xdotool prints it.
// Exit status 0 when the file was written; 1 with the reason on stderr.
#include <cstdio>
#include <cstdlib>

#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "string/Utf8.h"
#include "X11Pixels.h"

using namespace XN;

int main(int argc, char **argv) {
  char *end = nullptr;
  const unsigned long window = argc == 3 ? std::strtoul(argv[1], &end, 0) : 0;
  if (argc != 3 || !window || *end) {
    std::fprintf(stderr, "usage: xn_window_capture WINDOW_ID OUT.png\n");
    return 2;
  }
  X11Pixels pixels;
  std::string error;
  if (!CaptureX11Window(window, pixels, error)) {
    std::fprintf(stderr, "xn_window_capture: %s\n", error.c_str());
    return 1;
  }
  Image picture;
  if (!picture.createTry(pixels.width, pixels.height, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) {
    std::fprintf(stderr, "xn_window_capture: no picture of %d x %d pixels\n", pixels.width, pixels.height);
    return 1;
  }
  const std::uint8_t *p = pixels.rgba.data();
  for (Int y = 0; y < pixels.height; y++)
    for (Int x = 0; x < pixels.width; x++, p += 4) picture.setColor(x, y, Color(p[0], p[1], p[2], p[3]));
  if (!picture.ExportPNG(FromUTF8(argv[2]))) {
    std::fprintf(stderr, "xn_window_capture: \"%s\" was not written\n", argv[2]);
    return 1;
  }
  return 0;
}
