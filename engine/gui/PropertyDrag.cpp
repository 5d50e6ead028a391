// Dragging a property row's adjust button: runs every frame while the button is held, from the
// GUI's queue.
#include <cmath>

#include "calc/TextValue.h"
#include "gui/Gui.h"
#include "gui/Property.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
namespace {
// The exponential drag's smallest step: 0.1 to the precision (automatic: 0 for integer
// members, else the reals' 9 or 3 digits), 0.33 for precision 0.
Flt PropertyExponentialStep(const Property &p) {
  const Int precision = p.precision != INT_MAX ? p.precision : p.integerMember() ? 0 : p.realPrecision();
  return precision == 0 ? 0.33f : Flt(std::pow(0.1, std::abs(precision)));
}
}  // namespace

void Property::Drag(Ptr row) {
  Property &p = *static_cast<Property *>(row);
  // Everything holding the button this frame: its touches and the mouse.
  Vec2 d(0, 0);
  Int pushed = 0, held = 0;
  for (const Touch &t : Touches) {
    if (!t.on() || t.guiObj != &p.button) continue;
    d += t.delta;
    (t.pd() ? pushed : held)++;
  }
  if (Ms.detected && Ms.b(0) && GUI.ms == &p.button) {
    d += Ms.frozen() ? Ms.deltaRaw : Ms.delta;  // frozen: the device's own motion
    Ms.freeze();
    (Ms.bp(0) ? pushed : held)++;
  }
  const Bool dragged = DragType(p.member.type);
  if (pushed && !held && dragged) {
    if (p.object) p.drag_value = p.member.asVec2(p.object);
    else if (p.kind == GO_CHECKBOX) p.drag_value = Vec2(p.check.on, p.check.on);
    else if (p.kind == GO_COMBOBOX) p.drag_value = Vec2(Flt(p.combo.sel), Flt(p.combo.sel));
    else if (p.kind == GO_TEXTLINE) p.drag_value = TextVec2(static_cast<CChar *>(p.line.text));
  }
  if (d.x == 0 && d.y == 0) return;

  const Flt x = p.drag_speed * d.x, y = p.drag_speed * d.y;
  const Bool two = p.member.type == DATA_VEC2 || p.member.type == DATA_VECI2;
  const Bool right = Ms.b(1) && GUI.ms_over == &p.button;
  Vec2 change(x, y);
  if ((Kb.ctrl && Kb.shift) || right) change = Vec2(x + y, x + y);
  else if (Kb.shift && two) change = Vec2(0, x + y);
  else if (Kb.ctrl || !two) change = Vec2(x + y, 0);
  if (!dragged) return;

  Vec2 v = p.drag_value;
  if (p.drag_mode == 0) {
    v += change;
  } else if (p.drag_mode == 1) {
    const Flt step = PropertyExponentialStep(p);
    for (Int i = 0; i < 2; i++) {
      Flt &c = i ? v.y : v.x;
      const Flt by = i ? change.y : change.x;
      if (std::fabs(c) <= step) c = step;
      c = by >= 0 ? c * (1 + by) : c / (1 - by);
    }
  }
  p.drag_value = Vec2(Flt(p.clamp(v.x)), Flt(p.clamp(v.y)));
  p.set(p.drag_value);
}
}  // namespace XN
