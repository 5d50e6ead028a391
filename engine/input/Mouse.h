#pragma once
// Mouse: the engine's mouse as a per-frame state. One global object, Mouse (Ms is the same
// object), created, updated, cleared and acquired by InputDevices.
//
// Eight buttons (0 left, 1 right, 2 middle, 3 and 4 the extra buttons) with the state bits of
// Keyboard.h plus tapped (0x10: released within 0.25 s of its push without selecting); the
// position in screen units (x from -D.w to D.w, y from D.h at the top to -D.h), per-frame
// deltas, a smoothed delta and velocity, the two wheels in notches, selection (moved 0.013
// units with the button held) and dragging (selecting for 0.15 s), cursor clipping and the
// cursor's look.
//
// The "device" is what the main window's events told: the client pixel of the last motion,
// the relative motion summed since the last update (its counts), the wheel and the buttons
// held; in exclusive mode (the tutorial with application flag 0x800) SDL's relative mode runs
// and button events are buffered for the update (at most 256 a frame). Nothing reads SDL's own
// mouse state, so events pushed onto SDL's queue drive the mouse exactly as a real one does.
// Clips are SDL's window mouse rectangle and grab; setPos warps the cursor.
//
// The cursor is the system arrow, hidden, or a colour cursor made by the installed cursor
// builder from the custom image; the engine draws the image through the installed drawer when
// no cursor was made. Both are hooks that make no cursor and draw nothing until the image code
// installs them. The editor has no exclusive mode. Main thread only.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "image/ImagePtr.h"
#include "math/SampleSmoother.h"
#include "math/TimeSmoother.h"
#include "math/Vec2.h"

struct SDL_Cursor;

namespace XN {
// The engine's names for the two smoothers.
using AvgHistory = SampleSmoother;
using TimeAvg = TimeSmoother;

class MouseClass {
 public:
  CChar *buttonNames[8] = {u"Mouse1", u"Mouse2", u"Mouse3", u"Mouse4", u"Mouse5", u"Mouse6", u"Mouse7", u"Mouse8"};
  Byte buttonState[8] = {};
  Bool selecting = false, dragging = false, doubleArmed = false, detected = false, onClient = false;
  Bool cursorVisible = true, clipFrame = false, clipRectSet = false, clipWindow = false;
  Bool exclusive = false, acquired = false, exclusiveOn = true, clipRequested = false, moved = false;
  Bool hardwareCursor = true, hasIcon = false;
  Int lastButton = -1;
  Flt speedFactor = 0.005f;
  Dbl pushTime = 0;
  Flt wheel = 0, wheelH = 0;  // notches of this frame, positive away from the user / right
  Vec2 pos{0, 0}, deltaSmooth{0, 0}, delta{0, 0}, velocity{0, 0}, windowPos{0, 0}, exclusivePos{0, 0};
  Vec2 deltaRaw{0, 0}, pushPos{0, 0};
  VecI2 pixel{0, 0}, desktopPixel{0, 0}, desktopPixelDelta{0, 0}, hotspot{0, 0};
  Rect clipRect{};
  AvgHistory deltaHistory[2] = {AvgHistory(5), AvgHistory(5)};
  TimeAvg velocityAverage[2] = {TimeAvg(1.0f / 15), TimeAvg(1.0f / 15)};
  ImagePtr customCursor;

  MouseClass() = default;
  MouseClass(const MouseClass &) = delete;
  MouseClass &operator=(const MouseClass &) = delete;

