// ComboBox: its menu, selection, stepping and frame (ComboBox.h).
#include "gui/ComboBox.h"

#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/GuiWidget.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
Bool SameText(const Str &a, const Str &b, Bool case_sensitive) {
  return !Compare(static_cast<CChar *>(a), static_cast<CChar *>(b), case_sensitive);
}

// The last component of a menu path ('/' or '\\' between components).
Str PathTail(const Str &path) {
  // Without a separator start stays 0 and the whole path is returned; "File/Open" gives "Open",
  // and a path ending in a separator gives an empty text.
  Int start = 0;
  for (Int i = 0; i < path.length(); i++)
    if (path[i] == u'/' || path[i] == u'\\') start = i + 1;
  Str part;
  for (Int i = start; i < path.length(); i++) part += path[i];
  return part;
}
}  // namespace

void ComboBox::clearCombo() {
  flags = COMBOBOX_MOUSE_WHEEL, menu_align = 1, changed_immediate = false, sel = -1;
  changed_user = nullptr, changed = nullptr;
}

void ComboBox::del() {
  menu.del();
  Button::del();
  clearCombo();
}

// What create, a copy and a load share: the kind, the opener, the menu's reporting, skin, desktop
// and owner.
void ComboBox::link() {
  type = GO_COMBOBOX;
  skin_kind = 1;
  // The button's own callback slot is taken by the opener, which is why the owner's callback lives
  // in changed and goes through ComboBox::funcSet.
  Button::funcSet(Opened, this, immediate);
  // Only a missing menu is created, so one just copied keeps its rows.
  if (!menu.type) menu.create();
  menu.funcSet(Chosen, this);
  menu.skinSet(skin, true);
  if (GUI.desktop) *GUI.desktop += menu;
  menu.owner = this;
}

ComboBox &ComboBox::create() {
  del();
  Button::create(Str());
  link();
  // Toggle mode makes on mean that the menu is open; Opened and update depend on it.
  mode = BUTTON_TOGGLE;
  text_align = 1;
  return *this;
}

ComboBox &ComboBox::operator=(const ComboBox &src) {
  if (!copyStarts(src)) return *this;
  Button::operator=(src);
  flags = src.flags, menu_align = src.menu_align, sel = src.sel;
  changed_immediate = src.changed_immediate, changed_user = src.changed_user, changed = src.changed;
  menu.copyFrom(src.menu);
  // Runs after the copies, so that the opener and the menu report to this box with this box as
  // their user pointer.
  link();
  return *this;
}

void ComboBox::copyShared(const GuiObj &src) {
  if (const ComboBox *box = dynamic_cast<const ComboBox *>(&src)) *this = *box;
  else Button::copyShared(src);
}

ComboBox &ComboBox::funcSet(void (*f)(Ptr), Ptr u, Bool at_once) {
  changed = f, changed_user = u, changed_immediate = at_once;
  return *this;
}

ComboBox &ComboBox::setData(CChar8 *names[], Int count) {
  menu.setData(names, count);
  // Checks the old selection against the new rows: an index still in range stays and its text is
  // refreshed, one beyond the end becomes -1. The owner is not called.
  return set(sel, true);
}

ComboBox &ComboBox::setData(CChar *names[], Int count) {
  menu.setData(names, count);
  return set(sel, true);
}

ComboBox &ComboBox::clear() {
  menu.list.clear(false);
  return *this;
}

ComboBox &ComboBox::skinSet(const GuiSkinPtr &new_skin, Bool sub_objects) {
  skin = new_skin;
  if (sub_objects) menu.skinSet(new_skin, true);
  return *this;
}

Str ComboBox::rowText(Int row) {
  const ListColumn *column = menu.nameColumn();
  CPtr data = menu.list.visToData(row);
  return column && data ? column->md.asText(data) : Str();
}

void ComboBox::showSel() {
  if (flags & COMBOBOX_CONST_TEXT) return;
  text = rowText(sel);
}

void ComboBox::callChanged() { WidgetCall(changed, changed_user, changed_immediate); }

