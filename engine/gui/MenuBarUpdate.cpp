// MenuBar's frame: keyboard arming, the lit entry, opening menus, and its drawing (MenuBar.h).
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/MenuBar.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
namespace {
// Runs the bar each frame and draws it. An update first handles the Alt key, then picks the lit
// entry from a pending request, the mouse or the open menu, then opens a menu if needed, and
// finally treats touches. open_request carries a wish from the keyboard or from the menus into the
// update, which clears it at the end, while open remembers the result for the next frame. Drawing
// uses the positions computed by the layout and the lit entry chosen here.
Bool AnyMouseState() {
  for (Int b = 0; b <= 2; b++)
    if (Ms.b(b) || Ms.bp(b) || Ms.br(b)) return true;
  return false;
}
}  // namespace

Int MenuBar::entryAt(const Vec2 &pos) const {
  const Rect bar = screenRect();
  if (pos.y < bar.min.y || pos.y > bar.max.y) return -1;
  for (Int i = 0; i < entries(); i++) {
    const MenuBarElm &e = entry(i);
    // A hidden entry shares its x with the one after it, so it must be skipped before the position
    // test.
    if (e.hidden || e.menu.disabled) continue;
    // Both edges count, so a point exactly on a shared border goes to the entry on the left.
    if (pos.x >= bar.min.x + e.x && pos.x <= bar.min.x + e.x + e.width) return i;
  }
  return -1;
}

Int MenuBar::openEntry() const {
  if (!GUI.menu) return -1;
  for (Int i = 0; i < entries(); i++)
    if (entry(i).menu.contains(GUI.menu)) return i;
  return -1;
}

void MenuBar::openMenu(Int i, Bool by_pointer) {
  Menu &m = entry(i).menu;
  const Rect bar = screenRect();
  const Flt left = bar.min.x + entry(i).x;
  // The rectangle spans the entry's width and the bar's full height, so the menu lands clear of
  // the bar above or below it.
  m.posAround(Rect(Vec2(left, bar.min.y), Vec2(left + entry(i).width, bar.max.y)), 1);
  m.activate();
  m.list.cur = by_pointer || !m.list.visible_elms ? -1 : 0;
}

void MenuBar::keyboardArming(Bool any_open) {
  const GuiKeyNumbers &keys = GuiKeys();
  const GuiObj *window = const_cast<MenuBar *>(this)->first(GO_WINDOW);
  if ((Kb.bp(keys.lalt) || Kb.bp(keys.menu)) && window == GUI.menubar_window && visibleFull()) {
    alt_armed = true;
    // The press itself only arms; cancelling and release are examined from the next frame on.
    return;
  }
  if (!alt_armed) return;
  const Bool other_key = Kb.curVK && Kb.curVK != GuiVirtualKeys().lalt && Kb.curVK != GuiVirtualKeys().menu;
  // Another key, a typed character, a modifier or a mouse button while Alt is held means Alt is
  // part of some other action, so its release must not open a menu.
  if (Kb.curChar || other_key || Kb.ctrl || Kb.shift || Kb.win || Kb.b(keys.find) || AnyMouseState()) {
    alt_armed = false;
  } else if (Kb.br(keys.lalt) || Kb.br(keys.menu)) {
    alt_armed = false;
    if (any_open) {
      activate();  // closes the open menu
    } else {
      // The condition on open_request stops the loop at the first visible entry and leaves a
      // request that is already pending alone.
      for (Int i = 0; i < entries() && open_request < 0; i++)
        if (!entry(i).hidden) open_request = i;
    }
  }
}

void MenuBar::update(const GuiPC &gpc) {
  if (disabled || !gpc.enabled) return;
  keyboardArming(openEntry() >= 0);
  // Asked again because the arming step may just have closed the menu.
  const Bool any_open = openEntry() >= 0;
  if (open_request >= 0) {
    // A request wins over the mouse. While a menu is open, a mouse at rest on the bar does not
    // count either, or it would pull the choice back from an entry reached by keyboard.
    lit = open_request;
  } else if (GUI.ms != this || (any_open && !WidgetMouseMoved())) {
    lit = open;
  } else {
    lit = entryAt(Ms.pos);
    if (lit < 0) lit = open;
  }
  // With no menu open, hovering only lights an entry. Once one is open, lighting a different entry
  // is enough to switch to it.
  if (lit >= 0 && lit < entries() && lit != open && (Ms.bp(0) || any_open || open_request >= 0)) {
    // Switching by hover or by request is not a click, so the cursor then starts on row 0 if there
    // are rows.
    const Bool by_mouse = Ms.bp(0) && open_request < 0;
    openMenu(lit, by_mouse);
    if (by_mouse) Ms.eat(0);
  }
  // Touches the bar owns: a push on the open entry closes it; a push, or any touch while a menu
  // is open, opens the entry under it.
  for (Int t = Touches.elms() - 1; t >= 0; t--) {
    const Touch &touch = Touches[t];
    const Int i = touch.guiObj == this ? entryAt(touch.pos) : -1;
    if (i < 0) continue;
    if (touch.pd() && i == open) activate();
    else if ((touch.pd() || openEntry() >= 0) && i != openEntry()) openMenu(i, true);
  }
  // Cleared only after use, so a request made by a menu later in the frame survives until the next
  // update.
  open_request = -1;
  open = openEntry();
}

void MenuBar::draw(const GuiPC &gpc) {
  const GuiSkin *s = drawSkin();
  if (!visible || !gpc.visible || !s) return;
  D.clip(&gpc.clip);
  const Rect bar(rect.min + gpc.offset, rect.max + gpc.offset);
  const GuiSkin::MenuBar &look = s->menubar;
  if (const PanelImage *background = look.background.get()) background->draw(look.background_color, Color(0, 0, 0, 0), bar);
  else if (look.background_color.a) bar.draw(look.background_color, true);
  const TextStyle *text_style = look.text_style.get();
  // Without a text style the background is still drawn, but neither texts nor the highlight.
  if (!text_style) return;
  const Flt h = rect.max.y - rect.min.y;
  TextStyle style = *text_style;
  style.size = Vec2(h * look.text_size, h * look.text_size);
  style.alignment = Vec2(0, 0);
  for (Int i = 0; i < entries(); i++) {
    const MenuBarElm &e = entry(i);
    if (e.hidden) continue;
    const Rect span(Vec2(bar.min.x + e.x, bar.min.y), Vec2(bar.min.x + e.x + e.width, bar.max.y));
    if (i == lit) {
      if (const PanelImage *highlight = look.highlight.get()) highlight->draw(look.highlight_color, Color(0, 0, 0, 0), span);
      else if (look.highlight_color.a) span.draw(look.highlight_color, true);
    }
    const Vec2 centre = (span.min + span.max) * 0.5f;
    style.draw(centre.x, centre.y, static_cast<CChar *>(e.display_name));
  }
}
}  // namespace XN
