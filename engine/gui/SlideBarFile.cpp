// SlideBar's file form (SlideBar.h).
#include "file/File.h"
#include "gui/GuiObjLoad.h"
#include "gui/GuiWidget.h"
#include "gui/SlideBar.h"

namespace XN {
namespace {
constexpr UInt SlideBarVersion = 6;
}  // namespace

// A glide in progress is not written, nor are func and user; the owner has to set the callback
// again after loading.
Bool SlideBar::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(SlideBarVersion);
  f.putPacked(track_mode, Byte(scroll_immediate), Byte(vertical), Byte(usable), Byte(focusable), offset, visible_length, length);
  f.putPacked(step_fraction, step_constant, button_speed, button_size);
  f.putIDCompact(skin.id());
  for (const Button &b : button)
    if (!b.save(f, path)) return false;
  return f.ok();
}

Bool SlideBar::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_SLIDEBAR, [&] { return loadData(f, path); });
}

Bool SlideBar::loadData(File &f, const Str &path) {
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > SlideBarVersion) return false;
  Str skin_name;
  // Fields missing from an older form keep the value the bar already holds, such as button_speed
  // below version 3.
  if (version >= 5) {
    track_mode = f.getByte();
    scroll_immediate = f.getByte(), vertical = f.getByte(), usable = f.getByte(), focusable = f.getByte();
    f.get(offset), f.get(visible_length), f.get(length);
    f.get(step_fraction), f.get(step_constant), f.get(button_speed), f.get(button_size);
    if (version == 6) f.getNameOrIDCompact(skin_name);
    else f.getNameOrID(skin_name);
  } else {
    focusable = f.getByte();
    if (!SkipBytes(f, 4)) return false;
    scroll_immediate = f.getByte(), vertical = f.getByte(), usable = f.getByte();
    f.get(offset), f.get(visible_length), f.get(length), f.get(step_fraction), f.get(step_constant);
    if (version >= 3) f.get(button_speed);
    f.get(button_size);
    // Version 4 stores the mode after the floats, while later versions put it first.
    if (version == 4) track_mode = f.getByte();
    Str dropped;
    if (version >= 1) f.getStr32(dropped);
  }
  // Checked before the skin is resolved, so a name from a short read is never looked up.
  if (!f.ok()) return false;
  RequireRef(skin, skin_name, path);
  for (Button &b : button)
    if (!b.load(f, path)) return false;
  if (!f.ok()) return false;
  // Only the offset is stored, so the target is made equal to it.
  offset_target = offset;
  // The order matters: the stored vertical decides the arrow kinds, and layout then uses those
  // kinds to see which arrows the skin shows.
  adoptButtons();
  layout();
  return true;
}
}  // namespace XN
