// Slider's file form (Slider.h).
#include "file/File.h"
#include "gui/GuiObjLoad.h"
#include "gui/GuiWidget.h"
#include "gui/Slider.h"
#include "string/Str8.h"

namespace XN {
namespace {
// Written by save and the highest version loadData accepts; a new form needs a new number and its
// own branch there.
constexpr UInt SliderVersion = 2;
}  // namespace

Bool Slider::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(SliderVersion);
  f.putPacked(Byte(focusable), value, lit);
  f.putNameOrID(skin.name(path));
  return f.ok();
}

Bool Slider::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_SLIDER, [&] { return loadData(f, path); });
}

Bool Slider::loadData(File &f, const Str &path) {
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > SliderVersion) return false;
  focusable = f.getByte();
  // Only version 0 has these 4 bytes between focusable and value; without the skip both floats
  // would be read from the wrong place.
  if (version == 0 && !SkipBytes(f, 4)) return false;
  f.get(value), f.get(lit);
  // Not stored in the file but derived from the rectangle; the comparison is strict, so a square
  // slider is horizontal.
  vertical = rect.max.y - rect.min.y > rect.max.x - rect.min.x;
  Str name;
  Str8 dropped8;
  if (version == 2) f.getNameOrID(name);
  else if (version == 1) f.getStr32(name).getStr32(name);
  else f.getStr8Z(dropped8);
  // One check covers the reads since the version, before the name is used to look up a skin.
  if (!f.ok()) return false;
  if (version == 2) RequireRef(skin, name, path);
  return true;
}
}  // namespace XN
