// The "TXDS" file: version 4 written, versions 0 to 4 read. Little-endian: "TXDS" (the u32
// 0x53445854), the version (variable-length unsigned; written as the byte 4), then
//   4: spacing_mode, shadow, shade (bytes), color, selection_color (r, g, b, a), alignment,
//      size (2 floats each), char_gap, line_height (floats); the font as File::putNameOrID
//   3: as 4 without selection_color; the font as a string with a 32-bit length
//   2: as 3 with one unused byte before color
//   1: as 2 with color stored b, g, r, a
//   0: spacing_mode, shadow, 2 unused bytes, color b, g, r, a, then as 3; the font as an 8-bit
//      string with its terminator; shade 230
// Fields a version lacks get their defaults.
#include "services/ErrorExit.h"
#include "services/Language.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "gui/ColorFile.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr UInt TextStyleMagic = 0x53445854;  // "TXDS"
constexpr UInt TextStyleVersion = 4;

// The fields of the block of version (below 5) into style; the font's name into font_name.
void ReadTextStyleBlock(File &f, UInt version, TextStyle &style, Str &font_name) {
  style.spacing_mode = f.getByte();
  style.shadow = f.getByte();
  style.shade = version >= 1 ? f.getByte() : Byte(230);
  for (UInt unused = version == 0 ? 2 : version <= 2 ? 1 : 0; unused; unused--) f.getByte();
  style.color = ReadFileColor(f, version <= 1);
  if (version >= 4) style.selection_color = ReadFileColor(f, false);
  f.get(style.alignment.x), f.get(style.alignment.y), f.get(style.size.x), f.get(style.size.y);
  f.get(style.char_gap), f.get(style.line_height);
  if (version >= 4) {
    f.getNameOrID(font_name);
  } else if (version >= 1) {
    f.getStr32(font_name);
  } else {
    Str8 name8;
    f.getStr8Z(name8);
    font_name = name8;
  }
}
}  // namespace

Bool TextStyle::load(File &f, const Str &path) {
  TextStyle read;
  read.reset(false);
  read.font = nullptr;
  read.selection_color = defaults().selection_color;
  Str font_name;
  UInt version = f.getUInt() == TextStyleMagic && f.ok() ? f.getVarUInt() : TextStyleVersion + 1;
  if (f.ok() && version <= TextStyleVersion) ReadTextStyleBlock(f, version, read, font_name);
  if (!f.ok() || version > TextStyleVersion) {
    reset(false);
    return false;
  }
  if (font_name.length()) read.font.require(font_name, path);
  read.snap_to_pixels = true;
  read.edit_state = nullptr;
  *this = read;
  return true;
}

Bool TextStyle::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  reset(false);
  return false;
}

void TextStyle::mustLoad(const Str &name) {
  if (!load(name))
    ErrorExit(LanguageText(Str("Can't load Text Style \"") + name + "\"", LANG_POLISH, Str(u"Nie można wczytać stylu tekstu \"") + name + "\""));
}

Bool TextStyle::save(File &f, const Str &path) const {
  f.putUInt(TextStyleMagic).putByte(Byte(TextStyleVersion));
  f.putByte(Byte(spacing_mode)).putByte(shadow).putByte(shade);
  f.put(color), f.put(selection_color);
  f.putPacked(alignment.x, alignment.y, size.x, size.y, char_gap, line_height);
  f.putNameOrID(font ? Fonts.name(font.get(), path) : nullptr);
  return f.ok();
}

Bool TextStyle::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data, PathParent(name)) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
