// A menu's frame: wheel and edge scrolling, the activation of rows by pointer and keys, sub-menus
// opening beside their rows, the elements' shortcuts; its drawing and hit test.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiWidget.h"
#include "gui/ComboBox.h"
#include "gui/GuiKeys.h"
#include "gui/GuiSkin.h"
#include "gui/Menu.h"
#include "gui/MenuBar.h"
#include "gui/Panel.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/Time.h"

namespace XN {
namespace {

// Drives an open menu for one frame and draws and hit-tests it. update scrolls the menu by moving
// it as a whole, lets the list settle its cursor, turns a release or key into a row activation,
// and then shows or hides sub-menus to match the cursor. GUI.menu decides which menu of a chain
// reacts, and kb_mode whether sub-menus open by themselves. Parents update before their sub-menus,
// so input a parent has used must be eaten or a sub-menu would act on it again in the same frame.
Flt Smaller(Flt a, Flt b) { return a < b ? a : b; }

// A menu is not a child of the object that opened it, so its context does not tell whether that
// object is disabled. Walking up from the owner covers this: a combo box in a disabled window has
// a disabled menu. No owner counts as enabled.
Bool OwnerChainEnabled(const GuiObj *owner) {
  for (const GuiObj *p = owner; p; p = p->parent)
    if (p->disabled) return false;
  return true;
}
}  // namespace

GuiPC Menu::listContext(const GuiPC &gpc) const {
  GuiPC c;
  c.visible = gpc.visible && visible;
  c.enabled = gpc.enabled && !disabled && OwnerChainEnabled(owner);
  c.clip = c.client_rect = client_rect;
  // Rows are laid out from the left-top corner, with y falling below zero down the list.
  c.offset = Vec2(client_rect.min.x, client_rect.max.y);
  return c;
}

void Menu::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  // The menu is in screen coordinates and may reach past its owner, so no container's clip
  // applies.
  D.clip(nullptr);
  if (const GuiSkin *s = drawSkin()) {
    if (const Panel *panel = s->menu.normal.get()) panel->draw(s->menu.normal_color, rect);
    else if (s->menu.normal_color.a) rect.draw(s->menu.normal_color, true);
  }
  list.draw(listContext(gpc));
  // Sub-menus come after the list so that they cover it where they overlap.
  for (Int i = elms.elms() - 1; i >= 0; i--)
    if (elms[i].menu) elms[i].menu->draw(gpc);
}

GuiObj *Menu::test(const GuiPC &gpc, const Vec2 &p, GuiObj *&mouse_wheel) {
  if (!visible || !gpc.visible) return nullptr;
  // Sub-menus are drawn on top, so they are tested first, and outside this menu's own rectangle.
  for (MenuElm &e : elms)
    if (e.menu)
      if (GuiObj *hit = e.menu->test(gpc, p, mouse_wheel)) return hit;
  if (!WidgetHolds(rect, p)) return nullptr;
  // The menu takes the wheel unless the list or something in it claims it during its own test.
  mouse_wheel = this;
  GuiObj *hit = list.test(listContext(gpc), p, mouse_wheel);
  return hit ? hit : this;
}

// Measures from the panel's top, not the list's. With panel top 0.50, list top 0.48 and a row at
// -0.10, the row starts at 0.38 and the sub-menu's panel at 0.40; with the same 0.02 border its
// first row lines up at 0.38.
void Menu::placeSubMenu(Menu &sub, Int vis, Flt x) { sub.pos(Vec2(x, rect.max.y + list.rowLocalPos(vis).y)); }

void Menu::activateRow(Bool pointer, Bool touch, Bool right, const Vec2 &at) {
  const GuiKeyNumbers &keys = GuiKeys();
  const Int row = list.cur;
  Bool sub_opened = false;
  // The unsigned comparison also rejects a cursor of -1.
  if (UInt(row) < UInt(list.visible_elms)) {
    if (elms.elms()) {
      MenuElm *e = static_cast<MenuElm *>(list.visToData(row));
      if (e && !e->disabled) {
        // Right never pushes an element. A row with both an action and a sub-menu is pushed by
        // mouse or Enter, while a touch opens its sub-menu.
        if ((e->flags & MENU_NO_ACTION) || right || (e->menu && (!e->hasAction() || touch))) {
          if (Menu *sub = e->menu) {
            const Flt w = sub->rect.max.x - sub->rect.min.x;
            // A pointer gets the sub-menu centred on it; keys get it at the right edge of the
            // list.
            placeSubMenu(*sub, row, pointer ? at.x - w / 2 : client_rect.max.x);
            sub->activate();
            sub->list.cur = !sub->list.visible_elms || touch ? -1 : 0;
            if (right) sub->kb_mode = true;
            // updateSubMenus hides the sub-menu of a menu in keyboard mode, so leaving the flag
            // set would close what was just opened.
            kb_mode = false;
            sub_opened = true;
          }
        } else {
          e->push();
          notify(e->name);
          // Togglable rows keep the menu open for further choices. The second test covers a
          // callback that has already closed this menu or opened another.
          if (!(e->flags & MENU_TOGGLABLE) && GUI.menu == this) closeAll();
        }
      }
    } else if (const ListColumn *column = nameColumn()) {
      notify(column->md.asText(list.visToData(row), column->precision));
      closeAll();
    }
  }
  // Right on a row that opened nothing goes on to the bar's next entry.
  if (right && !sub_opened)
    if (MenuBar *bar = MenuBar::Of(*this)) bar->stepOpen(1);
  // Eaten whatever happened above, since a sub-menu opened here is updated later in this frame and
  // would take the same press for its own row.
  Ms.eat(0);
  Kb.eat(keys.enter);
  Kb.eat(keys.right);
}

