/*
 * Gives derived objects their creation, copying and file form by running GuiObj's steps and adding
 * the focusable flag.
 */
#include "gui/GuiCustom.h"

#include "file/File.h"
#include "gui/Gui.h"
#include "gui/GuiObjLoad.h"

namespace XN {
GuiCustom &GuiCustom::create(std::uintptr_t user_data) {
  // Resets focusable too, so a reused object starts without it.
  del();
  user = user_data;
  type = GO_CUSTOM;
  visible = true;
  return *this;
}

GuiCustom &GuiCustom::focusableSet(Bool on) {
  focusable = on;
  // Checked against this object so that another object's focus stays.
  if (!on && GUI.kb == this) kbClear();
  return *this;
}

void GuiCustom::del() {
  GuiObj::del();
  focusable = false;
}

GuiCustom &GuiCustom::operator=(const GuiCustom &src) {
  if (!copyStarts(src)) return *this;
  copyFields(src);
  type = GO_CUSTOM;
  focusable = src.focusable;
  return *this;
}

void GuiCustom::copyShared(const GuiObj &src) {
  // A source of another kind has no focusable to copy, so only the base copy runs.
  if (const GuiCustom *p = dynamic_cast<const GuiCustom *>(&src))
    *this = *p;
  else
    GuiObj::copyShared(src);
}

Bool GuiCustom::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(0);
  f.putByte(focusable);
  return f.ok();
}

Bool GuiCustom::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_CUSTOM, [&] {
    // Reads in save's order, the flag only after version 0.
    if (f.getVarUInt() != 0 || !f.ok()) return false;
    focusable = f.getByte();
    return f.ok();
  });
}
}  // namespace XN
