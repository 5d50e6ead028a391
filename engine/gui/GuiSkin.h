#pragma once
// GuiSkin, so far its first fields: the four global colours of the GUI, the fallback font of
// text styles that have none, and the default text style of text drawn without a style. The
// sub-skins of the widgets come with the widgets. A skin owns one counted reference per
// non-empty pointer. Skins are shared through the "Gui Skin" cache (gui/GuiSkinPtr.h).
//
// Files "GSKN" (GuiSkinFile.cpp), little-endian: "GSKN" (the u32 0x4E4B5347), the version
// (variable-length unsigned, 0 the only one), the four colours (r, g, b, a each), then the font
// and the text style as File::putNameOrID references named relative to the skin file's folder.
// A refused file (another magic or version, cut short) resets the skin to its defaults and
// answers false; a named font or style that cannot be loaded stops the program through its
// cache ("Can't load Font ...", "Can't load Text Style ..."). save by name writes a sibling
// "name@new" and renames it over the target only when all of it was written.
//
// Main thread only.
#include "gui/FontPtr.h"
#include "gui/TextStylePtr.h"
#include "math/Color.h"

namespace XN {
class File;
class Str;

struct GuiSkin {
  Color background_color{128, 128, 128, 255};
  Color border_color{0, 0, 0, 112};
  Color mouse_highlight_color{20, 20, 20, 0};
  Color keyboard_highlight_color{86, 157, 229, 255};
  FontPtr font;            // fallback font of every text style without one
  TextStylePtr text_style; // default style of text drawn without one (DrawText)

  // Every field to its default, the references released.
  void reset();
  // path: the folder the references are named relative to.
  Bool load(File &f, const Str &path);
  Bool load(const Str &name);
  Bool save(File &f, const Str &path) const;
  Bool save(const Str &name) const;
};
}  // namespace XN
