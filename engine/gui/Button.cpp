/*
 * Turns a frame's mouse, keyboard and touch input into a button's state and callback. update
 * gathers the input into one ButtonInput, lets the mode decide what on becomes and whether the
 * button fires, and trigger then plays the sound and calls or queues func. Setting pushed asks for
 * one firing at the next update, as if the user had pressed.
 */
#include "gui/Button.h"

#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
namespace {
// What the pointers and keys did to a button in this frame.
struct ButtonInput {
  Bool held = false, pushed = false, released = false, hover = false;
};

ButtonInput GatherInput(Button &b) {
  ButtonInput in;
  const Bool click = b.mode == BUTTON_CLICK;
  if (GUI.ms == &b) {
    in.hover = true;
    // A click button shows as held only while the pointer is over it; the other modes stay held
    // when the pointer is dragged off.
    in.held = Ms.b(0) && (!click || GUI.ms_over == &b);
    in.pushed = Ms.bp(0);
    in.released = Ms.br(0) && GUI.ms_over == &b;
  }
  if (GUI.kb == &b) {
    const Byte enter = GuiKeys().enter;
    if (b.mode == BUTTON_HOLD && Kb.b(enter)) in.held = true;
    if (Kb.bp(enter)) {
      Kb.eat(enter);
      // A key press counts as push, hold and release at once, so click buttons, which wait for a
      // release, fire in the same frame as the others.
      in.held = in.pushed = in.released = true;
    }
  }
  // Touches report no hovering here.
  for (Int i = Touches.elms() - 1; i >= 0; i--) {
    const Touch &t = Touches[i];
    if (t.guiObj != &b) continue;
    const Bool over = GUI.objAt(t.pos) == &b;
    if (t.on() && (!click || over)) in.held = true;
    if (t.rs() && over) {
      in.released = true;
      if (t.scrolled) in.pushed = true;  // a scrolling touch reports its push with the release
    }
    if (t.pd() && !t.scrolled) in.pushed = true;
  }
  return in;
}
}  // namespace

void Button::clearButton() {
  mode = BUTTON_CLICK, sound = true, color = Color(255, 255, 255, 255), text_align = 0, text_size = 1;
  pushed = on = vertical = immediate = false;
  focusable = pixel_align = true;
  skin_kind = 0, lit = 0, user = nullptr, func = nullptr;
}

void Button::del() {
  text.del();
  image.clear();
  skin.clear();
  GuiObj::del();
  clearButton();
}

Button &Button::create(const Str &caption) {
  // Runs first and empties text, so caption must not refer to this button's own text.
  del();
  type = GO_BUTTON;
  skin_kind = 0;
  visible = true;
  rect = Rect(Vec2(0, -0.06f), Vec2(0.3f, 0));
  text = caption;
  return *this;
}

Button &Button::operator=(const Button &src) {
  if (this == &src) return *this;
  if (!src.type) {
    del();
    return *this;
  }
  copyFields(src);
  type = GO_BUTTON;
  mode = src.mode, sound = src.sound, color = src.color, text_align = src.text_align, text_size = src.text_size;
  text = src.text, image = src.image, skin = src.skin;
  pushed = src.pushed, on = src.on, vertical = src.vertical, focusable = src.focusable, pixel_align = src.pixel_align;
  immediate = src.immediate, skin_kind = src.skin_kind, lit = src.lit, user = src.user, func = src.func;
  return *this;
}

void Button::copyShared(const GuiObj &src) {
  if (const Button *b = dynamic_cast<const Button *>(&src))
    *this = *b;
  else
    GuiObj::copyShared(src);
}

Button &Button::funcSet(void (*f)(Ptr), Ptr u, Bool at_once) {
  func = f, user = u, immediate = at_once;
  return *this;
}

Button &Button::set(Bool state, Bool quiet) {
  // Only toggles have a state to set, and setting the present state again triggers nothing.
  if (mode != BUTTON_TOGGLE || on == state) return *this;
  on = state;
  if (!quiet) trigger();
  return *this;
}

Button &Button::focusableSet(Bool can) {
  focusable = can;
  if (!can && GUI.kb == this) kbClear();
  return *this;
}

Button &Button::imageSet(const ImagePtr &picture) {
  image = picture;
  return *this;
}

Button &Button::setText(const Str &caption) {
  text = caption;
  return *this;
}

Button &Button::setPlain() {
  type = GO_BUTTON;
  skin_kind = 0;
  return *this;
}

GuiSkin *Button::drawSkin() const { return skin.get() ? skin.get() : GUI.skin.get(); }

void Button::disabling(Bool now_disabled) {
  // update returns early for a disabled button, so a held state would stay on; a toggle keeps on
  // because it is its value.
  if (now_disabled && mode != BUTTON_TOGGLE) on = false;
}

void Button::enabled(Bool state) {
  if (state == !disabled) return;
  disabling(!state);
  GuiObj::enabled(state);
}

void Button::disabledSet(Bool state) {
  if (state == disabled) return;
  disabling(state);
  GuiObj::disabledSet(state);
}

void Button::trigger() {
  // Hold buttons fire in every frame they are held, so a sound would repeat each frame.
  if (sound && mode != BUTTON_HOLD && skin_kind == 0) GUI.playClickSound();
  if (!func) return;
  // Runs inside update, which still writes lit afterwards, so an immediate callback must not
  // delete the button.
  if (immediate) func(user);
  else GUI.addFuncCall(func, user);
}

void Button::update(const GuiPC &gpc) {
  const Bool requested = pushed;
  // Cleared before the disabled test, so a request made while the button is disabled is dropped
  // instead of firing later.
  pushed = false;
  if (disabled || !gpc.enabled) return;
  const ButtonInput in = GatherInput(*this);
  Bool fire = false;
  switch (mode) {
    case BUTTON_CLICK:
      fire = in.released || requested;
      on = in.held;
      break;
    case BUTTON_HOLD:
      // Taking pushed as well as held catches a press that is already over within the frame.
      on = fire = in.pushed || in.held || requested;
      break;
    case BUTTON_TOGGLE:
      if (in.pushed || requested) on = !on, fire = true;
      break;
    case BUTTON_PRESS:
      if (in.pushed || requested) on = fire = true;
      else on = in.held;
      break;
  }
  if (fire) trigger();
  // Full while hovered, then lowered by one step per update; the comparison stops it at 0.
  lit = in.hover ? 1 : (lit > GUI.highlight_step ? lit - GUI.highlight_step : 0);
}
}  // namespace XN
