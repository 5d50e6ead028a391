// Text's file form (Text.h).
#include "file/File.h"
#include "gui/Text.h"
#include "gui/GuiObjLoad.h"

namespace XN {
namespace {
constexpr Byte TextVersion = 5;

// count codes of the version's layout; each index must lie in the text and not below the one
// before.
Bool LoadCodes(File &f, Long count, Int version, const Str &text, Memc<TextCode> &codes) {
  // 12 bytes are three modes, the shadow, four colour bytes and a 4-byte index (3 + 1 + 4 + 4).
  // The older 17 add two runs of three unused bytes but lack the third mode (1 + 3 + 1 + 3 + 1 + 4
  // + 4).
  const Long size = version >= 4 ? 12 : 17;
  // Tested before setNum, so a damaged count can't allocate more codes than the remaining bytes
  // could hold.
  if (count < 0 || count * size > f.left()) return false;
  codes.setNum(Int(count));
  Int last = 0;
  for (TextCode &c : codes) {
    if (version >= 4) {
      c.shadow_mode = f.getByte(), c.color_mode = f.getByte(), c.nocode_mode = f.getByte();
    } else {
      Byte unused[3];
      c.shadow_mode = f.getByte(), f.getN(unused, 3), c.color_mode = f.getByte(), f.getN(unused, 3);
      c.nocode_mode = 3;
    }
    c.shadow = f.getByte();
    f.get(c.color);
    Int at = f.getInt();
    // Equal indexes and one at the very end are accepted: for a text of 5 characters 0, 3, 3, 5
    // loads, while 0, 3, 2 or a 6 fails.
    if (!f.ok() || at < last || at > text.length()) return false;
    // The code points into text's own buffer, so the text must be complete before this runs and
    // must not be reallocated afterwards.
    c.pos = static_cast<CChar *>(text) + at;
    last = at;
  }
  return true;
}
}  // namespace

Bool Text::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putPacked(TextVersion, auto_line);
  f.putStr(text);
  f.putNameOrID(text_style.name(path));
  f.putNameOrID(skin.name(path));
  f.putVarUInt(UInt(codes.elms()));
  // Pointers mean nothing in a file, so each code is written as its character distance from the
  // start, which LoadCodes turns back into a pointer.
  CChar *start = text;
  for (const TextCode &c : codes)
    f.putPacked(c.shadow_mode, c.color_mode, c.nocode_mode, c.shadow, c.color.r, c.color.g, c.color.b, c.color.a,
                Int(c.pos - start));
  return f.ok();
}

Bool Text::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_TEXT, [&] { return loadData(f, path); });
}

Bool Text::loadData(File &f, const Str &path) {
  const Byte version = f.getByte();
  if (!f.ok() || version > TextVersion) return false;
  Str style_name, skin_name, dropped;
  Long count = 0;
  if (version == 5) {
    auto_line = f.getByte();
    f.getStr(text);
    f.getNameOrID(style_name);
    f.getNameOrID(skin_name);
    count = f.getVarUInt();
  } else if (version >= 2) {
    auto_line = f.getByte();
    f.getStr32(text).getStr32(style_name).getStr32(dropped);
    if (version >= 3) count = f.getInt();
  } else if (version == 1) {
    f.getStrWideZ(text).getStrWideZ(style_name).getStrWideZ(dropped);
  } else {
    Str8 text8, style8, dropped8;
    f.getStr8Z(text8).getStr8Z(style8).getStr8Z(dropped8);
    text += text8;
    style_name += style8;
  }
  // Below version 3 count is still 0, which empties codes.
  if (!f.ok() || !LoadCodes(f, count, version, text, codes)) return false;
  RequireRef(text_style, style_name, path);
  RequireRef(skin, skin_name, path);
  return true;
}
}  // namespace XN
