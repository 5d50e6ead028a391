// The "GSKN" file's head and the order of its records; the records' layouts are in
// GuiSkinRecords.cpp. See GuiSkin.h.
#include "file/File.h"
#include "file/FileCopy.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiSkinStream.h"
#include "gui/TextStyle.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr UInt GuiSkinMagic = 0x4E4B5347;  // "GSKN"

// The four colours, the font, the text style, then the records in file order (menu after list).
template <typename IO, typename S> Bool GuiSkinLayout(IO &io, S &s) {
  if (!io.version(0)) return false;
  io.color(s.background_color), io.color(s.border_color), io.color(s.mouse_highlight_color), io.color(s.keyboard_highlight_color);
  io.ref(s.font), io.ref(s.text_style);
  return io.ok() && io.record(s.button) && io.record(s.checkbox) && io.record(s.combobox) && io.record(s.desc) && io.record(s.imm) &&
         io.record(s.list) && io.record(s.menu) && io.record(s.menubar) && io.record(s.progress) && io.record(s.region) &&
         io.record(s.slidebar) && io.record(s.slider) && io.record(s.tabs) && io.record(s.text) && io.record(s.textline) &&
         io.record(s.window);
}
}  // namespace

Bool GuiSkin::read(GuiSkinReader &r) {
  return r.magic(GuiSkinMagic) && GuiSkinLayout(r, *this);
}

Bool GuiSkin::write(GuiSkinWriter &w) const {
  w.magic(GuiSkinMagic);
  return GuiSkinLayout(w, *this);
}

Bool GuiSkin::load(File &f, CChar *path) { return GuiSkinLoad(*this, f, path); }
Bool GuiSkin::save(File &f, CChar *path) const { return GuiSkinSave(*this, f, path); }

Bool GuiSkin::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  reset();
  return false;
}

Bool GuiSkin::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data, PathParent(name)) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

Color GuiSkin::backgroundColor() { return GUI.skin ? GUI.skin->background_color : White; }
Color GuiSkin::borderColor() { return GUI.skin ? GUI.skin->border_color : DefaultBorderColor; }
}  // namespace XN
