#include "gui/GuiObjBlock.h"

#include "file/File.h"

namespace XN {
namespace {
constexpr UInt GuiObjBlockVersion = 3;

// A 32-bit-length description whose characters are not all there is refused before reading
// it (the File's own reader would cut it to what is left).
Bool GetDesc32(File &f, Str &desc) {
  Long at = f.pos();
  UInt word = f.getUInt();
  Long bytes = Long(word & 0x7FFFFFFFu) * ((word >> 31) ? 2 : 1);
  if (!f.ok() || bytes > f.left()) return false;
  f.pos(at);
  f.getStr32(desc);
  return f.ok();
}
}  // namespace

Bool SaveGuiObjBlock(File &f, Bool visible, Bool disabled, const Rect &rect, const Str &desc) {
  f.putPacked(Byte(GuiObjBlockVersion), Byte(visible), Byte(disabled), rect.min.x, rect.min.y, rect.max.x, rect.max.y);
  f.putStr(desc);
  return f.ok();
}

Bool LoadGuiObjBlock(File &f, const GuiObjBlockFields &fields) {
  UInt version = f.getVarUInt();
  if (!f.ok() || version > GuiObjBlockVersion) return false;
  Byte shown = f.getByte();
  if (!f.ok()) return false;
  fields.visible = version == 3 ? shown != 0 : shown == 0;
  Byte disabled = f.getByte();
  if (!f.ok()) return false;
  fields.disabled = disabled != 0;
  Flt corners[4];
  if (!f.getN(corners, 4)) return false;
  fields.rect = Rect(Vec2(corners[0], corners[1]), Vec2(corners[2], corners[3]));
  switch (version) {
    case 3: f.getStr(fields.desc); break;
    case 2: return GetDesc32(f, fields.desc);
    case 1: f.getStrWideZ(fields.desc); break;
    default: fields.desc = Str(); break;
  }
  return f.ok();
}
}  // namespace XN
