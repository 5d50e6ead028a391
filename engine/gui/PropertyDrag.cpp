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
Dbl PropertyExponentialStep(const Property &p) {
  const Int precision = p.precision != INT_MAX ? p.precision : p.integerMember() ? 0 : p.realPrecision();
  return precision == 0 ? 0.33 : std::pow(0.1, std::abs(precision));
}

// The value a drag starts from: the bound member's, else the control's; a one-value row's in
// both components.
VecD2 PropertyDragStart(const Property &p, Bool two) {
  const auto both = [](Dbl v) { return VecD2(v, v); };
  if (p.object) return two ? VecD2(p.member.asVec2(p.object)) : both(p.member.asDbl(p.object));
  switch (p.kind) {
    case GO_CHECKBOX: return both(p.check.on);
    case GO_COMBOBOX: return both(p.combo.sel);
    case GO_TEXTLINE: {
      CChar *text = static_cast<CChar *>(p.line.text);
      return two ? VecD2(TextVec2(text)) : both(TextDbl(text));
    }
    default: return p.drag_value;
  }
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
  const Bool two = p.member.type == DATA_VEC2 || p.member.type == DATA_VECI2;
  if (pushed && !held && dragged) p.drag_value = PropertyDragStart(p, two);
  if (d.x == 0 && d.y == 0) return;

  const Dbl x = Dbl(p.drag_speed) * d.x, y = Dbl(p.drag_speed) * d.y;
  const Bool right = Ms.b(1) && GUI.ms_over == &p.button;
  VecD2 change(x, y);
  if ((Kb.ctrl && Kb.shift) || right) change = VecD2(x + y, x + y);
  else if (Kb.shift && two) change = VecD2(0, x + y);
  else if (Kb.ctrl || !two) change = VecD2(x + y, 0);
  if (!dragged) return;

  VecD2 v = p.drag_value;
  if (p.drag_mode == 0) {
    v += change;
  } else if (p.drag_mode == 1) {
    const Dbl step = PropertyExponentialStep(p);
    for (Int i = 0; i < 2; i++) {
      Dbl &c = i ? v.y : v.x;
      const Dbl by = i ? change.y : change.x;
      if (std::fabs(c) <= step) c = step;
      c = by >= 0 ? c * (1 + by) : c / (1 - by);
    }
  }
  p.drag_value = VecD2(p.clamp(v.x), p.clamp(v.y));
  p.setPair(p.drag_value.x, p.drag_value.y, false);
}
}  // namespace XN
