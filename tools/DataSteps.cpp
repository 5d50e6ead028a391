#include "DataSteps.h"

#include <cstdio>

#include "file/FileChange.h"
#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "gui/TextStylePtr.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/ColorHSB.h"
#include "AntiAliasImages.h"
#include "EngineSkin.h"
#include "FurImages.h"
#include "GuiDemoLayout.h"
#include "GuiPictures.h"
#include "PanelImages.h"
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

// The engine font and its text style.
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
  }
  TextStyles.del();
  Fonts.del();
  return saved;
}
}  // namespace

Bool DataStepsWrite(const Str &data) {
  const struct {
    Bool (*step)(const Str &data);
    CChar8 *what;
  } steps[] = {
      {PaletteStep, "the colour palette"},
      {EngineFontStep, "the engine font or its text style"},
      {TestModulesStep, "the tutorial's module file"},
      {TerrainTexturesStep, "the terrain textures"},
      {FurImagesStep, "the fur layer images"},
      {AntiAliasImagesStep, "the anti-aliasing lookup images"},
      {PanelImagesStep, "the GUI's panel images"},
      {GuiPicturesStep, "the GUI's pictures"},
      {EngineSkinStep, "the GUI skin or its panels"},
      {GuiDemoLayoutStep, "the GUI demo's layout"},
  };
  Bool ok = true;
  for (const auto &s : steps)
    if (!s.step(data)) {
      std::fprintf(stderr, "xn_data_tool: %s was not written\n", s.what);
      ok = false;
    }
  return ok;
}
