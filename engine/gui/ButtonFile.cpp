// Button's file form (Button.h).
#include "file/File.h"
#include "gui/Button.h"
#include "gui/GuiObjLoad.h"

#include <utility>

namespace XN {
namespace {
constexpr UInt ButtonVersion = 6;

Color ReadColor(File &f, Bool blue_first) {
  Color c;
  f.get(c);
  if (blue_first) std::swap(c.r, c.b);
  return c;
}

// The buffer bounds n to 4, which is the largest skip loadData asks for.
void Skip(File &f, Int n) {
  Byte unused[4];
  f.getN(unused, n);
}
}  // namespace

Bool Button::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(ButtonVersion);
  // The order and widths here are what loadData reads back for version 6; a change to either needs
  // a new version number and its own branch there.
  f.putPacked(mode, Byte(sound), color.r, color.g, color.b, color.a, text_align, text_size, Byte(on), Byte(focusable));
  f.putStr(text);
  f.putIDCompact(image.id());
  f.putIDCompact(skin.id());
  return f.ok();
}

Bool Button::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_BUTTON, [&] { return loadData(f, path); });
}

Bool Button::loadData(File &f, const Str &path) {
  skin_kind = 0;
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > ButtonVersion) return false;
  Str image_name, skin_name;
  if (version >= 5) {
    mode = f.getByte();
    // Version 5 stores no sound flag, so the member keeps the value it had.
    if (version == 6) sound = f.getByte();
    f.get(color);
    f.get(text_align), f.get(text_size);
    on = f.getByte(), focusable = f.getByte();
    f.getStr(text);
    if (version == 6) f.getNameOrIDCompact(image_name).getNameOrIDCompact(skin_name);
    else f.getNameOrID(image_name).getNameOrID(skin_name);
    // Checked before the names are resolved, so a name cut short is never looked up.
    if (!f.ok()) return false;
    RequireRef(image, image_name, path);
    RequireRef(skin, skin_name, path);
    return true;
  }
  if (version == 0) {
    // 32 bytes of 8-bit text, ending at the first 0 or with the 32nd byte.
    Char8 chars[33] = {};
    if (!f.getN(chars, 32)) return false;
    text = static_cast<CChar8 *>(chars);
  }
  mode = f.getByte(), Skip(f, 1), focusable = f.getByte(), Skip(f, 1);
  color = ReadColor(f, version <= 1);
  f.get(text_align);
  if (version >= 4) f.get(text_size);
  Skip(f, 4);
  on = f.getByte();
  Str ignored;
  Str8 ignored8;
  // Version 0 has its caption already, read ahead of the other fields, so only the ignored string
  // is left. The default case covers versions 3 and 4.
  switch (version) {
    case 0: f.getStr8Z(ignored8); break;
    case 1: f.getStrWideZ(text).getStrWideZ(ignored); break;
    case 2: f.getStr32(text).getStr32(ignored); break;
    default: f.getStr32(text).getStr32(ignored).getStr32(ignored);
  }
  return f.ok();
}
}  // namespace XN