void Menu::edgeScroll(const Vec2 *pointer) {
  // The speed is 14 rows a second: with rows 0.1 high and a frame of 0.01 s, a step is 0.014.
  const Flt step = 14 * list.elm_height_base * Flt(Time.delta);
  if (pointer) {
    Flt top_border = 0;
    if (const GuiSkin *s = drawSkin())
      if (const Panel *panel = s->menu.normal.get()) {
        Rect pad;
        panel->innerPadding(rect, pad);
        top_border = pad.max.y;
      }
    // Scrolling starts within the top border plus one and a half rows of the screen edge: with D.h
    // 1, border 0.02 and rows of 0.08, f is 0.86. The clamp to 0 keeps the upper and lower zones
    // from overlapping.
    Flt f = D.h - top_border - 1.5f * list.elm_height_base;
    if (f < 0) f = 0;
    if (pointer->y >= f && rect.max.y > D.h) {
      const Flt d = rect.max.y - D.h;
      // Moves by no more than the part off screen, so the menu's edge stops exactly at the
      // screen's edge.
      move(Vec2(0, -(d < step ? d : step)));
    } else if (pointer->y <= -f && rect.min.y < -D.h) {
      const Flt d = -D.h - rect.min.y;
      move(Vec2(0, d < step ? d : step));
    }
    return;
  }
  if (UInt(list.cur) >= UInt(list.visible_elms)) return;
  // Without a pointer, the menu moves until the cursor's row is on screen.
  const Flt row_top = client_rect.max.y + list.rowLocalPos(list.cur).y, row_bottom = row_top - list.elm_height;
  if (row_top > D.h) move(Vec2(0, -Smaller(row_top - D.h, step)));
  else if (row_bottom < -D.h) move(Vec2(0, Smaller(-D.h - row_bottom, step)));
}

void Menu::updateSubMenus() {
  for (Int i = elms.elms() - 1; i >= 0; i--) {
    MenuElm &e = elms[i];
    Menu *sub = e.menu;
    if (!sub || sub->disabled) continue;
    const Int row = list.absToVis(i);
    // Moving the mouse onto a shown sub-menu hands control to it.
    if (GUI.menu == this && WidgetMouseMoved() && sub->visible && sub->contains(GUI.ms)) sub->activate();
    // While the open menu lies in this branch the cursor stays on the branch's row; otherwise the
    // next lines would hide it.
    if (sub->contains(GUI.menu)) list.cur = row;
    const Bool wanted = row >= 0 && row == list.cur && !kb_mode;
    // Sub-menus are placed only when they appear, so later scrolling is not undone.
    if (wanted == sub->visible) continue;
    if (!wanted) {
      sub->hide();
      continue;
    }
    sub->show();
    placeSubMenu(*sub, row, client_rect.max.x);
    // pos pulls the menu back onto the screen, so a left edge short of the requested one means no
    // room on the right. With the list's right edge at 1.2, a width of 0.5 and the screen ending
    // at 1.5, it lands at 1.0, and the left side is tried. If that is pulled back too, it returns
    // to the right and overlaps.
    if (sub->rect.min.x < client_rect.max.x - WidgetEps) {
      const Flt left = client_rect.min.x - (sub->rect.max.x - sub->rect.min.x);
      placeSubMenu(*sub, row, left);
      if (sub->rect.min.x > left + WidgetEps) placeSubMenu(*sub, row, client_rect.max.x);
    }
  }
}

