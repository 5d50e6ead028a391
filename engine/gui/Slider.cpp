/*
 * Holds a value from 0 to 1 that the wheel, keys, mouse and touches can change. Each input in
 * update computes a new value and passes it through change to set, which clamps it and queues func
 * only if it differs. The same rectangle and direction serve the knob's placing, the hit test and
 * the mapping from pointer to value, so they must stay in step.
 */
#include "gui/Slider.h"

#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/ImageFit.h"
#include "gui/PanelImage.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/Time.h"

namespace XN {
Slider &Slider::create() {
  del();
  type = GO_SLIDER;
  visible = true;
  // Assigned directly, without rectSet; this wide shape agrees with the vertical = false that del
  // left.
  rect = Rect(Vec2(0, -0.05f), Vec2(0.3f, 0));
  return *this;
}

void Slider::del() {
  skin.clear();
  GuiObj::del();
  vertical = focusable = false;
  value = lit = 0;
  user = nullptr, func = nullptr;
}

// Copying from a slider that was never created deletes this one. The value is copied without
// queuing func.
Slider &Slider::operator=(const Slider &src) {
  if (this == &src) return *this;
  if (!src.type) {
    del();
    return *this;
  }
  copyFields(src);
  type = GO_SLIDER;
  skin = src.skin;
  vertical = src.vertical, focusable = src.focusable, value = src.value, lit = src.lit;
  user = src.user, func = src.func;
  return *this;
}

void Slider::copyShared(const GuiObj &src) {
  if (const Slider *s = dynamic_cast<const Slider *>(&src))
    *this = *s;
  else
    GuiObj::copyShared(src);
}

Slider &Slider::set(Flt v, Bool quiet) {
  // Written so that a value that is not a number fails the first test and becomes 0.
  v = v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
  if (v != value) {
    value = v;
    if (!quiet) call();
  }
  return *this;
}

void Slider::change(Flt v) { set(v, false); }

Slider &Slider::funcSet(void (*f)(Ptr), Ptr u) {
  func = f, user = u;
  return *this;
}

Slider &Slider::focusableSet(Bool can) {
  focusable = can;
  if (!can && GUI.kb == this) kbClear();
  return *this;
}

Slider &Slider::call() {
  WidgetCall(func, user, false);
  return *this;
}

void Slider::rectSet(const Rect &r) {
  GuiObj::rectSet(r);
  vertical = rect.max.y - rect.min.y > rect.max.x - rect.min.x;
}

// The knob is centred on the value and so overhangs the ends by half its length at 0 and 1. On a
// bar 0.3 by 0.05 with aspect 1 and value 0.5, it spans 0.125 to 0.175.
Rect Slider::knobRect(const Rect &r, Flt aspect) const {
  Rect knob = r;
  if (vertical) {
    const Flt c = r.min.y + (r.max.y - r.min.y) * value, half = aspect * (r.max.x - r.min.x) / 2;
    knob.min.y = c - half, knob.max.y = c + half;
  } else {
    const Flt c = r.min.x + (r.max.x - r.min.x) * value, half = aspect * (r.max.y - r.min.y) / 2;
    knob.min.x = c - half, knob.max.x = c + half;
  }
  return knob;
}

GuiObj *Slider::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!visible || !gpc.visible || !type) return nullptr;
  Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  // Widens the hit area by the knob's overhang, so the knob can still be grabbed at either end.
  // The clip is applied afterwards, so parts scrolled out of sight do not count.
  if (const GuiSkin *s = WidgetSkin(skin))
    if (const PanelImage *knob = s->slider.slider.get()) r.include(knobRect(r, ImageAspect(*knob)));
  r.intersect(gpc.clip);
  if (pos.x < r.min.x || pos.x > r.max.x || pos.y < r.min.y || pos.y > r.max.y) return nullptr;
  mouse_wheel = this;
  return this;
}

// The pointer is handled last, so a held pointer overrides what wheel or keys did in the same
// frame. A wheel step moves a tenth of the range; a held key crosses all of it in five seconds of
// game time.
void Slider::update(const GuiPC &gpc) {
  if (disabled || !gpc.enabled) return;
  if (GUI.wheel == this && (Ms.wheel || Ms.wheelH)) change(value + (Ms.wheelH + Ms.wheel) * 0.1f);
  if (GUI.kb == this) {
    const GuiKeyNumbers &keys = GuiKeys();
    const Flt step = 0.2f * Flt(Time.gameDelta);
    if (Kb.b(vertical ? keys.down : keys.left)) change(value - step);
    if (Kb.b(vertical ? keys.up : keys.right)) change(value + step);
  }
  // A held mouse button takes precedence; otherwise the first held touch on this slider is used,
  // and others are ignored.
  const Vec2 *pointer = GUI.ms == this && Ms.b(0) ? &Ms.pos : nullptr;
  for (Int i = 0; !pointer && i < Touches.elms(); i++)
    if (Touches[i].guiObj == this && Touches[i].on()) pointer = &Touches[i].pos;
  if (pointer) {
    auto along = [this](const Vec2 &v) { return vertical ? v.y : v.x; };
    const Flt size = along(rect.max) - along(rect.min);
    // With the left edge at 0.2 on screen and a width of 0.3, a pointer at 0.35 gives 0.5. A
    // pointer dragged past an end is clamped by set.
    if (size > 0) change((along(*pointer) - along(gpc.offset + rect.min)) / size);
  }
  lit = WidgetLit(GUI.ms == this, lit);
}
}  // namespace XN
