#pragma once
// Menu (GUI object kind GO_MENU): a pop-up menu. A panel holding a list whose rows are menu
// elements (MenuElm): a check mark, a name, up to two keyboard-shortcut texts and a sub-menu
// mark. Built from a tree of elements (Node<MenuElm>: the children of a node are the rows, a
// child with children of its own gets a sub-menu, owned by its element), it opens sub-menus
// beside their rows, is driven by mouse, touches and keys, runs the elements' callbacks and
// reports the path of every pushed element ("File\Open") to the first callback up the chain of
// menus. Its elements' keyboard shortcuts work while it is closed too, as long as the window it
// belongs to holds the keyboard (hidden elements included).
//
// A menu lives on a desktop (or inside another menu, as a sub-menu) and everything about it is in
// screen coordinates: rect and client_rect (the list's area inside the panel borders and the
// skin's padding). Opening is showing and activating (the GUI's open menu and keyboard then go to
// it); closing (closeAll) deactivates the outermost menu of the chain, which hides every menu
// under it. Paths accept '/' and '\\' between components and compare names without case.
// GUI thread only.
#include "gui/GuiSkinPtr.h"
#include "gui/List.h"
#include "input/KeyShortcut.h"
#include "memory/Mems.h"
#include "memory/Node.h"

namespace XN {
class Menu;

enum MENU_FLAG : Byte {
  MENU_TOGGLABLE = 1,  // a push flips on
  MENU_NO_ACTION = 2,  // activation only opens the sub-menu, never pushes
  MENU_HIDDEN = 4,     // not shown (its shortcuts still work)
};

struct MenuElm {
  Str name;          // the path component
  Str display_name;  // the shown text
  Bool on = false;   // the check state
  Bool disabled = false;
  Bool immediate = false;  // callbacks at once instead of queued on the GUI
  Byte flags = 0;          // MENU_FLAG
  Ptr user = nullptr;
  void (*func)() = nullptr;
  void (*func_user)(Ptr user) = nullptr;  // called after func
  Str desc;
  KeyShortcut kbsc, kbsc2;
  Menu *menu = nullptr;  // the owned sub-menu

  MenuElm() = default;
  MenuElm(const MenuElm &) = delete;
  MenuElm &operator=(const MenuElm &) = delete;
  ~MenuElm();

  // Deletes the sub-menu, clears the state, names the element and stores the one callback.
  MenuElm &create(const Str &name, void (*func)() = nullptr, Bool immediate = false);
  MenuElm &create(const Str &name, void (*func)(Ptr), Ptr user, Bool immediate = false);
  MenuElm &display(const Str &text);  // ignored when empty
  MenuElm &descSet(const Str &text);
  MenuElm &setOn(Bool on);
  MenuElm &flag(Byte flags);
  MenuElm &kbscSet(const KeyShortcut &shortcut);
  MenuElm &kbsc2Set(const KeyShortcut &shortcut);
  MenuElm &funcSet(void (*func)(), Bool immediate = false);
  MenuElm &funcSet(void (*func)(Ptr), Ptr user, Bool immediate = false);

  // Everything of src, with a copy of its sub-menu whose parent is owner.
  void copyFrom(const MenuElm &src, Menu &owner);
  Bool hasAction() const { return (flags & MENU_TOGGLABLE) || func || func_user; }
  // Togglable: on flips; then the callbacks, at once or queued.
  void push();
  void runCalls() const;
};

class Menu : public GuiObj {
 public:
  _List list;  // the rows; its parent is the menu
  Bool kb_mode = false;         // keyboard navigation: sub-menus open by Right or Enter only
  Bool pointer_scroll = false;  // the pointer drives the edge scrolling
  Rect client_rect{};           // the list's area on screen
  GuiObj *owner = nullptr;      // the object that opened the menu (a menu bar, a combo box)
  Mems<MenuElm> elms;
  GuiSkinPtr skin;  // empty: the GUI's default skin
  Ptr func_user = nullptr;
  void (*func)(const Str &path, Ptr user) = nullptr;  // every pushed path of this menu and its sub-menus

  Menu() = default;
  Menu(const Menu &) = delete;
  ~Menu() override { Menu::del(); }
  // The state, the list, the skin and a copy of every element (with copies of their sub-menus);
  // not the owner. From a menu never created: del.
  void copyFrom(const Menu &src);

  // An empty hidden menu with its list ready (LCM_MOUSE, rollable, no type-to-search).
  Menu &create();
  // The elements from the node's children, sub-menus from grandchildren; the check column is
  // left out when no_check_column.
  Menu &create(const Node<MenuElm> &node, Bool no_check_column = false);
  // A menu of plain texts (the texts are not copied: they must outlive the menu's use).
  Menu &setData(CChar8 *texts[], Int num);
  Menu &setData(CChar *texts[], Int num);
  Menu &setColumns(const ListColumn *columns, Int num, Bool hidden);
  ListColumn *nameColumn();
  Menu &funcSet(void (*func)(const Str &path, Ptr user), Ptr user = nullptr);
  Menu &skinSet(const GuiSkinPtr &skin, Bool sub_objects = true);

  // Path operations ('/' or '\\' between names, case-insensitive). set stores on and, unless
  // quiet, runs the element's callbacks when it changed.
  Menu &set(const Str &path, Bool on, Bool quiet = false);
  Bool get(const Str &path) const;
  Bool exists(const Str &path) const;
  // Deactivates the outermost menu of the chain (owner links followed).
  void closeAll();

  void del() override;
  void show() override;
  void activate() override;
  void deactivate() override;
  void rectSet(const Rect &r) override;
  void move(const Vec2 &delta) override;
  // The left-top (pos) or right-top (posRU) corner at p, pulled back onto the screen.
  void pos(const Vec2 &p) override;
  void posRU(const Vec2 &p) override;
  // Opens beside rect: aligned with its left edge (align 1) to its right edge (-1), below it
  // unless more of the menu would show above it.
  void posAround(const Rect &rect, Flt align = 1);
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Rect clientArea() const override { return client_rect; }
  void childRectChanged(const Rect *, const Rect *, GuiObj &child) override;

  // The menu's shortcuts (and its sub-menus'): a pressed one is eaten and pushes its element.
  // With nearby, and a menu bar on the chain asking for MENUBAR_NEARBY_SHORTCUTS, also those of
  // the combo boxes and menu bars that are direct children of the containers above the bar's.
  void kbShortcuts(Bool nearby = true);
  // Reports the path of the pushed element name up to the first menu with a callback.
  void notify(const Str &name);

 private:
  GuiSkin *drawSkin() const;
  GuiPC listContext(const GuiPC &gpc) const;
  const MenuElm *find(const Str &path, const Menu *&holder) const;
  void activateRow(Bool pointer, Bool touch, Bool right, const Vec2 &at);
  void placeSubMenu(Menu &sub, Int vis, Flt x);
  void edgeScroll(const Vec2 *pointer);
  void updateSubMenus();
  void moveBy(const Vec2 &delta);
  void nearbyShortcuts();
};

// The first component of a menu path and the rest after its separator ('/' or '\\').
Str MenuPathHead(const Str &path, Str &rest);
}  // namespace XN
