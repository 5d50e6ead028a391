// CheckBox's file form (CheckBox.h).
#include "file/File.h"
#include "gui/CheckBox.h"
#include "gui/GuiObjLoad.h"

namespace XN {
namespace {
constexpr UInt CheckBoxVersion = 1;
}  // namespace

Bool CheckBox::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(CheckBoxVersion);
  // loadData reads these bytes in the same order; version 0 had only the first two.
  f.putPacked(Byte(focusable), Byte(on), Byte(mixed));
  f.putNameOrID(skin.name(path));
  return f.ok();
}

Bool CheckBox::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_CHECKBOX, [&] { return loadData(f, path); });
}

Bool CheckBox::loadData(File &f, const Str &path) {
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > CheckBoxVersion) return false;
  focusable = f.getByte(), on = f.getByte();
  // Version 0 ends here, so mixed and skin keep the values they had.
  if (version == 0) return f.ok();
  mixed = f.getByte();
  Str skin_name;
  f.getNameOrID(skin_name);
  // A short read must fail before RequireRef gets a name that may be incomplete.
  if (!f.ok()) return false;
  RequireRef(skin, skin_name, path);
  return true;
}
}  // namespace XN
