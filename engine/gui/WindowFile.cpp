// Window's file form (Window.h).
#include "file/File.h"
#include "gui/GuiObjLoad.h"
#include "gui/Window.h"

namespace XN {
namespace {
constexpr Byte WindowVersion = 4;

Rect GetRect(File &f) {
  // Zeroed, so that a short read cannot leave indeterminate numbers in the rectangle; the caller
  // checks the file's state.
  Flt c[4] = {};
  f.getN(c, 4);
  return Rect(Vec2(c[0], c[1]), Vec2(c[2], c[3]));
}

void Skip4(File &f) {
  Byte unused[4];
  f.getN(unused, 4);
}
}  // namespace

Bool Window::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  // The order is the format: loadData reads the fields back one by one in this sequence.
  f.putPacked(WindowVersion, flags, resize_mask, level, client.min.x, client.min.y, client.max.x, client.max.y, Byte(bar_visible),
              fade_state, fade, alpha);
  f.putStr(title);
  f.putIDCompact(skin.id());
  for (const Button &b : button)
    if (!b.save(f, path)) return false;
  return f.ok();
}

Bool Window::load(File &f, const Str &path) {
  if (!LoadGuiObj(*this, f, path, GO_WINDOW, [&] { return loadData(f, path); })) return false;
  // draw_alpha is not stored and has to be rebuilt from its factors. The buttons' parent and
  // callback are not taken from the file either, so they are set once the buttons are loaded.
  draw_alpha = alpha * fade;
  adoptButtons();
  return true;
}

Bool Window::loadData(File &f, const Str &path) {
  const Byte version = f.getByte();
  if (!f.ok() || version > WindowVersion) return false;
  Str skin_name;
  // Set beforehand, because only version 4 stores an alpha.
  alpha = 1;
  flags = f.getByte();
  if (version >= 3) {
    resize_mask = f.getByte();
    level = f.getInt();
    client = GetRect(f);
    bar_visible = f.getByte();
    fade_state = f.getByte();
    f.get(fade);
    if (version == 4) f.get(alpha);
    f.getStr(title);
    if (version == 4) f.getNameOrIDCompact(skin_name);
    else f.getNameOrID(skin_name);
  } else {
    level = f.getInt();
    client = GetRect(f);
    bar_visible = f.getByte() == 0;
    fade_state = f.getByte();
    Skip4(f);
    f.get(fade);
    Skip4(f);
    // Read although unused: the buttons' data follows, and skipping the string would leave the
    // file at the wrong place.
    Str dropped;
    Str8 title8, dropped8;
    switch (version) {
      case 2: f.getStr32(title).getStr32(dropped); break;
      case 1: f.getStrWideZ(title).getStrWideZ(dropped); break;
      default:
        f.getStr8Z(title8).getStr8Z(dropped8);
        title += title8;
    }
  }
  // Checked before the skin is requested, so that a name from a short read is not looked up.
  if (!f.ok()) return false;
  RequireRef(skin, skin_name, path);
  for (Button &b : button)
    if (!b.load(f, path)) return false;
  return f.ok();
}
}  // namespace XN
