// The Region's hit test and frame: the corner button's pan, the horizontal wheel, the bars and
// the children.
#include "gui/Gui.h"
#include "gui/Region.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
namespace {
constexpr Flt PanSpeed = 2;  // content moved per unit the corner button is dragged
}  // namespace

// The wheel's target is chosen before the children are asked, so a child under the pointer can
// replace it with itself. The bar moved by vertical panning, slidebar[1], is preferred to
// slidebar[0].
GuiObj *Region::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!GuiObj::test(gpc, pos, mouse_wheel)) return nullptr;
  if (slidebar[1].usable) mouse_wheel = &slidebar[1];
  else if (slidebar[0].usable) mouse_wheel = &slidebar[0];
  if (GuiObj *hit = list.test(clientContext(gpc), pos, mouse_wheel)) return hit;
  const GuiPC own(gpc, visible, !disabled);
  for (GuiObj *part : {static_cast<GuiObj *>(&slidebar[1]), static_cast<GuiObj *>(&slidebar[0]), static_cast<GuiObj *>(&view)})
    if (GuiObj *hit = part->test(own, pos, mouse_wheel)) return hit;
  return this;
}

// The signs differ because y grows upwards while offsets grow downwards: a drag of (0.1, -0.1)
// adds 0.2 to both offsets. Any glide is stopped, and the change is not quiet, so each bar's func
// is queued.
void Region::pan(const Vec2 &delta) {
  slidebar[0].offsetSet(slidebar[0].offset + PanSpeed * delta.x, true, false);
  slidebar[1].offsetSet(slidebar[1].offset - PanSpeed * delta.y, true, false);
}

void Region::update(const GuiPC &gpc) {
  const GuiPC own(gpc, visible, !disabled);
  if (!own.enabled) return;
  view.update(own);
  if (view.on) {
    if (GUI.ms == &view) {
      Ms.freeze();
      pan(Ms.deltaRaw);
    }
    for (Int i = Touches.elms() - 1; i >= 0; i--)
      if (Touches[i].guiObj == &view && Touches[i].on()) pan(Touches[i].delta);
  }
  SlideBar &h = slidebar[0];
  // test names slidebar[1] as the wheel's target when both bars are usable, so the horizontal
  // wheel must be accepted for either bar and still move only this one.
  if (Ms.wheelH && (GUI.wheel == &h || GUI.wheel == &slidebar[1]) && h.usable)
    h.scroll((h.step_fraction * h.visible_length + h.step_constant) * Ms.wheelH, h.scroll_immediate);
  for (SlideBar &bar : slidebar) bar.update(own);
  list.update(clientContext(gpc));
}
}  // namespace XN
