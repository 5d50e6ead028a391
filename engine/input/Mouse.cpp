/*
 * Builds the mouse's per-frame state from motion, button and wheel events: position, movement,
 * button bits, selection and dragging. Events either change the state at once or, while the mouse
 * is held exclusively, wait in buffers for update. That function applies them, settles the
 * position from the pixel or the accumulated counts, and then derives velocity and selection. The
 * one-frame bits last until clear. Confinement of the cursor is worked out in one place,
 * clipApply, which is called again whenever something it depends on changes here.
 */
#include "input/Mouse.h"

#include <SDL2/SDL.h>

#include "services/ProcessCalls.h"
#include "services/Log.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/InputDevices.h"
#include "input/Keyboard.h"
#include "input/MouseClip.h"

namespace XN {
MouseClass Mouse;

namespace {
constexpr Flt MouseDoubleTime = 0.25f;
constexpr Dbl TapTime = 0.25;
constexpr Flt SelectDistance2 = 0.000169f;  // 0.013 units, squared
constexpr Dbl DragTime = 0.15;
constexpr Int WheelCounts = 120;  // device counts of one notch

VecI2 ClientSize() { return {D.windowW, D.windowH}; }
// The screen runs from -D.w to D.w and from -D.h to D.h, so these are half extents.
Vec2 ScreenHalf() { return {D.w, D.h}; }
Flt ClampAxis(Flt v, Flt lo, Flt hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

void MouseClass::create() {
  LogStep("Mouse.create");
  exclusive = ProcessServices.used().flagged(APP_EXCLUSIVE_MOUSE);
  device_ = true;
  detected = true;
  freeze_asked_ = frozen_ = false;
}

void MouseClass::del() {
  // Relative mode is a global SDL setting, so it is ended just when this object had it on.
  if (EditorBuild()) customCursor = nullptr;
  else if (acquired && exclusive) SDL_SetRelativeMouseMode(SDL_FALSE);
  device_ = acquired = false;
  inside_ = pixel_known_ = deferred_push_ = false;
  event_count_ = 0;
  buttons_down_ = 0;
  counts_ = {0, 0};
  wheel_counts_ = 0;
  // Frees the cursor and clears the pointer, so a second del does not free it twice.
  if (icon_) SDL_FreeCursor(icon_);
  icon_ = nullptr;
  hasIcon = false;
}

void MouseClass::acquire() {
  // The editor does not take the mouse; it just refreshes the confinement and the cursor image.
  if (EditorBuild()) {
    clipApply();
    updateCursor();
    return;
  }
  if (!device_) return;
  Bool wanted = ProcessServices.used().active() && exclusiveOn;
  acquired = false;
  // Exclusive: SDL's relative mode, the system cursor hidden and held; a driver without it
  // leaves the mouse unacquired.
  if (exclusive) acquired = SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) == 0 && wanted;
  else acquired = wanted;
  // Buffered input is dropped when the mouse is not held, so that old movement and clicks do not
  // show up once it is taken again.
  if (!acquired) {
    event_count_ = 0;
    counts_ = {0, 0};
    wheel_counts_ = 0;
  }
  // Comes last because clipApply reads acquired.
  clipApply();
}

void MouseClass::setExclusive(Bool on) {
  // Has no effect unless the mouse was created in exclusive mode.
  if (!exclusive || exclusiveOn == on) return;
  exclusiveOn = on;
  acquire();
}

void MouseClass::toggleExclusive() {
  if (!exclusive) return;
  exclusiveOn = !exclusiveOn;
  acquire();
}

void MouseClass::deviceMotion(const VecI2 &client_pixel, const VecI2 &relative) {
  client_pixel_ = client_pixel;
  pixel_known_ = true;
  inside_ = true;
  // The motion a frozen cursor's warp back reports is no movement of the device.
  if (warp_pending_ && client_pixel.x == warp_pixel_.x && client_pixel.y == warp_pixel_.y) {
    // The warp is ignored once only; a later real motion to the same pixel counts. The pixel
    // itself was stored above in either case.
    warp_pending_ = false;
    return;
  }
  counts_.x += relative.x;
  counts_.y += relative.y;
}

void MouseClass::deviceButton(Byte button, Bool down) {
  if (button >= 8) return;
  buttons_down_ = Byte(down ? buttons_down_ | (1 << button) : buttons_down_ & ~(1 << button));
  // While held exclusively, the buttons wait in the buffer for update; otherwise they change the
  // state at once.
  if (exclusiveHeld()) {
    if (event_count_ < 256) {
      events_[event_count_][0] = button;
      events_[event_count_][1] = down;
      event_count_++;
    }
  } else if (down) {
    push(button, MouseDoubleTime);
  } else {
    release(button);
  }
}

void MouseClass::deviceWheel(Flt notches, Flt notches_h) {
  // One notch is stored as 120 counts, which update divides back to 1.
  if (exclusiveHeld()) wheel_counts_ += notches * WheelCounts;
  else wheel += notches;
  wheelH += notches_h;
}

void MouseClass::push(Byte button, Flt double_time) {
  if (button >= 8) return;
  if (EditorBuild() && (buttonState[button] & 0x01)) return;
  // A second click of the left button in one frame: its push shows in the next frame.
  if (button == 0 && (buttonState[0] & 0x04)) {
    // A single flag is enough, as clear replays one push. If the button is already up by then and
    // the mouse is not held exclusively, the next update finds that and releases it.
    deferred_push_ = true;
    return;
  }
  pushNow(button, double_time);
}

void MouseClass::pushNow(Byte button, Flt double_time) {
  InputDevices.combo.add(InputButton(INPUT_MOUSE, button));
  buttonState[button] |= 0x01 | 0x02;
  detected = true;
  Dbl now = Time.frameTime.load();
  // The frame length is added as tolerance: with 0.25 s and a frame of 0.02 s, a click of the same
  // button up to 0.27 s later is a double click.
  if (button == lastButton && doubleArmed && pushTime + double_time + Time.delta >= now) {
    buttonState[button] |= 0x08;
    // Disarming makes a third quick click an ordinary one, which arms the next pair.
    doubleArmed = false;
  } else {
    doubleArmed = true;
  }
  // selection measures the distance of a drag from this point.
  pushPos = pos;
  lastButton = button;
  pushTime = now;
}

void MouseClass::release(Byte button) {
  if (button >= 8 || !(buttonState[button] & 0x01)) return;
  buttonState[button] = Byte((buttonState[button] & ~0x01) | 0x04);
  // A short press counts as a tap unless the pointer has already moved far enough to select.
  if (!selecting && Time.frameTime.load() - pushTime <= TapTime + Time.delta) buttonState[button] |= 0x10;
}

void MouseClass::clear() {
  wheel = wheelH = 0;
  deltaRaw = {0, 0};
  desktopPixelDelta = {0, 0};
  // Drops pushed, released, double and tapped but keeps on. The deferred push must come after
  // this, or its pushed bit would be lost before the next frame.
  for (Byte &s : buttonState) s &= Byte(~0x1E);
  if (deferred_push_) {
    deferred_push_ = false;
    pushNow(0, MouseDoubleTime);
  }
}

void MouseClass::update() {
  Bool editor = EditorBuild();
  if (!device_ && !editor) return;
  // The device's counts of this frame; none while it is not held.
  Bool readable = device_ && (acquired || editor);
  // readable is not worked out again, so the frame that regains the mouse still reports no
  // movement.
  if (device_ && !readable && ProcessServices.used().active()) acquire();
  VecI2 counts = readable ? counts_ : VecI2{0, 0};
  Flt wheel_counts = readable ? wheel_counts_ : 0;
  // Emptied even when unreadable, so counts do not build up and make the position jump later.
  counts_ = {0, 0};
  wheel_counts_ = 0;

  if (exclusiveHeld()) {
    // The events give the pushed and released bits; the on bits are then taken from the buttons
    // held now, which stays right if the buffer was full.
    for (Int i = 0; i < event_count_; i++) {
      if (events_[i][1]) push(events_[i][0], MouseDoubleTime);
      else release(events_[i][0]);
    }
    for (Int i = 0; i < 8; i++)
      buttonState[i] = Byte(buttons_down_ & (1 << i) ? buttonState[i] | 0x01 : buttonState[i] & ~0x01);
  } else {
    // Button-up events that never came (the button went up outside the window).
    for (Byte i = 0; i < 5; i++)
      if ((buttonState[i] & 0x01) && !(buttons_down_ & (1 << i))) release(i);
  }
  event_count_ = 0;

  // The request has to be renewed in every frame: the first one confines the cursor, the first
  // frame without one lets it go, and frames in between make no window calls.
  if (clipRequested) {
    if (!clipFrame) {
      clipFrame = true;
      clipApply();
    }
    clipRequested = false;
  } else if (clipFrame) {
    clipFrame = false;
    clipApply();
  }

  Vec2 window_before = windowPos, exclusive_before = exclusivePos;
  if (exclusiveHeld()) wheel = wheel_counts / WheelCounts;
  // Device counts grow downwards and screen coordinates upwards, hence the minus on y.
  deltaRaw = {Flt(counts.x) * speedFactor, -Flt(counts.y) * speedFactor};
  if (!editor) {
    exclusivePos += deltaRaw;
    Rect bounds = clipRectSet ? clipRect : Rect{{-D.w, -D.h}, {D.w, D.h}};
    exclusivePos = {ClampAxis(exclusivePos.x, bounds.min.x, bounds.max.x), ClampAxis(exclusivePos.y, bounds.min.y, bounds.max.y)};
  }

  // Before the first motion event no pixel is known, and the previous values stay.
  if (pixel_known_) {
    VecI2 window{0, 0};
    if (SDL_Window *own = ProcessServices.used().window()) SDL_GetWindowPosition(own, &window.x, &window.y);
    VecI2 desktop{client_pixel_.x + window.x, client_pixel_.y + window.y};
    desktopPixelDelta = {desktop.x - desktopPixel.x, desktop.y - desktopPixel.y};
    desktopPixel = desktop;
    pixel = client_pixel_;
  }
  VecI2 client = ClientSize();
  // A mouse held exclusively counts as over the client area wherever its pixel is.
  onClient = (pixel.x >= 0 && pixel.x < client.x && pixel.y >= 0 && pixel.y < client.y && inside_) || exclusiveHeld();
  windowPos = MousePixelToScreen(pixel, client, ScreenHalf());
  if (exclusiveHeld()) {
    pos = exclusivePos;
    delta = exclusivePos - exclusive_before;
  } else {
    pos = windowPos;
    delta = windowPos - window_before;
  }

  // Has to come after pos and delta are set, which it overrides, and before velocity and
  // selection, so a frozen cursor neither gains speed nor starts a selection. deltaRaw is
  // untouched, so deltaSmooth still follows the device.
  holdFrozen();
  deltaSmooth = {deltaHistory[0].update(deltaRaw.x), deltaHistory[1].update(deltaRaw.y)};
  Flt dt = Flt(Time.delta);
  velocity = {velocityAverage[0].updateDelta(delta.x, dt), velocityAverage[1].updateDelta(delta.y, dt)};
  selection();
  moved = desktopPixelDelta.x || desktopPixelDelta.y || wheel || wheelH;
  if (moved) detected = true;
}

void MouseClass::selection() {
  if (lastButton >= 0 && lastButton < 8 && (buttonState[lastButton] & 0x01)) {
    Vec2 d = pos - pushPos;
    // Both sides are squared, which saves a root. At scale 1 a move of (0.01, 0.01) gives 0.0002
    // and selects, while (0.009, 0.009) gives 0.000162 and does not. Once set, the flag stays even
    // if the pointer comes back.
    if ((d.x * d.x + d.y * d.y) * D.scale() * D.scale() >= SelectDistance2) selecting = true;
    // Dragging also needs the button down for 0.15 s plus one frame, so a quick flick selects
    // without dragging.
    if (selecting && Time.frameTime.load() - pushTime >= Time.delta + DragTime) dragging = true;
  } else if (!(lastButton >= 0 && lastButton < 8 && (buttonState[lastButton] & 0x04))) {
    selecting = dragging = false;
  }
}

void MouseClass::clipApply() {
  SDL_Window *window = ProcessServices.used().window();
  if (!window) return;
  // The editor never acquires the mouse, so there the active application decides.
  Bool held = EditorBuild() ? ProcessServices.used().active() : acquired;
  MouseClipInput in;
  in.frame = clipFrame;
  in.rect_set = clipRectSet;
  in.window = clipWindow;
  in.pos = pos;
  in.rect = clipRect;
  in.client = ClientSize();
  in.half = ScreenHalf();
  RectI pixels;
  // With nothing to confine to, both the rectangle and the grab are lifted, so the cursor can
  // leave the window.
  if (!held || !MouseClipPixels(in, pixels)) {
    SDL_SetWindowMouseRect(window, nullptr);
    SDL_SetWindowMouseGrab(window, SDL_FALSE);
    return;
  }
  SDL_Rect rect{pixels.min.x, pixels.min.y, pixels.max.x - pixels.min.x, pixels.max.y - pixels.min.y};
  SDL_SetWindowMouseRect(window, &rect);
  SDL_SetWindowMouseGrab(window, SDL_TRUE);
}

void MouseClass::clip(const Rect *rect, Int window) {
  clipRectSet = rect != nullptr;
  if (rect) clipRect = *rect;
  // A negative window argument leaves the window setting as it was.
  if (window >= 0) clipWindow = window != 0;
  clipApply();
}

void MouseClass::setPos(const Vec2 &new_pos) {
  // The positions are set even when there is no window to move the cursor in.
  exclusivePos = pos = new_pos;
  SDL_Window *window = ProcessServices.used().window();
  if (!window) return;
  VecI2 px = MouseScreenToPixel(new_pos, ClientSize(), ScreenHalf());
  SDL_WarpMouseInWindow(window, px.x, px.y);
}

void MouseClass::freeze() {
  // The place is recorded at the first call alone; later calls while frozen keep it, so the cursor
  // cannot creep.
  if (!freeze_asked_ && !frozen_) frozen_pos_ = pos;
  freeze_asked_ = true;
}

void MouseClass::holdFrozen() {
  // The request lasts for one update, so freeze must be called in each frame that is to stay
  // frozen.
  frozen_ = freeze_asked_;
  freeze_asked_ = false;
  if (!frozen_) return;
  delta = {0, 0};
  if (pos.x == frozen_pos_.x && pos.y == frozen_pos_.y) return;
  setPos(frozen_pos_);
  windowPos = pos;
  // The stored pixels follow the warp, so the next update starts from the frozen place, and
  // deviceMotion can recognise the motion event the warp causes.
  warp_pixel_ = pixel = client_pixel_ = MouseScreenToPixel(pos, ClientSize(), ScreenHalf());
  warp_pending_ = true;
}

void MouseClass::eat(Int button) {
  // The editor keeps the on bit. The tutorial clears it too, and unless the mouse is held
  // exclusively the button then stays off until its next push.
  if (button >= 0 && button < 8) buttonState[button] &= EditorBuild() ? 0xC1 : 0xE0;
}

void MouseClass::eatAll() {
  for (Int i = 0; i < 8; i++) eat(i);
}

Str MouseClass::buttonName(Int button) const { return button >= 0 && button < 8 ? Str(buttonNames[button]) : Str(); }
}  // namespace XN
