/*
 * Holds a two-state box whose input, state and picture meet in a few members. Each frame update
 * turns a key, mouse or touch event into toggle, which flips on, clears mixed and reports through
 * call; set takes the same path from code. draw only reads that state to pick the skin's picture.
 * Both changing methods store the state before they report, so an immediate callback sees the new
 * value.
 */
#include "gui/CheckBox.h"

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/PanelImage.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
CheckBox &CheckBox::create(Bool state) {
  del();
  on = state;
  type = GO_CHECKBOX;
  visible = true;
  rect = Rect(Vec2(0, -0.04f), Vec2(0.04f, 0));
  return *this;
}

void CheckBox::del() {
  skin.clear();
  GuiObj::del();
  on = mixed = immediate = focusable = false;
  lit = 0, user = nullptr, func = nullptr;
}

// Copying a box that was never created deletes this one, so an empty source gives an empty copy.
// The type is set last of the basics, once the shared fields are in.
CheckBox &CheckBox::operator=(const CheckBox &src) {
  if (this == &src) return *this;
  if (!src.type) {
    del();
    return *this;
  }
  copyFields(src);
  type = GO_CHECKBOX;
  skin = src.skin;
  on = src.on, mixed = src.mixed, immediate = src.immediate, focusable = src.focusable;
  lit = src.lit, user = src.user, func = src.func;
  return *this;
}

// A source of another kind has no box state to give, so only the common GuiObj part is taken.
void CheckBox::copyShared(const GuiObj &src) {
  if (const CheckBox *c = dynamic_cast<const CheckBox *>(&src))
    *this = *c;
  else
    GuiObj::copyShared(src);
}

CheckBox &CheckBox::call() {
  GUI.playClickSound();
  WidgetCall(func, user, immediate);
  return *this;
}

CheckBox &CheckBox::set(Bool state, Bool quiet) {
  // A mixed box passes even when on already equals the state: set(true) on a mixed box with on
  // true clears mixed and still reports.
  if (on == state && !mixed) return *this;
  on = state;
  mixed = false;
  if (!quiet) call();
  return *this;
}

CheckBox &CheckBox::toggle(Bool quiet) {
  // While mixed, on still holds its last value and that is what flips: a mixed box with on false
  // becomes on.
  on = !on;
  mixed = false;
  if (!quiet) call();
  return *this;
}

CheckBox &CheckBox::funcSet(void (*f)(Ptr), Ptr u, Bool at_once) {
  func = f, user = u, immediate = at_once;
  return *this;
}

CheckBox &CheckBox::focusableSet(Bool can) {
  focusable = can;
  if (!can && GUI.kb == this) kbClear();
  return *this;
}

void CheckBox::update(const GuiPC &gpc) {
  const Bool active = !disabled && gpc.enabled;
  if (active) {
    // Key and mouse share one toggle, so both in the same frame flip once, and touches are then
    // not looked at.
    if ((GUI.kb == this && Kb.curChar == u' ') || (GUI.ms == this && Ms.bp(0))) {
      toggle();
    } else {
      for (Int i = Touches.elms() - 1; i >= 0; i--) {
        const Touch &t = Touches[i];
        // A touch that scrolls counts on its release instead of its push. Each qualifying touch
        // flips, so two in one frame restore the state.
        if (t.guiObj == this && (t.scrolled ? t.rs() : t.pd())) toggle();
      }
    }
  }
  lit = WidgetLit(active && GUI.ms == this, lit);
}

void CheckBox::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  GuiSkin *s = WidgetSkin(skin);
  if (!s) return;
  const GuiSkin::CheckBox &record = s->checkbox;
  // Mixed takes precedence over on. A skin without the chosen picture draws nothing, not even the
  // keyboard highlight.
  const PanelImage *image = (mixed ? record.multi : on ? record.on : record.off).get();
  if (!image) return;
  Rect r(rect.min + gpc.offset, rect.max + gpc.offset), extent = r;
  image->extendedRect(r, extent);
  if (!WidgetSeen(extent, gpc.clip)) return;
  D.clip(&gpc.clip);
  D.screenAlignToPixel(r);
  image->draw(disabled || !gpc.enabled ? record.disabled_color : record.normal_color, WidgetLitColor(*s, lit), r);
  if (GUI.kb == this && GUI.draw_keyboard_highlight) GUI.draw_keyboard_highlight(*this, r, s);
}
}  // namespace XN
