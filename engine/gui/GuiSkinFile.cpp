// The "GSKN" file up to the default text style; see GuiSkin.h.
#include "file/File.h"
#include "file/FileCopy.h"
#include "gui/Font.h"
#include "gui/GuiSkin.h"
#include "gui/TextStyle.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr UInt GuiSkinMagic = 0x4E4B5347;  // "GSKN"
constexpr UInt GuiSkinVersion = 0;
}  // namespace

void GuiSkin::reset() { *this = GuiSkin(); }

Bool GuiSkin::load(File &f, const Str &path) {
  GuiSkin read;
  Str font_name, style_name;
  Bool known = f.getUInt() == GuiSkinMagic && f.ok() && f.getVarUInt() == GuiSkinVersion;
  if (known) {
    f.get(read.background_color), f.get(read.border_color), f.get(read.mouse_highlight_color), f.get(read.keyboard_highlight_color);
    f.getNameOrID(font_name).getNameOrID(style_name);
  }
  if (!known || !f.ok()) {
    reset();
    return false;
  }
  if (font_name.length()) read.font.require(font_name, path);
  if (style_name.length()) read.text_style.require(style_name, path);
  *this = read;
  return true;
}

Bool GuiSkin::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  reset();
  return false;
}

Bool GuiSkin::save(File &f, const Str &path) const {
  f.putUInt(GuiSkinMagic).putVarUInt(GuiSkinVersion);
  f.put(background_color), f.put(border_color), f.put(mouse_highlight_color), f.put(keyboard_highlight_color);
  f.putNameOrID(font.name(path)).putNameOrID(text_style.name(path));
  return f.ok();
}

Bool GuiSkin::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data, PathParent(name)) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
