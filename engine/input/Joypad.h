#pragma once
// Joypads: every connected game controller as a Joypad record in the global list Joypads,
// sorted by id; a pad's index there is the device of its InputButton entries. Built by
// InitJoypads and rebuilt by JoypadsRefresh whenever the main window reports a device added or
// removed; InputDevices updates, clears, acquires and deletes the pads.
//
// Over SDL: controllers of the types XInput serves (Xbox 360 and Xbox One game controllers)
// take the XInput role: the first free slot of 0 to 3 is their id, their name "X Controller",
// twelve mapped buttons (A, B, X, Y, the shoulders, the triggers at 30 of 255 or more, the
// thumbs, start, back), y axes pointing up, rumble through the controller. Every other
// joystick takes the generic role: 32 buttons, hat 0 as the direction, axes 0/1 the left stick,
// 2/3 the right stick when present, 4/5 the triggers, a constant-force haptic effect when the
// device has one, else the joystick's rumble. SDL's GUID names a product, not a device, so the
// generic id is the XOR of the GUID's four words with SDL's instance id (two identical pads get
// different ids), moved above 3 so it never equals an XInput slot. Main thread only.
#include "base/Types.h"
#include "math/Vec2.h"
#include "memory/Memc.h"
#include "string/Str.h"

struct _SDL_GameController;
struct _SDL_Joystick;
struct _SDL_Haptic;

namespace XN {
struct Joypad {
  Vec2 dir{0, 0};  // right - left, up - down; length at most 1
  Vec2 stick[2] = {{0, 0}, {0, 0}}, stickCircle[2] = {{0, 0}, {0, 0}};
  Flt trigger[2] = {0, 0};
  Byte buttonState[32] = {};
  Byte ffAxes = 0;  // force-feedback axes of a generic pad (0..2)
  Byte xinput = 0;  // the XInput slot + 1; 0 for a generic pad
  Byte rightAxisX = 0, rightAxisY = 0;  // the right stick's axes; 0 when absent
  Bool connected = false;
  Flt buttonTime[32] = {};
  UInt id = 0;
  Str name;

  void update();
  void clear();
  void acquire();
  void push(Byte button);
  void release(Byte button);
  // Pushes buttons whose byte is down and not on, releases those up and on (at most 32).
  void buttons(const Byte *down, Int count);
  // Motor speeds (x the left, y the right, 0..1); zero stops.
  void vibration(const Vec2 &force);
  Bool canVibrate() const;
  void zero();

  // The SDL side (null when not open).
  _SDL_GameController *controller = nullptr;
  _SDL_Joystick *joystick = nullptr;
  _SDL_Haptic *haptic = nullptr;
  Int effect = -1;
  Int instance = -1;  // SDL's instance id
  void close();
};

extern Memc<Joypad> Joypads;

// Opens SDL's joystick, controller and haptic parts and builds the list.
void InitJoypads();
void JoypadsRefresh();
Joypad *FindJoypad(UInt id);
void JoypadsDel();
// "Joypad1".."Joypad32"; empty beyond.
Str JoypadButtonName(Int button);
}  // namespace XN