void Menu::update(const GuiPC &gpc) {
  const GuiKeyNumbers &keys = GuiKeys();
  if (Ms.wheel && GUI.wheel == this) {
    const Flt dy = -list.elm_height * Ms.wheel;
    // Scrolls only if the list would still lie under the mouse afterwards, so the wheel cannot
    // push the menu out from under it. A wheel of 1 moves the menu down one row.
    if (WidgetHolds(Rect(client_rect.min + Vec2(0, dy), client_rect.max + Vec2(0, dy)), Ms.pos)) move(Vec2(0, dy));
  }
  // The keyboard of the open menu goes to its rows.
  if (GUI.menu == this && GUI.kb == this) GUI.kb = &list;
  const GuiPC own = listContext(gpc);
  list.update(own);
  // A disabled menu stops here, so its shortcuts and sub-menus get no update either.
  if (!own.enabled) return;
  if (own.visible) {
    if (elms.elms()) {
      if (WidgetMouseMoved()) kb_mode = false;
      if (GUI.menu == this) {
        if (Kb.curVK || Kb.curChar) kb_mode = true;
      } else if (WidgetMouseMoved() && list.contains(GUI.ms)) {
        activate();
      } else if (Kb.bp(keys.left) && GUI.menu && contains(GUI.menu) && GUI.menu != this) {
        // The cursor is put back after activate so that it stays on the row whose sub-menu was
        // open.
        const Int keep = list.cur;
        activate();
        list.cur = keep;
        // This menu is now the open one, and the Left handling further down would otherwise also
        // step the bar to its previous entry.
        Kb.eat(keys.left);
        kb_mode = true;
      }
    }
    if (GUI.menu == this) {
      if (Kb.bp(keys.up) || Kb.bp(keys.down) || Kb.bp(keys.left) || Kb.bp(keys.right)) pointer_scroll = false;
      const Vec2 *pointer = nullptr;
      for (const Touch &t : Touches)
        if (t.on() && WidgetHolds(rect, t.pos)) pointer = &t.pos;
      // Stays set while the mouse rests, so scrolling goes on at the edge until an arrow key is
      // pressed. A touch on the menu takes precedence over the mouse.
      if (!pointer && WidgetHolds(rect, Ms.pos) && WidgetMouseMoved()) pointer_scroll = true;
      if (!pointer && pointer_scroll) pointer = &Ms.pos;
      edgeScroll(pointer);

      const Touch *released = nullptr;
      for (const Touch &t : Touches)
        if (t.rs() && WidgetHolds(rect, t.pos)) released = &t;
      const Bool mouse_up = Ms.br(0) && WidgetHolds(rect, Ms.pos);
      const Bool enter = Kb.bp(keys.enter), right = Kb.bp(keys.right);
      if (mouse_up || released || enter || right) {
        // A finger does not hover, so the cursor is set from the place where it was lifted.
        if (released) list.cur = list.screenToVis(released->pos, &own);
        // Right counts only when no pointer release or Enter came in the same frame.
        activateRow(mouse_up || released, released != nullptr, right && !mouse_up && !released && !enter,
                    released ? released->pos : Ms.pos);
      } else if (MenuBar *bar = Kb.bp(keys.left) ? MenuBar::Of(*this) : nullptr) {
        bar->stepOpen(-1);
        Kb.eat(keys.left);
      } else if (Kb.bp(keys.escape) || Kb.bp(keys.back) || (Ms.bp(2) && WidgetHolds(rect, Ms.pos))) {
        Kb.eat(keys.escape);
        Kb.eat(keys.back);
        Ms.eat(2);
        closeAll();
      } else if (Ms.bp(1) && WidgetHolds(rect, Ms.pos) && parent) {
        // On a sub-menu, this goes back to the menu that holds it.
        parent->activate();
        Ms.eat(1);
      }
    }
    updateSubMenus();
  }
  // Only the outermost menu starts the shortcut search, as kbShortcuts goes down into sub-menus
  // itself. This is outside the visibility test, so closed menus respond too.
  if (!parent || parent->type != GO_MENU) {
    const GuiObj *window = nullptr;
    for (const GuiObj *p = this; p && !window; p = ChainUp(p))
      if (p->type == GO_WINDOW) window = p;
    if (window && window == GUI.menubar_window) kbShortcuts();
  }
  for (Int i = elms.elms() - 1; i >= 0; i--)
    if (elms[i].menu) elms[i].menu->update(gpc);
}

void Menu::kbShortcuts(Bool nearby) {
  if (nearby) nearbyShortcuts();
  if (disabled) return;
  for (Int i = elms.elms() - 1; i >= 0; i--) {
    MenuElm &e = elms[i];
    // A disabled element also cuts off the shortcuts in its sub-menu.
    if (e.disabled) continue;
    // If both shortcuts are pressed, only the first is eaten and the element is pushed once.
    const KeyShortcut *pressed = e.kbsc.pd() ? &e.kbsc : e.kbsc2.pd() ? &e.kbsc2 : nullptr;
    if (pressed) {
      Kb.eatShortcut(*pressed);
      e.push();
      notify(e.name);
    }
    if (e.menu) e.menu->kbShortcuts(false);
  }
}

void Menu::nearbyShortcuts() {
  const MenuBar *bar = MenuBar::Of(*this);
  if (!bar || !(bar->flags & MENUBAR_NEARBY_SHORTCUTS) || !bar->parent) return;
  // Starts one level above the bar's own parent, so the bar's siblings are not covered.
  for (GuiObj *up = bar->parent->parent; up; up = up->parent) {
    GuiObjChildren *list = up->children();
    for (Int i = 0; list && i < list->elms(); i++) {
      GuiObj *c = (*list)[i];
      if (c->disabled) continue;
      // Passing false keeps the search from spreading on from each menu it finds.
      if (ComboBox *box = c->type == GO_COMBOBOX ? dynamic_cast<ComboBox *>(c) : nullptr) box->menu.kbShortcuts(false);
      else if (MenuBar *other = c->type == GO_MENU_BAR ? dynamic_cast<MenuBar *>(c) : nullptr) other->kbShortcuts();
    }
  }
}
}  // namespace XN
