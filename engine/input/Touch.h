#pragma once
// Touch pointers: every finger on the screen (and, with MouseAsTouch, the mouse's left button)
// as a Touch record in the global list Touches, in creation order. The main window's finger
// events create, move and lift records (InputEvents.h); once per frame TouchesUpdate derives
// movement, a smoothed position and velocity, selection (0.025 units), dragging (0.15 s),
// taps (released within 0.25 s without selecting) and double taps (a push within 0.33 s and
// 0.08 units of a recorded tap), and lets a finger scroll the GUI region under it (GuiTouch.h);
// TouchesClear at the end of the frame records taps and removes lifted records.
//
// The system id is SDL's 64-bit finger id. SDL reports no pens, so stylus stays false, and no
// hovering, leaving or lost capture. SDL's touch-to-mouse and mouse-to-touch events are off:
// a finger never becomes mouse input. Engine ids start at 1 and are never reused in a run.
// Main thread only.
#include "base/Types.h"
#include "input/Mouse.h"
#include "math/Vec2.h"
#include "memory/Memc.h"

namespace XN {
class GuiObj;

struct Touch {
  Bool selecting = false, dragging = false, scrolled = false, stylus = false, firstTap = true, gone = false;
  Byte state = 0;       // the state bits of Keyboard.h (on, pushed, released, double, tapped)
  Byte scrollAxes = 0;  // 0x01 scrolls horizontally, 0x02 vertically
  UInt id = 0;
  Dbl startTime = 0;
  Flt stillTime = 0;  // seconds held without moving
  VecI2 pixel{0, 0}, pixelDelta{0, 0};
  Vec2 startPos{0, 0}, prevPos{0, 0}, pos{0, 0}, posSmooth{0, 0}, delta{0, 0}, deltaScaled{0, 0}, velocity{0, 0};
  ULong sysId = 0;
  GuiObj *guiObj = nullptr;
  AvgHistory posHistory[2] = {AvgHistory(5), AvgHistory(5)};
  TimeAvg velocityAverage[2] = {TimeAvg(1.0f / 15), TimeAvg(1.0f / 15)};

  Bool on() const { return state & 0x01; }
  Bool pd() const { return state & 0x02; }
  Bool rs() const { return state & 0x04; }
  Bool db() const { return state & 0x08; }
  Bool tapped() const { return state & 0x10; }
  void eat() { state &= 0xE0; }
  // A new pointer: the next engine id, the push time, every position at pos.
  void start(const VecI2 &pixel, const Vec2 &pos, ULong sys_id, Bool stylus);
  // A pointer put down again: the push time and positions anew, scroll axes cleared.
  void restart(const VecI2 &pixel, const Vec2 &pos);
};

struct TouchTap {
  Dbl time = 0;  // the push time
  Vec2 pos{0, 0};
};

extern Memc<Touch> Touches;
extern Memc<TouchTap> TouchTaps;

// The record of an engine id (null for 0 and unknown ids) or of a system id.
Touch *FindTouch(UInt id);
Touch *FindTouchBySystemId(ULong sys_id);
void TouchesUpdate();
void TouchesClear();
// Whether the system has a touch device.
Bool TouchesSupported();
Bool MouseAsTouch();
// Feeds the mouse's left button through the touch records; a change removes every record.
void MouseAsTouch(Bool on);
// guiObj of record index, or the GUI's object under the mouse when there is no such record.
void SetPointerGuiObj(UInt index, GuiObj *obj);

// The finger events, for the event translator: a finger put down, moved or lifted at a client
// pixel. Moves and lifts of unknown fingers are ignored.
void TouchDown(ULong sys_id, const VecI2 &pixel);
void TouchMove(ULong sys_id, const VecI2 &pixel);
void TouchUp(ULong sys_id, const VecI2 &pixel);
}  // namespace XN