ComboBox &ComboBox::set(Int index, Bool quiet) {
  // Every index outside the rows means no selection: with 3 rows, 3 becomes -1.
  if (index < -1 || index >= menu.list.visible_elms) index = -1;
  if (index == sel) {
    // An unchanged index may stand for a row whose text changed, so the caption is refreshed
    // without a call. At -1 it is left alone, which preserves an unknown text kept by the other
    // set.
    if (sel >= 0) showSel();
    return *this;
  }
  sel = index;
  showSel();
  if (!quiet) callChanged();
  return *this;
}

ComboBox &ComboBox::set(const Str &wanted, Bool keep_unknown, Bool quiet) {
  // Searched from the end without regard to case, so of several rows with equal names the last is
  // chosen.
  for (Int row = menu.list.visible_elms - 1; row >= 0; row--)
    if (SameText(rowText(row), wanted, false)) return set(row, quiet);
  // No row matches from here on. A caption that already equals the wanted text, case included,
  // counts as no change.
  if (SameText(text, wanted, true)) return *this;
  sel = -1;
  if (!(flags & COMBOBOX_CONST_TEXT)) text = keep_unknown ? wanted : Str();
  if (!quiet) callChanged();
  return *this;
}

void ComboBox::Opened(Ptr user) {
  ComboBox &box = *static_cast<ComboBox *>(user);
  if (box.on) {
    // Clears the list's current row before the menu is placed and shown, so each opening starts
    // without one.
    box.menu.list.cur = -1;
    box.menu.posAround(box.screenRect(), box.menu_align);
    box.menu.activate();
  } else {
    box.menu.hide();
  }
}

void ComboBox::Chosen(const Str &path, Ptr user) {
  ComboBox &box = *static_cast<ComboBox *>(user);
  Str rest;
  // The first component finds the top-level row and the last becomes the caption: "File/Open"
  // selects the row "File" and shows "Open".
  const Str head = MenuPathHead(path, rest), last = PathTail(path);
  Int row = box.menu.list.visible_elms - 1;
  while (row >= 0 && !SameText(box.rowText(row), head, false)) row--;
  // The row alone is not enough, because two entries of one submenu share a row and differ only in
  // the caption.
  if (row == box.sel && SameText(box.text, last, true)) return;
  box.sel = row;
  if (!(box.flags & COMBOBOX_CONST_TEXT)) box.text = last;
  box.callChanged();
}

void ComboBox::step(Int dir) {
  // Steps past disabled entries and submenus and stops at either end without wrapping. From -1 a
  // step down starts at row 0, while a step up finds nothing.
  for (Int i = sel + dir; i >= 0 && i < menu.list.visible_elms; i += dir) {
    // Rows are MenuElm objects only when the menu has its own elements; with data set from outside
    // the cast would be wrong.
    if (menu.elms.elms()) {
      const MenuElm *e = static_cast<const MenuElm *>(menu.list.visToData(i));
      if (e && (e->disabled || e->menu)) continue;
    }
    set(i, false);
    return;
  }
}

void ComboBox::rectSet(const Rect &r) {
  GuiObj::rectSet(r);
  if (menu.list.columns.elms() && !menu.elms.elms()) menu.list.setRects();
}

GuiObj *ComboBox::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  GuiObj *hit = GuiObj::test(gpc, pos, mouse_wheel);
  // Set after the base test, so the box takes the wheel over whatever that test chose.
  if (hit && (flags & COMBOBOX_MOUSE_WHEEL)) mouse_wheel = this;
  return hit;
}

void ComboBox::update(const GuiPC &gpc) {
  const GuiPC own(gpc, visible, !disabled);
  if (!own.enabled) return;
  // Taken before the button's update, so a box opened in this frame is not closed again below by a
  // GUI.menu that may not be its own yet.
  const Bool was_on = on;
  Button::update(gpc);
  if (!own.visible) return;
  const GuiKeyNumbers &keys = GuiKeys();
  if (GUI.kb == this) {
    if (Kb.bp(keys.up)) step(-1);
    if (Kb.bp(keys.down)) step(1);
  }
  // A positive wheel value moves to the previous row, a negative one to the next.
  if (GUI.wheel == this && Ms.wheel) step(Ms.wheel > 0 ? -1 : 1);
  // The open menu has gone elsewhere, so the toggle is released. Quiet, because triggering would
  // run Opened for a menu that is no longer current.
  if (was_on && !menu.contains(GUI.menu)) Button::set(false, true);
}
}  // namespace XN
