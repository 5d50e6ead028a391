// ComboBox's file form (ComboBox.h).
#include "file/File.h"
#include "gui/ComboBox.h"
#include "gui/GuiObjLoad.h"
#include "gui/GuiWidget.h"
#include "gui/TextLine.h"

namespace XN {
namespace {
constexpr UInt ComboBoxVersion = 0;
// The GuiObj block version from which a box's form starts with the Button's.
constexpr UInt ButtonFirstBlock = 3;
}  // namespace

Bool ComboBox::save(File &f, const Str &path) const {
  if (!Button::save(f, path)) return false;
  f.putVarUInt(ComboBoxVersion);
  f.putPacked(flags, sel, menu_align);
  return f.ok();
}

Bool ComboBox::load(File &f, const Str &path) {
  del();
  if (loadData(f, path) && f.ok()) {
    if (sel < -1) sel = -1;  // a stale selection is no row
    link();
    return true;
  }
  del();
  return false;
}

Bool ComboBox::loadData(File &f, const Str &path) {
  const Long start = f.pos();
  const UInt block = f.getVarUInt();
  if (!f.ok() || !f.pos(start)) return false;
  if (block >= ButtonFirstBlock) {
    if (!Button::load(f, path) || f.getVarUInt() != ComboBoxVersion || !f.ok()) return false;
    return f.getN(&flags, 1) && f.getN(&sel, 1) && f.getN(&menu_align, 1);
  }
  // The older forms: the box's own fields first, the Button's form (which starts by deleting the
  // box) last.
  if (!GuiObj::load(f, path)) return false;
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > 1) return false;
  Byte can_focus = 0, kept_flags = 0;
  Int kept_sel = -1;
  if (!f.getN(&can_focus, 1) || !f.getN(&kept_flags, 1)) return false;
  if (version == 0 && !SkipBytes(f, 4)) return false;
  if (!f.getN(&kept_sel, 1)) return false;
  if (version == 0) {
    TextLine discarded;
    if (!discarded.load(f, path)) return false;
  }
  if (!Button::load(f, path)) return false;
  focusable = can_focus != 0, flags = kept_flags, sel = kept_sel;
  return true;
}
}  // namespace XN
