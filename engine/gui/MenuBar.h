#pragma once
// MenuBar (GUI object kind GO_MENU_BAR): the bar along the top of a window's client area with one
// entry per top-level menu. Each entry (MenuBarElm) owns its Menu, which lives on the desktop
// that was current when the bar was made and points back to the bar through its owner link.
// The bar opens its menus by a click or a touch, by hovering another entry while one is open,
// and by the keyboard: Alt (or the Menu key) pressed and released with nothing else in between
// opens the first visible entry with its cursor on the first row (again closes it); Left and
// Right inside the menus move to the previous or next enabled entry, wrapping. A menu opens below the bar,
// or above it when more of it shows there. The bar docks to the top of its parent's client area
// at the skin's bar height. Hidden entries take no room.
//
// MENUBAR_NEARBY_SHORTCUTS: the menus' keyboard shortcuts also cover the combo boxes and menu
// bars that are direct children of the containers above the bar's own. In the GUI objects file a
// bar keeps only its GuiObj block. GUI thread only.
#include "gui/Menu.h"

namespace XN {
enum MENUBAR_FLAG : Byte {
  MENUBAR_NEARBY_SHORTCUTS = 1,
};

struct MenuBarElm {
  Str name;          // the first path component
  Str display_name;  // the shown text
  Menu menu;
  Bool hidden = false;
  Flt x = 0, width = 0;  // from the bar's left edge
};

class MenuBar : public GuiObj {
 public:
  Byte flags = 0;  // MENUBAR_FLAG
  Bool alt_armed = false;
  Int lit = -1;           // the highlighted entry
  Int open_request = -1;  // an entry whose menu opens in the next update
  Int open = -1;          // the entry whose menu holds the GUI's open menu
  GuiSkinPtr skin;        // empty: the GUI's default skin
  Memc<MenuBarElm *> elms;  // owned

  MenuBar() = default;
  ~MenuBar() override { MenuBar::del(); }
  MenuBar &operator=(const MenuBar &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // One entry per child of the node, its menu built from the child (with the check column).
  MenuBar &create(const Node<MenuElm> &node);
  Int entries() const { return elms.elms(); }
  MenuBarElm &entry(Int i) const { return *elms[i]; }
  // Paths: the first component names an entry (case-insensitive, from the last), the rest goes to
  // its menu; exists of an entry name alone is true.
  MenuBar &set(const Str &path, Bool on, Bool quiet = false);
  Bool get(const Str &path) const;
  Bool exists(const Str &path) const;
  // For an entry name alone: its menu enabled or not, the entry shown or hidden (a hidden entry
  // whose menu is open closes it).
  MenuBar &setEntry(const Str &path, Bool visible, Bool enabled = true);
  MenuBar &skinSet(const GuiSkinPtr &new_skin, Bool sub_objects = true);
  // The open request moves to the next (dir 1) or previous (-1) shown entry with an enabled
  // menu, wrapping (the menus' Right and Left).
  void stepOpen(Int dir);
  // The nearest menu bar on a menu's chain (owner links followed), or null.
  static MenuBar *Of(const Menu &menu);
  // The shortcuts of every entry's menu.
  void kbShortcuts();

  void del() override;
  void rectSet(const Rect &r) override;
  void parentClientRectChanged(const Rect *old_client, const Rect *new_client) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;

 private:
  GuiSkin *drawSkin() const;
  MenuBarElm *find(const Str &path, Str &rest) const;
  void layoutEntries();
  Int entryAt(const Vec2 &pos) const;
  Int openEntry() const;
  void openMenu(Int i, Bool by_pointer);  // a pointer leaves the cursor off the rows
  void keyboardArming(Bool any_open);
};
}  // namespace XN
