// The colour palette tool, run by the build: writes the display's default colour palette, the
// engine image file "Gfx/Fx/color palette.gfx" of the data folder, that the renderer's palette
// stage colours its palette objects from.
//
//   xn_color_palette OUTPUT_FILE
//
// The palette is 64 x 64 R8G8B8A8 pixels, opaque: the hue runs along x around the colour
// wheel (red at x 0); down y the colours go from pale (saturation 0.25) to full saturation over
// the top quarter, then from full brightness to black. The output's folder must exist. Exit
// status 0 on success; 1 with a message on stderr when the file cannot be written.
#include <cstdio>

#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/ColorHSB.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
constexpr Int PaletteSide = 64;

// Row y: saturation rises from 0.25 to 1 over the top quarter, then brightness falls from 1 to 0.
Color PaletteColor(Int x, Int y) {
  Flt hue = Flt(x) / PaletteSide, v = Flt(y) / (PaletteSide - 1);
  Flt saturation = v < 0.25f ? 0.25f + 3 * v : 1, brightness = v < 0.25f ? 1 : 1 - (v - 0.25f) / 0.75f;
  return ColorHSB(hue, saturation, brightness);
}
}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xn_color_palette OUTPUT_FILE\n");
    return 2;
  }
  Image palette;
  if (!palette.createTry(PaletteSide, PaletteSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) {
    std::fprintf(stderr, "xn_color_palette: cannot make the palette image\n");
    return 1;
  }
  for (Int y = 0; y < PaletteSide; y++)
    for (Int x = 0; x < PaletteSide; x++) palette.setColor(x, y, PaletteColor(x, y));
  if (!palette.save(FromUTF8(argv[1]))) {
    std::fprintf(stderr, "xn_color_palette: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
