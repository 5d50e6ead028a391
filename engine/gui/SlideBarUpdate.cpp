// The SlideBar's frame: pushes on the track, the wheel, the keys, the slider dragged, the arrows
// held and the glide.
#include <cmath>

#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/SlideBar.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/Time.h"

namespace XN {
namespace {
// The frame's virtual keys (Keyboard::curVK) the bar answers.
constexpr Int PageUpVK = 33, PageDownVK = 34, EndVK = 35, HomeVK = 36;
constexpr Flt GlideEnd = 0.001f;   // a glide this near its target ends there
constexpr Flt GlideRest = 0.0001f;  // what remains of a glide's distance after a second

Vec2 Centre(const Rect &r) { return Vec2((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2); }
}  // namespace

// One pointer on the bare track: pages, hands the pointer to an arrow button (owner is the
// pointer's object) or moves the slider's centre to it.
void SlideBar::trackInput(const GuiPC &gpc, Int &page) {
  auto act = [&](const Vec2 &p, Bool pushed, Bool held, GuiObj *&owner) {
    const Vec2 c = Centre(button[0].rect) + gpc.offset;
    if (track_mode == SB_TRACK_PAGE && pushed) {
      if (vertical) page += p.y > c.y ? -1 : p.y < c.y ? 1 : 0;
      else page += p.x > c.x ? 1 : p.x < c.x ? -1 : 0;
    } else if (track_mode == SB_TRACK_BUTTON && pushed) {
      const Bool start = vertical ? p.y > c.y : p.x < c.x;
      owner = &button[start ? 1 : 2];
    } else if (track_mode == SB_TRACK_JUMP && (pushed || held)) {
      const Flt half = vertical ? (button[0].rect.max.y - button[0].rect.min.y) / 2 : (button[0].rect.max.x - button[0].rect.min.x) / 2;
      Flt lo, hi, at;
      if (vertical) lo = button[1].rect.min.y - half, hi = button[2].rect.max.y + half, at = p.y - gpc.offset.y;
      else lo = button[1].rect.max.x + half, hi = button[2].rect.min.x - half, at = p.x - gpc.offset.x;
      if (hi != lo) offsetFrac((at - lo) / (hi - lo));
    }
  };
  if (GUI.ms == this) act(Ms.pos, Ms.bp(0), Ms.b(0), GUI.ms);
  for (Int i = Touches.elms() - 1; i >= 0; i--) {
    Touch &t = Touches[i];
    if (t.guiObj == this) act(t.pos, t.pd(), t.on(), t.guiObj);
  }
}

void SlideBar::dragAndArrows() {
  if (!(button[0].on || button[1].on || button[2].on) || !usable) return;
  Flt sum = 0;
  if (button[0].on) {
    const Flt span = vertical ? button[1].rect.min.y - button[2].rect.max.y : button[2].rect.min.x - button[1].rect.max.x;
    auto drag = [&](const Vec2 &d) {
      if (span) sum += vertical ? -d.y * length / span : d.x * length / span;
    };
    if (GUI.ms == &button[0] && Ms.b(0)) drag(Ms.delta);
    for (Int i = Touches.elms() - 1; i >= 0; i--)
      if (Touches[i].guiObj == &button[0] && Touches[i].on()) drag(Touches[i].delta);
  }
  const Flt arrow = button_speed * Flt(Time.delta);
  if (button[1].on) sum -= arrow;
  if (button[2].on) sum += arrow;
  offsetSet(offset + sum);
}

void SlideBar::glideStep() {
  if (!scrolling) return;
  Flt value = offset_target;
  if (!scroll_immediate && std::fabs(offset_target - offset) > GlideEnd)
    value = offset_target + (offset - offset_target) * Flt(std::pow(GlideRest, Time.gameDelta));
  else
    scrolling = false;
  const Flt top = maxOffset();
  store(value < 0 ? 0 : value > top ? top : value, false);
}

void SlideBar::update(const GuiPC &gpc) {
  const GuiPC c(gpc, visible, !disabled);
  if (!c.enabled) return;
  Int page = 0;
  trackInput(gpc, page);
  const Flt wheel = GUI.wheel == this ? -Ms.wheel : 0.0f;
  if (GUI.kb == this) {
    const GuiKeyNumbers &keys = GuiKeys();
    if (Kb.b(vertical ? keys.up : keys.left)) button[1].push();
    if (Kb.b(vertical ? keys.down : keys.right)) button[2].push();
    switch (Kb.curVK) {
      case PageUpVK: page--; break;
      case PageDownVK: page++; break;
      case HomeVK:
        scrollFit(0, 0, false);
        page = 0;
        break;
      case EndVK:
        scrollFit(length, length, false);
        page = 0;
        break;
      default: break;
    }
  }
  for (Button &b : button)
    if (b.type) b.update(c);
  dragAndArrows();
  if (page || wheel) scroll((step_fraction * visible_length + step_constant) * (Flt(page) + wheel), scroll_immediate);
  glideStep();
}
}  // namespace XN
