// The data tool, run by the build: writes the programs' data that the engine makes itself into
// the build's data folder, and packs the engine's part of it into the programs' archive.
//
//   xn_data_tool DATA_FOLDER          writes the data
//   xn_data_tool DATA_FOLDER PAK      packs the data folder's engine files into PAK (EnginePak.h)
//
// The data steps: the display's default colour palette ("Gfx/Fx/color palette.gfx", 64 x 64
// R8G8B8A8, opaque: the hue runs along x around the colour wheel, red at x 0; down y the colours
// go from pale, saturation 0.25, to full saturation over the top quarter, then from full
// brightness to black), the engine font ("Gui/Font.font", rendered from an installed face over
// FreeType on the memory image device), the text style naming it ("Gui/Text.txds"), the GUI's
// default skin naming both (DefaultSkin.h), the tutorial's module file ("Modules/Test.modules",
// TestModules.h) and its terrain textures (TerrainTextures.h). Running it again writes the same
// bytes. Exit status 0 on success; 1 with the failed steps on stderr.
#include <cstdio>

#include "file/DataPath.h"
#include "file/FileChange.h"
#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/GuiSkin.h"
#include "gui/TextStyle.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "image/MemoryImageDevice.h"
#include "math/ColorHSB.h"
#include "string/Utf8.h"
#include "DefaultSkin.h"
#include "EnginePak.h"
#include "TerrainTextures.h"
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

// The engine font, its text style and the default skin naming both.
Bool EngineFontStep(const Str &data) {
  Font font;
  if (!font.create(EngineFontParams())) return false;
  CreateFolders(data + u"Gui");  // false when it is there already: the save tells
  if (!font.save(data + u"Gui/Font.font")) return false;
  Bool saved;
  {
    TextStyle style;
    style.font = data + u"Gui/Font.font";  // through the caches, so the style and skin name them
    saved = style.save(data + u"Gui/Text.txds");
    GuiSkin skin;
    skin.font = style.font;
    skin.text_style = data + u"Gui/Text.txds";
    saved &= skin.save(data + DefaultSkinName);
  }
  TextStyles.del();
  Fonts.del();
  return saved;
}
}  // namespace

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: xn_data_tool DATA_FOLDER [PAK]\n");
    return 2;
  }
  Str data = FromUTF8(argv[1]);
  data.tailSlash(true);
  if (argc == 3) return EnginePakStep(data, FromUTF8(argv[2])) ? 0 : 1;
  MemoryImageDevice images;
  ImageDeviceUse(&images);
  Int status = 0;
  const struct {
    Bool (*step)(const Str &data);
    CChar8 *what;
  } steps[] = {
      {PaletteStep, "the colour palette"},
      {EngineFontStep, "the engine font, its text style or the GUI skin"},
      {TestModulesStep, "the tutorial's module file"},
      {TerrainTexturesStep, "the terrain textures"},
  };
  for (const auto &s : steps)
    if (!s.step(data)) {
      std::fprintf(stderr, "xn_data_tool: %s was not written\n", s.what);
      status = 1;
    }
  ImageDeviceUse(nullptr);
  return status;
}
