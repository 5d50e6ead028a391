// MenuBar: its entries, paths, layout and docking (MenuBar.h).
#include "gui/MenuBar.h"

#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextStyle.h"
#include "string/TextCompare.h"

namespace XN {
// Builds and copies the bar's entries, resolves paths to them and lays them out from left to
// right. Entries are separate heap objects that own their menus, so building and copying both
// begin by releasing the old ones through del. Positions follow from the bar's height, the skin's
// text style and which entries are hidden, so resizing the bar or changing an entry runs
// layoutEntries again. Moving between entries by keyboard only records a request here; the bar's
// update opens the menu.
GuiSkin *MenuBar::drawSkin() const { return skin.get() ? skin.get() : GUI.skin.get(); }

void MenuBar::del() {
  for (Int i = elms.elms() - 1; i >= 0; i--) delete elms[i];
  elms.del();
  skin.clear();
  GuiObj::del();
  flags = 0;
  alt_armed = false;
  lit = open_request = open = -1;
}

MenuBar &MenuBar::create(const Node<MenuElm> &node) {
  del();
  type = GO_MENU_BAR;
  visible = true;
  for (Int i = 0; i < node.children.elms(); i++) {
    const Node<MenuElm> &child = node.children[i];
    MenuBarElm *e = new MenuBarElm;
    elms.New() = e;
    e->name = child.name, e->display_name = child.display_name;
    // The first create readies an empty menu, the second fills it from the child's own children.
    e->menu.create().create(child, false);
    if (GUI.desktop) *GUI.desktop += e->menu;
    // The menu's parent is the desktop, so this link is what leads from it back to the bar; Of
    // depends on it.
    e->menu.owner = this;
  }
  layoutEntries();
  return *this;
}

MenuBar &MenuBar::operator=(const MenuBar &src) {
  if (!copyStarts(src)) return *this;
  del();
  // Has to follow del, which would reset the copied fields.
  copyFields(src);
  type = GO_MENU_BAR;
  flags = src.flags, skin = src.skin, alt_armed = src.alt_armed;
  lit = src.lit, open_request = src.open_request, open = src.open;
  for (Int i = 0; i < src.entries(); i++) {
    const MenuBarElm &from = src.entry(i);
    MenuBarElm *e = new MenuBarElm;
    elms.New() = e;
    e->name = from.name, e->display_name = from.display_name;
    e->hidden = from.hidden, e->x = from.x, e->width = from.width;
    e->menu.copyFrom(from.menu);
    if (GUI.desktop) *GUI.desktop += e->menu;
    // Menu's copyFrom leaves the owner out, so each copied menu is tied to this bar, not to the
    // source.
    e->menu.owner = this;
  }
  return *this;
}

void MenuBar::copyShared(const GuiObj &src) {
  if (const MenuBar *bar = dynamic_cast<const MenuBar *>(&src)) *this = *bar;
  else GuiObj::copyShared(src);
}

// Searches from the last entry, so of two entries with the same name the later one is found. rest
// receives what follows the first component.
MenuBarElm *MenuBar::find(const Str &path, Str &rest) const {
  const Str head = MenuPathHead(path, rest);
  for (Int i = elms.elms() - 1; i >= 0; i--)
    if (!Compare(static_cast<CChar *>(elms[i]->name), static_cast<CChar *>(head), false)) return elms[i];
  return nullptr;
}

MenuBar &MenuBar::set(const Str &path, Bool on, Bool quiet) {
  Str rest;
  if (MenuBarElm *e = find(path, rest)) e->menu.set(rest, on, quiet);
  return *this;
}

Bool MenuBar::get(const Str &path) const {
  Str rest;
  const MenuBarElm *e = find(path, rest);
  return e && e->menu.get(rest);
}

Bool MenuBar::exists(const Str &path) const {
  Str rest;
  const MenuBarElm *e = find(path, rest);
  return e && (!rest.length() || e->menu.exists(rest));
}

MenuBar &MenuBar::setEntry(const Str &path, Bool shown, Bool enabled) {
  Str rest;
  MenuBarElm *e = find(path, rest);
  // Only a bare entry name passes. The length test also rejects a path such as "File/", whose rest
  // is empty but which is longer than the name.
  if (!e || rest.length() || path.length() != e->name.length()) return *this;
  e->menu.disabled = !enabled;
  const Bool changed = e->hidden != !shown;
  e->hidden = !shown;
  if (changed && e->menu.contains(GUI.menu)) activate();  // closes it
  layoutEntries();
  return *this;
}

MenuBar &MenuBar::skinSet(const GuiSkinPtr &new_skin, Bool sub_objects) {
  skin = new_skin;
  if (sub_objects)
    for (MenuBarElm *e : elms) e->menu.skinSet(new_skin, true);
  return *this;
}

// Without a skin or text style the old positions stay. Text size and padding are fractions of the
// bar's height.
void MenuBar::layoutEntries() {
  const GuiSkin *s = drawSkin();
  const TextStyle *text_style = s ? s->menubar.text_style.get() : nullptr;
  if (!text_style) return;
  const Flt h = rect.max.y - rect.min.y;
  TextStyle style = *text_style;
  style.size = Vec2(h * s->menubar.text_size, h * s->menubar.text_size);
  Flt x = 0;
  for (MenuBarElm *e : elms) {
    e->x = x;
    e->width = style.textWidth(e->display_name) + s->menubar.text_padd * h;
    // A hidden entry gets a position but does not advance x: with widths 40, 30 (hidden) and 50
    // the entries start at 0, 40 and 40.
    if (!e->hidden) x += e->width;
  }
}

void MenuBar::rectSet(const Rect &r) {
  GuiObj::rectSet(r);
  layoutEntries();
}

void MenuBar::parentClientRectChanged(const Rect *, const Rect *new_client) {
  const GuiSkin *s = drawSkin();
  if (!new_client || !s) return;
  const Flt h = s->menubar.bar_height;
  // y grows upwards, so the bar hangs down from max.y. rectSet also lays the entries out for the
  // new height.
  rectSet(Rect(Vec2(new_client->min.x, new_client->max.y - h), Vec2(new_client->max.x, new_client->max.y)));
}

MenuBar *MenuBar::Of(const Menu &menu) {
  for (GuiObj *p = ChainUp(&menu); p; p = ChainUp(p))
    if (p->type == GO_MENU_BAR) return dynamic_cast<MenuBar *>(p);
  return nullptr;
}

void MenuBar::stepOpen(Int dir) {
  const Int n = entries();
  Int from = open_request >= 0 ? open_request : open;
  // With nothing open the search starts just outside the row, so dir 1 tries entry 0 first and dir
  // -1 tries entry n - 1.
  if (from < 0) from = dir > 0 ? -1 : n;
  for (Int k = 1; k <= n; k++) {
    // Adding n keeps the remainder non-negative: with 3 entries, from 0 and dir -1, -1 % 3 is -1
    // and becomes 2. With no entries the loop never runs, so there is no division by zero.
    const Int i = ((from + dir * k) % n + n) % n;
    if (!entry(i).hidden && !entry(i).menu.disabled) {
      open_request = i;
      return;
    }
  }
}

void MenuBar::kbShortcuts() {
  if (disabled) return;
  // Passing false keeps the menus from searching nearby objects, which could lead back to this bar
  // without end. Hidden entries are included.
  for (MenuBarElm *e : elms) e->menu.kbShortcuts(false);
}
}  // namespace XN
