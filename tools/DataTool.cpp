// The data tool, run by the build: writes the programs' data that the engine makes itself into
// the build's data folder.
//
//   xn_data_tool DATA_FOLDER
//
// Steps: the display's default colour palette ("Gfx/Fx/color palette.gfx", 64 x 64 R8G8B8A8,
// opaque: the hue runs along x around the colour wheel, red at x 0; down y the colours go from
// pale, saturation 0.25, to full saturation over the top quarter, then from full brightness to
// black), the engine font ("Gui/Font.font", rendered from an installed face over FreeType on the
// memory image device), the text style naming it ("Gui/Text.txds") and the tutorial's module
// file ("Modules/Test.modules", TestModules.h). Running it again writes
// the same bytes. Exit status 0 on success; 1 with the failed steps on stderr.
#include <cstdio>

#include "file/DataPath.h"
#include "file/FileChange.h"
#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "image/MemoryImageDevice.h"
#include "math/ColorHSB.h"
#include "string/Utf8.h"
#include "TestModules.h"

using namespace XN;

namespace {
constexpr Int PaletteSide = 64;

// Row y: saturation rises from 0.25 to 1 over the top quarter, then brightness falls from 1 to 0.
Color PaletteColor(Int x, Int y) {
  Flt hue = Flt(x) / PaletteSide, v = Flt(y) / (PaletteSide - 1);
  Flt saturation = v < 0.25f ? 0.25f + 3 * v : 1, brightness = v < 0.25f ? 1 : 1 - (v - 0.25f) / 0.75f;
  return ColorHSB(hue, saturation, brightness);
}

Bool PaletteStep(const Str &data) {
  Image palette;
  if (!palette.createTry(PaletteSide, PaletteSide, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
  for (Int y = 0; y < PaletteSide; y++)
    for (Int x = 0; x < PaletteSide; x++) palette.setColor(x, y, PaletteColor(x, y));
  CreateFolders(data + u"Gfx/Fx");  // false when it is there already: the save tells
  return palette.save(data + u"Gfx/Fx/color palette.gfx");
}

Bool EngineFontStep(const Str &data) {
  Font font;
  if (!font.create(EngineFontParams())) return false;
  CreateFolders(data + u"Gui");  // false when it is there already: the save tells
  if (!font.save(data + u"Gui/Font.font")) return false;
  TextStyle style;
  style.font = data + u"Gui/Font.font";  // through the font cache, so the style names it
  Bool saved = style.save(data + u"Gui/Text.txds");
  style.font = nullptr;
  Fonts.del();
  return saved;
}
}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xn_data_tool DATA_FOLDER\n");
    return 2;
  }
  Str data = FromUTF8(argv[1]);
  data.tailSlash(true);
  MemoryImageDevice images;
  ImageDeviceUse(&images);
  Int status = 0;
  if (!PaletteStep(data)) {
    std::fprintf(stderr, "xn_data_tool: the colour palette was not written\n");
    status = 1;
  }
  if (!EngineFontStep(data)) {
    std::fprintf(stderr, "xn_data_tool: the engine font was not written\n");
    status = 1;
  }
  if (!TestModulesStep(data)) {
    std::fprintf(stderr, "xn_data_tool: the tutorial's module file was not written\n");
    status = 1;
  }
  ImageDeviceUse(nullptr);
  return status;
}
