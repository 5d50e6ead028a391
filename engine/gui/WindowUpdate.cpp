// The Window's frame: resize edges, the edge drag, the right-button resize, moving and pinching,
// Ctrl + wheel scaling, the highlights, the fade and the client's update; the closing keys; and
// re-anchoring when the parent's client area changes.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/Window.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/ProcessCalls.h"
#include "services/Time.h"

namespace XN {
namespace {
Flt Max(Flt a, Flt b) { return a > b ? a : b; }
Flt Min(Flt a, Flt b) { return a < b ? a : b; }
// Clamped to [lo, hi]; hi wins when they cross.
Flt ClampHi(Flt v, Flt lo, Flt hi) { return Min(Max(v, lo), hi); }
Flt Decayed(Flt v) { return v > GUI.highlight_step ? v - GUI.highlight_step : 0; }

// Moves the edges lo and hi of one axis by a and b, keeping the size within [c, d]: a common
// part moves both; a squeeze or spread moves both inwards or outwards as far as the size allows;
// what is left moves each edge alone within the limits.
void EdgePair(Flt &lo, Flt &hi, Flt a, Flt b, Flt c, Flt d) {
  // With a = 5 and b = 3 both edges shift by 3, and a = 2 is left for lo alone.
  if ((a > 0 && b > 0) || (a < 0 && b < 0)) {
    const Flt common = a > 0 ? Min(a, b) : Max(a, b);
    lo += common, hi += common, a -= common, b -= common;
  }
  if (a > 0 && b < 0) {
    // The halving shares the room above size c between both edges. At size 100 with c = 80, a = 30
    // and b = -20 give s = 20 but g = 10; the full s still comes off a and b, so the refused part
    // isn't tried again below.
    const Flt s = Min(a, -b), g = Min(s, (hi - lo - c) / 2);
    lo += g, hi -= g, a -= s, b += s;
  } else if (a < 0 && b > 0) {
    const Flt s = Min(-a, b), g = Min(s, (d - (hi - lo)) / 2);
    lo -= g, hi += g, a += s, b -= s;
  }
  lo = ClampHi(lo + a, hi - d, hi - c);
  hi = ClampHi(hi + b, lo + c, lo + d);
}

struct Pointer {
  Vec2 pos, delta;
};

// The move of an edge-anchored window along one axis when its parent's client range [old_lo,
// old_hi] became [lo, hi]: near the high edge it follows that edge, near the low one the low
// edge; cut by a shrinking high (low) edge it moves back inside.
Flt AnchorMove(Flt win_lo, Flt win_hi, Flt old_lo, Flt old_hi, Flt lo, Flt hi) {
  const Flt old_size = old_hi - old_lo, size = hi - lo;
  if (size > old_size) {
    const Bool near_lo = win_lo <= old_lo + Window::KeepInside, near_hi = win_hi >= old_hi - Window::KeepInside;
    if (near_hi && !near_lo) return hi - old_hi;
    if (near_lo) return lo - old_lo;
  } else if (size < old_size) {
    const Bool cut_hi = win_hi > hi, cut_lo = win_lo < lo;
    // Max picks the shorter way back. When hi drops from 100 to 80, a window ending at 90 moves by
    // -10 to end at 80, while one ending at 110 moves by -20 and keeps its overhang of 10.
    if (cut_hi && !cut_lo) return Max(hi - win_hi, hi - old_hi);
    if (cut_lo && !cut_hi) return Min(lo - win_lo, lo - old_lo);
  }
  return 0;
}
}  // namespace

Rect Window::dragLimits() const {
  Rect limits = sizeLimit();
  const Flt w = rect.max.x - rect.min.x, h = rect.max.y - rect.min.y;
  // The cap of twice the display gives way to the present width, so by itself it doesn't force a
  // window that is already wider to shrink.
  limits.max.x = Min(limits.max.x, Max(limits.min.x, Max(2 * D.w, w)));
  limits.max.y = Min(limits.max.y, Max(limits.min.y, Max(2 * D.h, h)));
  return limits;
}

void Window::update(const GuiPC &gpc) {
  const GuiPC c(gpc, visible, !disabled);
  const Bool mouse_focus = GUI.ms == this, resizable = flags & WIN_RESIZABLE;
  const Vec2 p = Ms.pos - gpc.offset;
  if (!c.visible || !mouse_focus || fadingOut() || !resizable || Ms.b(1)) {
    resize_edges = 0;
  } else if (!Ms.b(0)) {
    // Edges are picked only while button 0 is up. During a press resize_edges keeps its value, so
    // a drag stays with the edge it began on even when the pointer leaves the grab band.
    const Flt grab = GUI.window_edge_grab;
    Byte edges = 0;
    if (p.x <= rect.min.x + grab) edges |= WIN_EDGE_LEFT;
    else if (p.x >= rect.max.x - grab) edges |= WIN_EDGE_RIGHT;
    if (p.y <= rect.min.y + grab) edges |= WIN_EDGE_BOTTOM;
    else if (p.y >= rect.max.y - grab) edges |= WIN_EDGE_TOP;
    resize_edges = edges & resize_mask;
  }
  if (c.visible) {
    // This tests gpc, not c, so the window's own disabled flag doesn't stop its frame from being
    // dragged.
    if (gpc.enabled) {
      const Rect limits = dragLimits();
      if (mouse_focus && Ms.b(0) && resize_edges) dragEdges(gpc, limits);
      if (mouse_focus && Ms.b(1) && resizable) rightButtonResize(limits);
      if (flags & (WIN_MOVABLE | WIN_RESIZABLE)) moveAndPinch(limits);
    }
    wheelScale(gpc);
    const Bool active = GUI.window == this && ProcessServices.used().active();
    highlight_ms = GUI.ms_window == this ? 1 : Decayed(highlight_ms);
    highlight_active = active ? 1 : Decayed(highlight_active);
    stepFade();
  }
  if (c.enabled) {
    list.update(clientContext(gpc));
    for (Button &b : button) b.update(c);
  }
}

void Window::dragEdges(const GuiPC &gpc, const Rect &limits) {
  const Vec2 p = Ms.pos - gpc.offset;
  const Bool bounded = parent != nullptr;
  const Rect area = bounded ? parent->localClientRect() : Rect();
  Rect r = rect;
  // The pointer is first held KeepInside short of the parent's far side; the size limits come last
  // and so win. With the right edge at 300 and widths of 100 to 250 allowed, the left edge stays
  // within 50 to 200.
  if (resize_edges & WIN_EDGE_LEFT)
    r.min.x = ClampHi(bounded ? Min(p.x, area.max.x - KeepInside) : p.x, r.max.x - limits.max.x, r.max.x - limits.min.x);
  if (resize_edges & WIN_EDGE_TOP)
    r.max.y = ClampHi(bounded ? Max(p.y, area.min.y + KeepInside) : p.y, r.min.y + limits.min.y, r.min.y + limits.max.y);
  if (resize_edges & WIN_EDGE_RIGHT)
    r.max.x = ClampHi(bounded ? Max(p.x, area.min.x + KeepInside) : p.x, r.min.x + limits.min.x, r.min.x + limits.max.x);
  if (resize_edges & WIN_EDGE_BOTTOM)
    r.min.y = ClampHi(bounded ? Min(p.y, area.max.y - KeepInside) : p.y, r.max.y - limits.max.y, r.max.y - limits.min.y);
  rectSet(r);
}

void Window::rightButtonResize(const Rect &limits) {
  Ms.freeze();
  const Vec2 d = Ms.deltaRaw;
  if ((!d.x && !d.y) || !resize_mask) return;
  Rect r = rect;
  // Right is preferred to left and bottom to top, so with all edges allowed the upper left corner
  // stays put. With only the left edge allowed, a move of +10 narrows the window by 10.
  if (resize_mask & WIN_EDGE_RIGHT) r.max.x = ClampHi(r.max.x + d.x, r.min.x + limits.min.x, r.min.x + limits.max.x);
  else if (resize_mask & WIN_EDGE_LEFT) r.min.x = ClampHi(r.min.x + d.x, r.max.x - limits.max.x, r.max.x - limits.min.x);
  if (resize_mask & WIN_EDGE_BOTTOM) r.min.y = ClampHi(r.min.y + d.y, r.max.y - limits.max.y, r.max.y - limits.min.y);
  else if (resize_mask & WIN_EDGE_TOP) r.max.y = ClampHi(r.max.y + d.y, r.min.y + limits.min.y, r.min.y + limits.max.y);
  rectSet(r);
}

void Window::moveAndPinch(const Rect &limits) {
  Pointer held[17];
  Int n = 0;
  // An edge drag already uses this mouse movement; counting it here too would also move the
  // window.
  if (GUI.ms == this && Ms.b(0) && !resize_edges) held[n++] = {Ms.pos, Ms.delta};
  for (const Touch &t : Touches)
    if (n < 17 && t.on() && t.guiObj == this) held[n++] = {t.pos, t.delta};
  if (!n) return;
  Vec2 mean_prev(0, 0), mean_delta(0, 0);
  for (Int i = 0; i < n; i++) mean_prev += held[i].pos - held[i].delta, mean_delta += held[i].delta;
  mean_prev /= Flt(n), mean_delta /= Flt(n);

  if (n >= 2 && (flags & WIN_RESIZABLE)) {
    Vec2 sum[2] = {{0, 0}, {0, 0}};  // [0] left and bottom, [1] right and top
    VecI2 count[2] = {{0, 0}, {0, 0}};
    for (Int i = 0; i < n; i++) {
      const Vec2 prev = held[i].pos - held[i].delta;
      // Sides are told apart by the positions before this movement, and a pointer exactly at the
      // mean belongs to neither.
      if (prev.x != mean_prev.x) sum[prev.x > mean_prev.x].x += held[i].delta.x, count[prev.x > mean_prev.x].x++;
      if (prev.y != mean_prev.y) sum[prev.y > mean_prev.y].y += held[i].delta.y, count[prev.y > mean_prev.y].y++;
    }
    auto mean = [&](Int side, Bool y) {
      const Int k = y ? count[side].y : count[side].x;
      // k is 0 when the pointers share a coordinate, as two fingers at the same height do for y;
      // that axis then stays as it is.
      return k ? (y ? sum[side].y : sum[side].x) / k : 0.0f;
    };
    Rect r = rect;
    EdgePair(r.min.x, r.max.x, mean(0, false), mean(1, false), limits.min.x, limits.max.x);
    EdgePair(r.min.y, r.max.y, mean(0, true), mean(1, true), limits.min.y, limits.max.y);
    rectSet(r);
    // The move below is skipped because the common part in EdgePair already carries the window
    // along with the fingers.
    return;
  }
  if (!(flags & WIN_MOVABLE) || (!mean_delta.x && !mean_delta.y)) return;
  Vec2 d = mean_delta;
  if (parent) {
    const Rect area = parent->localClientRect();
    const Flt keep_x = Min(KeepInside, rect.max.x - rect.min.x), keep_y = Min(KeepInside, rect.max.y - rect.min.y);
    // With keep_x = 20, an area of 0 to 500 and a window at 400 to 600, d.x may run from -580 to
    // 80, which leaves 20 of the window inside at either end.
    d.x = ClampHi(d.x, area.min.x + keep_x - rect.max.x, area.max.x - keep_x - rect.min.x);
    d.y = ClampHi(d.y, area.min.y + keep_y - rect.max.y, area.max.y - keep_y - rect.min.y);
  }
  move(d);
}

void Window::wheelScale(const GuiPC &gpc) {
  const Flt w = Ms.wheel;
  if (GUI.wheel != this || !Kb.ctrl || !w || !(flags & WIN_RESIZABLE)) return;
  // A wheel value of 1 multiplies by 1.1 and -1 divides by 1.1, so equal turns cancel, and f stays
  // positive however far the wheel turns down.
  const Flt f = w >= 0 ? 1 + 0.1f * w : 1 / (1 - 0.1f * w);
  Rect r(Vec2(rect.min.x, rect.max.y - (rect.max.y - rect.min.y) * f), Vec2(rect.min.x + (rect.max.x - rect.min.x) * f, rect.max.y));
  // Stretching r to take in the pointer keeps a shrinking window from slipping out from under it.
  r.include(Ms.pos - gpc.offset);
  rectSet(r);
}

void Window::stepFade() {
  const Flt dt = Flt(Time.delta);
  if (fade_state == WIN_FADING_IN) {
    fade += dt * GUI.window_fade_in_speed;
    if (fade >= 1) fade = 1, fade_state = WIN_STEADY;
    draw_alpha = alpha * fade;
  } else if (fade_state == WIN_FADING_OUT) {
    fade -= dt * GUI.window_fade_out_speed;
    if (fade > 0) {
      draw_alpha = alpha * fade;
      return;
    }
    fade = draw_alpha = 0;
    // The state is set to steady before hide() is called, so hide() doesn't find a fade still
    // running.
    fade_state = WIN_STEADY;
    hide();
  }
}

void Window::updateCloseKeys(const GuiPC &gpc) {
  update(gpc);
  if (GUI.window != this || !button[2].visible) return;
  const GuiKeyNumbers &keys = GuiKeys();
  const Bool escape = Kb.bp(keys.escape) && !Kb.ctrl && !Kb.shift;
  if (!escape && !Kb.bp(keys.back) && !(Ms.bp(2) && contains(GUI.ms))) return;
  // All three inputs are eaten whichever one fired, and before push() is called.
  Kb.eat(keys.escape);
  Kb.eat(keys.back);
  Ms.eat(2);
  button[2].push();
}

void Window::parentClientRectChanged(const Rect *old_client, const Rect *new_client) {
  if (!old_client || !new_client) return;
  Rect was = *old_client, now = *new_client;
  // The search starts at the last child and stops at the first visible menu bar. Its height comes
  // off max.y of both ranges, so the strip it takes isn't counted as room for the window.
  if (GuiObjChildren *siblings = parent ? parent->children() : nullptr)
    for (Int i = siblings->elms() - 1; i >= 0; i--) {
      const GuiObj &bar = *(*siblings)[i];
      if (bar.type == GO_MENU_BAR && bar.visible) {
        const Flt h = bar.rect.max.y - bar.rect.min.y;
        was.max.y -= h, now.max.y -= h;
        break;
      }
    }
  const Vec2 d(AnchorMove(rect.min.x, rect.max.x, was.min.x, was.max.x, now.min.x, now.max.x),
               AnchorMove(rect.min.y, rect.max.y, was.min.y, was.max.y, now.min.y, now.max.y));
  if (d.x || d.y) move(d);

  const Vec2 size(rect.max.x - rect.min.x, rect.max.y - rect.min.y), room(now.max.x - now.min.x, now.max.y - now.min.y);
  if (!(flags & WIN_RESIZABLE) || (size.x <= room.x && size.y <= room.y)) return;
  rectSet(Rect(Vec2(rect.min.x, rect.max.y - Min(size.y, room.y)), Vec2(rect.min.x + Min(size.x, room.x), rect.max.y)));
  // The loss is read back from rect after rectSet and limits the move. In a range of 0 to 100, a
  // window at -30 to 110 cut to -30 to 70 has lost 40, so it can move the full 30 back to 0.
  const Flt lost_x = size.x - (rect.max.x - rect.min.x), lost_y = size.y - (rect.max.y - rect.min.y);
  const Vec2 back(rect.min.x < now.min.x ? Max(0.0f, Min(now.min.x - rect.min.x, lost_x)) : 0,
                  rect.max.y > now.max.y ? -Max(0.0f, Min(rect.max.y - now.max.y, lost_y)) : 0);
  if (back.x || back.y) move(back);
}
}  // namespace XN