  void create();
  void del();
  Bool created() const { return device_; }
  // Takes the device while the application is active and exclusive mode is wanted (relative
  // mode when exclusive), then re-applies the clip. The editor only re-applies the clip and
  // the cursor.
  void acquire();
  void setExclusive(Bool on);
  void toggleExclusive();
  void update();
  void clear();
  void push(Byte button, Flt double_time);
  void release(Byte button);
  // Confines the cursor as clipFrame, clipRectSet and clipWindow say (see clip), or frees it.
  void clipApply();
  // Clips to the rectangle (null: none); window 0 frees the window clip, 1 sets it, negative
  // keeps it.
  void clip(const Rect *rect, Int window = -1);
  MouseClass &clipRequest() {
    clipRequested = true;
    return *this;
  }
  // Moves the position and the system cursor there.
  void setPos(const Vec2 &pos);
  // The custom cursor image with its hotspot; hardware asks for a system cursor made from it.
  void cursor(const ImagePtr &image, const VecI2 &hotspot, Bool hardware = true);
  void cursorImage();
  // Applies the system cursor again from the mouse's state (cursorVisible among it).
  void updateCursor();
  // Shows or hides the cursor: stores the flag and applies the cursor again only when it changes.
  MouseClass &visible(Bool show);
  Bool visible() const { return cursorVisible; }
  UInt cursorApplied = 0;  // how often updateCursor applied the system cursor
  // Draws the custom image when the engine draws the cursor (after the state's draw).
  void draw();
  void eat(Int button);
  void eatAll();
  // Holds the cursor where it is through the next update: the position stays and its change is
  // zero, while the device's relative motion (deltaRaw) still counts; the system cursor is
  // warped back there (the warp's own motion event is not counted). Asked again every frame for
  // as long as it should last.
  void freeze();
  Bool frozen() const { return frozen_; }
  void eatWheel() { wheel = 0; }
  void eatWheelH() { wheelH = 0; }
  void speed(Flt speed) { speedFactor = speed * 0.005f; }
  Flt speed() const { return speedFactor * 200; }
  Str buttonName(Int button) const;

  Byte state(Int button) const { return button >= 0 && button < 8 ? buttonState[button] : 0; }
  Bool b(Int button) const { return state(button) & 0x01; }
  Bool bp(Int button) const { return state(button) & 0x02; }
  Bool br(Int button) const { return state(button) & 0x04; }
  Bool bd(Int button) const { return state(button) & 0x08; }
  Bool tapped(Int button) const { return state(button) & 0x10; }

  // The device's side, for the event translator: the client pixel the cursor is at, relative
  // motion (counts, y down), a button event (buffered in exclusive mode, else pushed or released
  // at once), wheel notches, the cursor entering or leaving the window.
  void deviceMotion(const VecI2 &client_pixel, const VecI2 &relative);
  void deviceButton(Byte button, Bool down);
  void deviceWheel(Flt notches, Flt notches_h);
  void deviceInside(Bool inside) { inside_ = inside; }
  Bool exclusiveHeld() const { return exclusive && acquired; }

  // Builds a system cursor from an image and hotspot (null: none made); installed by the image
  // code. Draws the image into a screen rectangle; installed by the image code.
  using CursorBuilder = SDL_Cursor *(*)(const Image &image, const VecI2 &hotspot);
  using CursorDrawer = void (*)(const Image &image, const Rect &rect);
  static CursorBuilder CursorBuilderSet(CursorBuilder builder);
  static CursorDrawer CursorDrawerSet(CursorDrawer drawer);

 private:
  void pushNow(Byte button, Flt double_time);
  void systemCursor();
  void selection();
  void holdFrozen();

  Bool device_ = false, inside_ = false, pixel_known_ = false, deferred_push_ = false;
  Bool freeze_asked_ = false, frozen_ = false, warp_pending_ = false;
  Vec2 frozen_pos_{0, 0};
  VecI2 warp_pixel_{0, 0};
  VecI2 client_pixel_{0, 0}, counts_{0, 0};
  Flt wheel_counts_ = 0;
  Byte buttons_down_ = 0;
  Byte events_[256][2] = {};
  Int event_count_ = 0;
  SDL_Cursor *icon_ = nullptr;
};
extern MouseClass Mouse;
inline MouseClass &Ms = Mouse;
}  // namespace XN
