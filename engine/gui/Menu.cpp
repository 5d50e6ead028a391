// A menu's building from element trees, its layout on screen, its paths and its life.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiWidget.h"
#include "gui/GuiSkin.h"
#include "gui/Menu.h"
#include "gui/Panel.h"
#include "gui/TextStyle.h"
#include "string/TextCompare.h"

namespace XN {
namespace {

// The element flags as the check column's link: only togglable elements show a check mark.
const MemberDesc &FlagsLink() {
  // Describes one byte of the flags as an unsigned number. The function-local static is built on
  // the first call and then shared by the check columns of all menus.
  static const MemberDesc link = MemberDesc().set(DATA_UINT, MemberOffset(&MenuElm::flags), 1);
  return link;
}

Flt Wider(Flt a, Flt b) { return a > b ? a : b; }

}  // namespace

Str MenuPathHead(const Str &path, Str &rest) {
  Str head;
  Int i = 0;
  // Both slashes separate levels, so "File/Open\Last" gives the head "File" and the rest
  // "Open\Last".
  for (; i < path.length() && path[i] != u'/' && path[i] != u'\\'; i++) head += path[i];
  // rest must be a different string from path: it is emptied before the tail of path has been
  // read.
  rest.clear();
  // The first i++ steps over the separator. Without one, i is already at the length, the loop does
  // not run and rest stays empty.
  for (i++; i < path.length(); i++) rest += path[i];
  return head;
}

Menu &Menu::create() {
  // Starts from a cleared object, so calling this on a live menu drops its elements, skin, owner
  // and callback.
  del();
  type = GO_MENU;
  visible = false;
  list.create();
  list.parent = this;
  list.cur_mode = LCM_MOUSE;
  list.flags = (list.flags & ~LIST_TYPE_SEARCH) | LIST_ROLLABLE;
  list.elmHeightSet(0.043f);
  list.textSizeSet(0, 1);
  return *this;
}

Menu &Menu::create(const Node<MenuElm> &node, Bool no_check_column) {
  // An already created menu is not created again, because that would discard the skin and callback
  // set on it.
  if (!type) create();
  TextStyle style;
  if (const GuiSkin *s = drawSkin(); s && s->list.text_style.get()) style = *s->list.text_style.get();
  const Flt size = list.textSize();
  // The skin's style is measured at the list's own text size, so the column widths fit the text as
  // the list sizes it.
  style.size = Vec2(size, size);

  // The list was handed the address of elms' storage, so it is emptied before the elements are
  // deleted.
  list.clear(true);
  elms.del();
  elms.setNum(node.children.elms());
  Mems<Bool> shown;
  shown.setNum(elms.elms());
  Flt wn = 0, wk = 0, wk2 = 0;
  Bool sub_menus = false, shortcuts = false, shortcuts2 = false;
  for (Int i = 0; i < elms.elms(); i++) {
    const Node<MenuElm> &child = node.children[i];
    MenuElm &e = elms[i];
    e.copyFrom(child, *this);
    if (!e.name.length()) e.disabled = true;
    // Hidden elements stay in elms, where find still reaches them by path; the mask just keeps
    // them out of the list.
    shown[i] = !(e.flags & MENU_HIDDEN);
    if (child.children.elms() && !e.menu) {
      e.menu = new Menu;
      // Must come before the parent and skin are set, since it runs del(), which clears the skin.
      // The skin must in turn be set before the recursive call, which measures text with it.
      e.menu->create();
      e.menu->parent = this;
      e.menu->skinSet(skin);
      e.menu->create(child, no_check_column);
    }
    // Hidden elements do not widen the columns, but their submenus have been built by this point.
    if (!shown[i]) continue;
    wn = Wider(wn, style.textWidth(e.display_name));
    if (e.kbsc.key) wk = Wider(wk, style.textWidth(e.kbsc.asText())), shortcuts = true;
    if (e.kbsc2.key) wk2 = Wider(wk2, style.textWidth(e.kbsc2.asText())), shortcuts2 = true;
    sub_menus |= e.menu != nullptr;
  }
  // The order is relied on below, where columns are addressed by index, and by nameColumn, which
  // expects the name at index 1. With a text size of 0.04 and names 0.2 wide, the name column is
  // 0.24 wide if a shortcut has measurable width, else 0.22.
  ListColumn columns[] = {
      ListColumn(MemberDesc().set(DATA_CHECK, MemberOffset(&MenuElm::on), 1), 0.05f, u"on", &FlagsLink()),
      ListColumn(DATA_STR, MemberOffset(&MenuElm::display_name), Int(sizeof(Str)), wn + (wk || wk2 ? size : 0.5f * size), u"name"),
      ListColumn(DATA_KEY_SHORTCUT, MemberOffset(&MenuElm::kbsc), Int(sizeof(KeyShortcut)), wk + 0.5f * size, u"kbsc"),
      ListColumn(DATA_KEY_SHORTCUT, MemberOffset(&MenuElm::kbsc2), Int(sizeof(KeyShortcut)), wk2 + (wk ? size : 0.5f * size), u"kbsc2"),
      ListColumn(DATA_SUBMENU, MemberOffset(&MenuElm::menu), Int(sizeof(Menu *)), 0.05f, u"menu"),
  };
  columns[0].visible = !no_check_column;
  // A shortcut column shows when some element has such a shortcut (measured or not: without a
  // font every width is 0).
  columns[2].visible = shortcuts;
  columns[3].visible = shortcuts2;
  columns[4].visible = sub_menus;
  disabled = node.disabled;
  list.setColumns(columns, 5, true);
  list.setData(elms.data(), elms.elms(), Int(sizeof(MenuElm)), shown);
  list.desc_offset = MemberOffset(&MenuElm::desc);
  return *this;
}

Menu &Menu::setColumns(const ListColumn *columns, Int num, Bool hidden) {
  // Same order as in create: the list lets go of the elements before they are deleted.
  list.clear(true);
  elms.del();
  list.setColumns(columns, num, hidden);
  return *this;
}

Menu &Menu::setData(CChar8 *texts[], Int num) {
  // Each record is itself a text pointer, so the member lies at offset 0 and the record size is
  // that of a pointer.
  const ListColumn column(DATA_CHAR8_PTR, 0, Int(sizeof(CChar8 *)), -3, Str());
  setColumns(&column, 1, true);
  list.setData(texts, num, Int(sizeof(CChar8 *)));
  return *this;
}

Menu &Menu::setData(CChar *texts[], Int num) {
  const ListColumn column(DATA_CHAR_PTR, 0, Int(sizeof(CChar *)), -3, Str());
  setColumns(&column, 1, true);
  list.setData(texts, num, Int(sizeof(CChar *)));
  return *this;
}

ListColumn *Menu::nameColumn() {
  if (!list.columns.elms()) return nullptr;
  // Menus built from elements have the check column first and the name second; custom columns and
  // plain texts take the first column.
  return &list.columns[elms.elms() && list.columns.elms() >= 2 ? 1 : 0];
}

Menu &Menu::funcSet(void (*call)(const Str &, Ptr), Ptr user) {
  func = call, func_user = user;
  return *this;
}

Menu &Menu::skinSet(const GuiSkinPtr &new_skin, Bool sub_objects) {
  skin = new_skin;
  // With sub_objects false, the list and the submenus keep the skins they had.
  if (!sub_objects) return *this;
  list.skinSet(new_skin);
  for (MenuElm &e : elms)
    if (e.menu) e.menu->skinSet(new_skin, true);
  return *this;
}

// Falls back to the GUI's skin. The result can still be null, and the callers here test for that.
GuiSkin *Menu::drawSkin() const { return skin.get() ? skin.get() : GUI.skin.get(); }

void Menu::copyFrom(const Menu &src) {
  // del() below would otherwise wipe the source before it is copied.
  if (this == &src) return;
  if (!src.type) return del();
  del();
  copyFields(src);
  type = GO_MENU;
  kb_mode = src.kb_mode, pointer_scroll = src.pointer_scroll, client_rect = src.client_rect;
  func = src.func, func_user = src.func_user;
  skin = src.skin;
  list = src.list;
  // The assignment above took over the source's list, so the parent has to be set to this menu
  // again.
  list.parent = this;
  elms.setNum(src.elms.elms());
  Mems<Bool> shown;
  shown.setNum(elms.elms());
  for (Int i = 0; i < elms.elms(); i++) {
    elms[i].copyFrom(src.elms[i], *this);
    shown[i] = !(elms[i].flags & MENU_HIDDEN);
  }
  // Points the list at this menu's own elements instead of the source's. Skipped without elements,
  // as for a menu filled by setData.
  if (elms.elms()) list.setData(elms.data(), elms.elms(), Int(sizeof(MenuElm)), shown, true);
}

void Menu::del() {
  // Done before elms.del(), because GUI.menu may be one of the submenus that are about to be
  // destroyed.
  if (GUI.menu && contains(GUI.menu)) GUI.menu = nullptr;
  skin.clear();
  list.del();
  elms.del();
  GuiObj::del();
  client_rect = Rect();
  kb_mode = pointer_scroll = false;
  owner = nullptr;
  func = nullptr, func_user = nullptr;
  base_level = 2;
}

void Menu::show() {
  // Leaves at once if already shown, so a repeated call does not reset the current row.
  if (visible) return;
  list.cur = -1;
  GuiObj::show();
}

void Menu::activate() {
  if (!type) return;
  GuiObj::activate();
  GUI.menu = this;
  GUI.kb = &list;
  RefreshFocusWindows();
}

void Menu::deactivate() {
  GuiObj::deactivate();
  if (GUI.menu && contains(GUI.menu)) GUI.menu = nullptr;
  // Submenus are hidden along with their menu, so closing an outer menu takes the open ones below
  // it away.
  for (MenuElm &e : elms)
    if (e.menu) e.menu->hide();
  GuiObj::hide();
}

void Menu::rectSet(const Rect &r) {
  Rect pad(Vec2(0, 0), Vec2(0, 0));
  Flt padding = 0;
  if (const GuiSkin *s = drawSkin()) {
    if (const Panel *panel = s->menu.normal.get()) panel->innerPadding(r, pad);
    padding = s->menu.padding;
  }
  // The panel's inner padding and the skin's padding both come off each side: with 0.05 and 0.02,
  // a width from 0 to 1 leaves 0.07 to 0.93.
  client_rect = Rect(Vec2(r.min.x + pad.min.x + padding, r.min.y + pad.min.y + padding),
                     Vec2(r.max.x - pad.max.x - padding, r.max.y - pad.max.y - padding));
  // When the padding exceeds the space the edges cross; both are then put at their midpoint, 0.3
  // and 0.1 becoming 0.2, so the width is zero and not negative.
  if (client_rect.min.x > client_rect.max.x) client_rect.min.x = client_rect.max.x = (client_rect.min.x + client_rect.max.x) / 2;
  if (client_rect.min.y > client_rect.max.y) client_rect.min.y = client_rect.max.y = (client_rect.min.y + client_rect.max.y) / 2;
  GuiObj::rectSet(r);
}

void Menu::childRectChanged(const Rect *, const Rect *, GuiObj &child) {
  // The menu takes its size from the list alone; changes of other children are ignored.
  if (&child != &list) return;
  Vec2 borders(0, 0);
  Flt padding = 0;
  if (const GuiSkin *s = drawSkin()) {
    if (const Panel *panel = s->menu.normal.get()) borders = panel->paddingSize();
    padding = s->menu.padding;
  }
  const Vec2 list_size(list.rect.max.x - list.rect.min.x, list.rect.max.y - list.rect.min.y);
  // The reverse of rectSet's insets: a list 0.5 wide with borders totalling 0.1 and padding 0.02
  // makes a menu 0.64 wide.
  size(list_size + borders + Vec2(2 * padding, 2 * padding));
}

// Goes through rectSet so that client_rect moves along with rect.
void Menu::move(const Vec2 &delta) { rectSet(Rect(rect.min + delta, rect.max + delta)); }

void Menu::moveBy(const Vec2 &wanted) {
  Vec2 d = wanted;
  // Right and bottom are corrected before left and top, so the later pair wins when the menu is
  // larger than the screen. With D.w = 1 and a menu from 0 to 2.4, the right edge asks for -1.4,
  // then the left edge limits it to -1.
  if (rect.max.x + d.x > D.w) d.x = D.w - rect.max.x;
  if (rect.min.y + d.y < -D.h) d.y = -D.h - rect.min.y;
  if (rect.min.x + d.x < -D.w) d.x = -D.w - rect.min.x;
  if (rect.max.y + d.y > D.h) d.y = D.h - rect.max.y;
  move(d);
}

// y grows upwards, so max.y is the top: p is the upper left corner here and the upper right one in
// posRU.
void Menu::pos(const Vec2 &p) { moveBy(Vec2(p.x - rect.min.x, p.y - rect.max.y)); }
void Menu::posRU(const Vec2 &p) { moveBy(Vec2(p.x - rect.max.x, p.y - rect.max.y)); }

void Menu::posAround(const Rect &r, Flt align) {
  // Maps align from -1..1 to a weight: 1 lines up the left edges, -1 the right edges, and 0 takes
  // the middle of the two.
  const Flt t = (align + 1) / 2;
  // It is the client area, not the outer border, that is lined up with r.
  const Flt left_aligned = r.min.x - (client_rect.min.x - rect.min.x);
  const Flt right_aligned = r.max.x - (client_rect.max.x - rect.min.x);
  const Flt x = left_aligned * t + right_aligned * (1 - t);
  const Flt h = rect.max.y - rect.min.y;
  const auto on_screen = [](Flt bottom, Flt top) {
    // The visible part of a vertical span: with D.h = 1, a span from -1.2 to -0.8 has 0.2 on
    // screen.
    const Flt seen = (top < D.h ? top : D.h) - (bottom > -D.h ? bottom : -D.h);
    return seen > 0 ? seen : 0;
  };
  Flt top = r.min.y;
  // Below r is the default; the menu goes above only if that shows more of it by over WidgetEps,
  // so a tie stays below.
  if (on_screen(r.min.y - h, r.min.y) < on_screen(r.max.y, r.max.y + h) - WidgetEps) top = r.max.y + h;
  pos(Vec2(x, top));
}

const MenuElm *Menu::find(const Str &path, const Menu *&holder) const {
  Str rest;
  const Str head = MenuPathHead(path, rest);
  // Searched from the end, so the last of several elements with the same name is found.
  for (Int i = elms.elms() - 1; i >= 0; i--) {
    const MenuElm &e = elms[i];
    if (Compare(static_cast<CChar *>(e.name), static_cast<CChar *>(head), false)) continue;
    // A path with a trailing separator also ends here: "File/" finds the element File itself.
    if (!rest.length()) {
      holder = this;
      return &e;
    }
    // The search does not go back to an earlier element of the same name if this one has no
    // submenu or the rest is not found in it.
    return e.menu ? e.menu->find(rest, holder) : nullptr;
  }
  return nullptr;
}

Menu &Menu::set(const Str &path, Bool on, Bool quiet) {
  const Menu *holder = nullptr;
  // Setting the state an element already has does nothing, so its calls run only on a real change.
  if (MenuElm *e = const_cast<MenuElm *>(find(path, holder)); e && e->on != on) {
    e->on = on;
    if (!quiet) e->runCalls();
  }
  return *this;
}

Bool Menu::get(const Str &path) const {
  const Menu *holder = nullptr;
  const MenuElm *e = find(path, holder);
  // False for an element that is off and for a path that is not found; exists tells the two apart.
  return e && e->on;
}

Bool Menu::exists(const Str &path) const {
  const Menu *holder = nullptr;
  return find(path, holder) != nullptr;
}

void Menu::closeAll() {
  Menu *outer = this;
  for (GuiObj *p = this; p;) {
    if (p->type == GO_MENU) {
      outer = static_cast<Menu *>(p);
      // The owner is preferred to the parent, so the climb continues through whatever object
      // opened the menu. Objects that are not menus are passed over, and outer ends as the last
      // menu met.
      p = outer->owner ? outer->owner : p->parent;
    } else {
      p = p->parent;
    }
  }
  outer->deactivate();
}

void Menu::notify(const Str &name) {
  Str path = name;
  const Menu *from = this;
  for (GuiObj *p = parent; p && p->type == GO_MENU; p = p->parent) {
    const Menu &up = *static_cast<const Menu *>(p);
    const MenuElm *holder = nullptr;
    for (const MenuElm &e : up.elms)
      if (e.menu == from) holder = &e;
    // A parent menu with no element that opens this one breaks the path, and no callback is made.
    if (!holder) return;
    // Prepends one level per parent menu: "New" in the submenu of File becomes "File\New", a form
    // that MenuPathHead can split again.
    path = holder->name + u"\\" + path;
    from = &up;
  }
  for (const GuiObj *p = this; p && p->type == GO_MENU; p = p->parent) {
    const Menu &m = *static_cast<const Menu *>(p);
    // The nearest menu with a callback gets the call and the climb stops there. The path still
    // starts at the outermost menu, even if the callback belongs to an inner one.
    if (m.func) return m.func(path, m.func_user);
  }
}
}  // namespace XN
