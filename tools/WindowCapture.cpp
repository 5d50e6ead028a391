// The window capture tool: saves an X11 window's pixels as a PNG file through the engine's PNG
// writer. Used by the scripted runs under Xvfb (scripts/tutorial-run.sh, scripts/gui-run.sh).
//
//   xn_window_capture WINDOW_ID OUT.png [X,Y ...]
//
// WINDOW_ID is the window's number (decimal, or hexadecimal after 0x), as xdotool prints it.
// Each X,Y after the file names a window pixel whose colour is printed on standard output as
// "X,Y RRGGBB" (hexadecimal), so that a script can check what the picture shows.
// Exit status 0 when the file was written; 1 with the reason on stderr; 2 for a bad argument.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "string/Utf8.h"
#include "X11Pixels.h"

using namespace XN;

namespace {
struct Probe {
  int x, y;
};

// "X,Y" into probe; false when it is not two numbers.
bool ParseProbe(const char *text, Probe &probe) {
  char *end = nullptr;
  probe.x = int(std::strtol(text, &end, 10));
  if (end == text || *end != ',') return false;
  const char *y = end + 1;
  probe.y = int(std::strtol(y, &end, 10));
  return end != y && !*end;
}
}  // namespace

int main(int argc, char **argv) {
  char *end = nullptr;
  const unsigned long window = argc >= 3 ? std::strtoul(argv[1], &end, 0) : 0;
  std::vector<Probe> probes(size_t(argc > 3 ? argc - 3 : 0));
  bool good = argc >= 3 && window && !*end;
  for (size_t i = 0; good && i < probes.size(); i++) good = ParseProbe(argv[3 + i], probes[i]);
  if (!good) {
    std::fprintf(stderr, "usage: xn_window_capture WINDOW_ID OUT.png [X,Y ...]\n");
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
  for (const Probe &probe : probes) {
    if (probe.x < 0 || probe.y < 0 || probe.x >= pixels.width || probe.y >= pixels.height) {
      std::fprintf(stderr, "xn_window_capture: %d,%d lies outside the %d x %d window\n", probe.x, probe.y, pixels.width,
                   pixels.height);
      return 1;
    }
    const std::uint8_t *c = &pixels.rgba[(size_t(probe.y) * size_t(pixels.width) + size_t(probe.x)) * 4];
    std::printf("%d,%d %02X%02X%02X\n", probe.x, probe.y, c[0], c[1], c[2]);
  }
  return 0;
}
