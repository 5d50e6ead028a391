// TextLine's file form (TextLine.h).
#include "file/File.h"
#include "gui/GuiObjLoad.h"
#include "gui/GuiWidget.h"
#include "gui/TextLine.h"
#include "string/Str8.h"

namespace XN {
namespace {
constexpr UInt TextLineVersion = 6;
}  // namespace

Bool TextLine::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(TextLineVersion);
  // The order and widths must match the version 6 branch of loadData. Cursor, selection and scroll
  // are not written.
  f.putPacked(Byte(tab_stop), Byte(show_focus), Byte(show_find), Byte(edit.password), max_length);
  f.putStr(hint).putStr(text);
  f.putPacked(Byte(clear_button.visible));
  f.putNameOrID(skin.name(path));
  return f.ok();
}

Bool TextLine::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_TEXTLINE, [&] { return loadData(f, path); });
}

Bool TextLine::loadData(File &f, const Str &path) {
  // The file holds only the button's visibility, so its function, parent, picture and place are
  // set up first; the visible flag read later overrides the hidden default.
  setUpClearButton();
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > TextLineVersion) return false;
  if (version == 6) {
    tab_stop = f.getByte(), show_focus = f.getByte(), show_find = f.getByte(), edit.password = f.getByte();
    f.get(max_length);
    f.getStr(hint).getStr(text);
    clear_button.visible = f.getByte();
    Str skin_name;
    f.getNameOrID(skin_name);
    // Checked before the skin is looked up, so a short read never requests one by a partial name.
    if (!f.ok()) return false;
    RequireRef(skin, skin_name, path);
    return true;
  }
  show_focus = f.getByte();
  if (!SkipBytes(f, 8)) return false;
  Str dropped;
  Str8 text8;
  switch (version) {
    case 0:
    case 1:
      f.get(offset);
      if (version == 1) f.getStrWideZ(text);
      else f.getStr8Z(text8), text += text8;
      break;
    case 2:
      edit.password = f.getByte();
      f.getStr32(text);
      break;
    // Versions 3 to 5. Version 5 has one more string after the text, read only to step past it.
    default:
      edit.password = f.getByte();
      f.get(max_length);
      if (version == 5) f.getStr(text).getStr(dropped);
      else f.getStr32(text);
  }
  return f.ok();
}
}  // namespace XN
