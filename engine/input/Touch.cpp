/*
 * Turns finger events, and optionally the left mouse button, into pointer records and derives
 * gestures from them. The events store just the raw position and the state bits. TouchesUpdate
 * then computes movement, velocity, selection, scrolling and taps for each record, and
 * TouchesClear drops the one-frame bits and the lifted records. The order matters: the update has
 * to see a released record before the clear removes it, and the clear hands the push to TouchTaps,
 * where a later push looks for its double tap.
 */
#include "input/Touch.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "services/Time.h"
#include "graphics/Display.h"
#include "input/GuiPointer.h"
#include "input/GuiTouch.h"
#include "input/MouseClip.h"

namespace XN {
Memc<Touch> Touches;
Memc<TouchTap> TouchTaps;

namespace {
UInt NextTouchId = 1;
Bool MouseTouches = false;
// The emulated mouse pointer's system id: the mouse object's address.
ULong MouseSysId() { return ULong(reinterpret_cast<uintptr_t>(&Mouse)); }

constexpr Flt FingerSelect2 = 0.000625f, PenFarSelect2 = 0.004225f, PenSelectTime = 0.07f;
constexpr Dbl TouchDragTime = 0.15, TouchTapTime = 0.25, DoubleTapTime = 0.33;
constexpr Flt DoubleTapDistance2 = 0.0064f, StillLimit = 1.0f / 30, FlingSpeed2 = 0.0225f;
// GUI types a scrolling finger takes the region from: Button, CheckBox, ComboBox, SlideBar,
// Slider, Tabs, TextBox, TextLine.
constexpr Int HandsToRegion[] = {1, 2, 3, 12, 13, 14, 16, 17};

Dbl Now() { return Time.frameTime.load(); }
Vec2 PixelPos(const VecI2 &pixel) { return MousePixelToScreen(pixel, {D.windowW, D.windowH}, {D.w, D.h}); }
Flt Length2(const Vec2 &v) { return v.x * v.x + v.y * v.y; }

void Moved(Touch &t, const VecI2 &pixel) {
  // Adds up, since several moves can arrive in one frame, and has to come before t.pixel is
  // overwritten.
  t.pixelDelta = {t.pixelDelta.x + pixel.x - t.pixel.x, t.pixelDelta.y + pixel.y - t.pixel.y};
  t.pixel = pixel;
  t.pos = PixelPos(pixel);
}

// The record stays listed until TouchesClear so that the frame sees the release. The pushed bit is
// left alone, so a finger put down and lifted within one frame shows both.
void Lifted(Touch &t) {
  t.gone = true;
  if (t.on()) t.state = Byte((t.state & ~0x01) | 0x04);
}

Touch &Add(const VecI2 &pixel, const Vec2 &pos, ULong sys_id) {
  Touch &t = Touches.New();
  t.start(pixel, pos, sys_id, false);
  return t;
}

// The mouse's left button as a pointer.
void MouseTouch() {
  Touch *t = FindTouchBySystemId(MouseSysId());
  VecI2 pixel = Mouse.pixel;
  if (Mouse.bp(0)) {
    if (!t) t = &Add(pixel, Mouse.pos, MouseSysId());
    else t->pixel = pixel, t->pos = Mouse.pos;
    t->state = 3;
    // A double click already completes its pair, so its release must not be recorded as a first
    // tap.
    t->firstTap = !Mouse.bd(0);
    if (Mouse.bd(0)) t->state = 0x0B;
  } else if (Mouse.b(0)) {
    if (!t) {
      t = &Add(pixel, Mouse.pos, MouseSysId());
      t->state = 3;
    }
    t->pixel = pixel;
    t->pos = Mouse.pos;
    t->pixelDelta = Mouse.desktopPixelDelta;
  }
  if ((Mouse.br(0) || !Mouse.b(0)) && (t = FindTouchBySystemId(MouseSysId()))) {
    t->pixel = pixel;
    t->pos = Mouse.pos;
    t->pixelDelta = Mouse.desktopPixelDelta;
    t->gone = true;
    if (t->on()) {
      t->state = Byte((t->state & ~0x01) | 0x04);
      if (Mouse.tapped(0)) t->state |= 0x10;
    }
  }
}

Bool HandsToRegionType(Int type) {
  for (Int t : HandsToRegion)
    if (t == type) return true;
  return false;
}

// The region a finger on obj scrolls: not when obj is the region's corner view button.
GuiObj *ScrollRegion(GuiObj *obj) {
  GuiTouchCalls &gui = GuiTouch();
  GuiObj *region = gui.scrollRegion(obj);
  return region && !gui.isCornerButton(region, obj) ? region : nullptr;
}

void Scroll(Touch &t) {
  GuiTouchCalls &gui = GuiTouch();
  if (t.id == gui.followedPointer()) return;
  // The axis of the larger speed is added and stays set, so a finger that first moves sideways and
  // then down scrolls both ways. Equal speeds count as vertical.
  if (t.velocity.x || t.velocity.y) t.scrollAxes |= std::abs(t.velocity.x) > std::abs(t.velocity.y) ? 0x01 : 0x02;
  GuiObj *region = ScrollRegion(t.guiObj);
  if (!region || gui.inSlideBar(region, t.guiObj, 0) || gui.inSlideBar(region, t.guiObj, 1)) return;
  t.scrolled = true;
  if (t.scrollAxes & 0x01) gui.scroll(region, 0, -t.delta.x, true);
  if (t.scrollAxes & 0x02) gui.scroll(region, 1, t.delta.y, true);
  if (t.selecting && HandsToRegionType(gui.type(t.guiObj))) t.guiObj = region;
}

void Fling(Touch &t) {
  GuiTouchCalls &gui = GuiTouch();
  if (!t.scrollAxes || t.id == gui.followedPointer()) return;
  GuiObj *region = ScrollRegion(t.guiObj);
  if (!region) return;
  // A tenth of the velocity, so a movement along one axis must reach 1.5 to pass the limit of 0.15
  // (FlingSpeed2 is its square).
  Vec2 speed{t.scrollAxes & 0x01 ? -0.1f * t.velocity.x : 0, t.scrollAxes & 0x02 ? 0.1f * t.velocity.y : 0};
  // On a slide bar the scrolling follows the finger instead of opposing it, and just along that
  // bar's axis.
  if (gui.inSlideBar(region, t.guiObj, 0)) speed = {-speed.x, 0};
  else if (gui.inSlideBar(region, t.guiObj, 1)) speed = {0, -speed.y};
  if (Length2(speed) >= FlingSpeed2) {
    gui.scroll(region, 0, speed.x, false);
    gui.scroll(region, 1, speed.y, false);
  }
}

void DoubleTap(Touch &t) {
  Dbl now = Now(), limit = Time.delta + DoubleTapTime;
  Flt scale2 = D.scale() * D.scale();
  // Backwards, so removing an entry leaves the indices still to visit intact.
  for (Int i = TouchTaps.elms() - 1; i >= 0; i--) {
    TouchTap &tap = TouchTaps[i];
    if (now - tap.time > limit) {
      TouchTaps.remove(i, true);
      continue;
    }
    if (Length2(tap.pos - t.pos) * scale2 <= DoubleTapDistance2) {
      t.state |= 0x08;
      // Keeps this push out of TouchTaps, so a third quick push starts a new pair instead of
      // giving a second double tap.
      t.firstTap = false;
      TouchTaps.remove(i, true);
      return;
    }
  }
}

void UpdateTouch(Touch &t) {
  Flt dt = Flt(Time.delta), scale = D.scale();
  Dbl now = Now();
  t.delta = t.pos - t.prevPos;
  t.prevPos = t.pos;
  t.deltaScaled = {t.delta.x * scale, t.delta.y * scale};
  t.posSmooth = {t.posHistory[0].update(t.pos.x), t.posHistory[1].update(t.pos.y)};
  Bool still = !t.deltaScaled.x && !t.deltaScaled.y;
  // On the push and release frames a finger that did not move adds no sample, as the zero would
  // pull the average down.
  if (!((t.pd() || t.rs()) && still))
    t.velocity = {t.velocityAverage[0].updateDelta(t.deltaScaled.x, dt), t.velocityAverage[1].updateDelta(t.deltaScaled.y, dt)};
  if (t.rs()) {
    if (t.stillTime > 0) {
      // At most 1/30 s of stillness is passed to skip: a rest of 0.01 s counts whole, one of 0.5 s
      // as 1/30 s.
      Flt aged = t.stillTime < StillLimit ? t.stillTime : StillLimit;
      t.velocity = {t.velocityAverage[0].skip(aged).average(), t.velocityAverage[1].skip(aged).average()};
      t.stillTime = 0;
    }
  } else {
    t.stillTime = still ? t.stillTime + dt : 0;
  }
  if (t.on()) {
    Flt d2 = Length2(t.pos - t.startPos) * scale * scale;
    // The time limits below are widened by the frame's delta: at 0.1 s per frame dragging needs
    // 0.25 s.
    Dbl held = now - t.startTime;
    if (t.stylus ? (d2 >= FingerSelect2 && held >= dt + PenSelectTime) || d2 >= PenFarSelect2 : d2 >= FingerSelect2)
      t.selecting = true;
    if (t.selecting && held >= dt + TouchDragTime) t.dragging = true;
    Scroll(t);
  } else if (!t.rs()) {
    // Not reset on the release frame, because the tap test below and readers of that frame still
    // need the flags.
    t.selecting = t.dragging = t.scrolled = false;
  }
  if (t.rs()) {
    if (!t.selecting && now - t.startTime <= dt + TouchTapTime) t.state |= 0x10;
    Fling(t);
  }
  if (t.pd()) DoubleTap(t);
}
}  // namespace

void Touch::start(const VecI2 &new_pixel, const Vec2 &new_pos, ULong sys_id, Bool pen) {
  // 0 is skipped when the counter wraps, because FindTouch takes it for no pointer.
  id = NextTouchId ? NextTouchId : 1;
  NextTouchId = id + 1;
  startTime = Now();
  pos = prevPos = startPos = posSmooth = new_pos;
  posHistory[0].init(new_pos.x);
  posHistory[1].init(new_pos.y);
  pixel = new_pixel;
  sysId = sys_id;
  stylus = pen;
  guiObj = GuiObjAt(new_pos);
}

void Touch::restart(const VecI2 &new_pixel, const Vec2 &new_pos) {
  startTime = Now();
  pos = startPos = new_pos;
  pixel = new_pixel;
  guiObj = GuiObjAt(new_pos);
  scrollAxes = 0;
}

Touch *FindTouch(UInt id) {
  if (!id) return nullptr;
  for (Int i = Touches.elms() - 1; i >= 0; i--)
    if (Touches[i].id == id) return &Touches[i];
  return nullptr;
}

Touch *FindTouchBySystemId(ULong sys_id) {
  for (Int i = Touches.elms() - 1; i >= 0; i--)
    if (Touches[i].sysId == sys_id) return &Touches[i];
  return nullptr;
}

void TouchesUpdate() {
  if (MouseTouches) MouseTouch();
  for (Int i = Touches.elms() - 1; i >= 0; i--) UpdateTouch(Touches[i]);
}

void TouchesClear() {
  for (Int i = Touches.elms() - 1; i >= 0; i--) {
    Touch &t = Touches[i];
    // A long hold is stored too; DoubleTap discards it by age, because the time kept is that of
    // the push.
    if (t.rs() && t.firstTap) TouchTaps.add({t.startTime, t.startPos});
    if (t.gone) {
      Touches.remove(i, true);
    } else {
      t.pixelDelta = {0, 0};
      t.state &= Byte(~0x1E);
    }
  }
}

Bool TouchesSupported() { return SDL_GetNumTouchDevices() > 0; }

Bool MouseAsTouch() { return MouseTouches; }

void MouseAsTouch(Bool on) {
  if (on == MouseTouches) return;
  // Without this a mouse record could stay down for good once MouseTouch is no longer called.
  Touches.clear();
  MouseTouches = on;
}

void SetPointerGuiObj(UInt index, GuiObj *obj) {
  if (index < UInt(Touches.elms())) Touches[Int(index)].guiObj = obj;
  else GuiTouch().mouseObject(obj);
}

void TouchDown(ULong sys_id, const VecI2 &pixel) {
  Touch *t = FindTouchBySystemId(sys_id);
  if (!t) {
    t = &Add(pixel, PixelPos(pixel), sys_id);
  } else {
    // The record may have been lifted earlier in this frame; with gone still set TouchesClear
    // would remove the finger that is down again.
    t->gone = false;
    t->restart(pixel, PixelPos(pixel));
  }
  t->state = 3;
}

void TouchMove(ULong sys_id, const VecI2 &pixel) {
  if (Touch *t = FindTouchBySystemId(sys_id)) Moved(*t, pixel);
}

void TouchUp(ULong sys_id, const VecI2 &pixel) {
  if (Touch *t = FindTouchBySystemId(sys_id)) {
    Moved(*t, pixel);
    Lifted(*t);
  }
}
}  // namespace XN
