#pragma once
// InputDevices: the input hub. It drives the keyboard (Keyboard.h), the mouse (Mouse.h), the
// joypads (Joypad.h), the touch pointers (Touch.h) and the head-mounted display front-end
// (graphics/VR.h) through their create, per-frame update, end-of-frame clear, acquire and delete steps, which
// the application's start-up, main loop, activation and shut-down call, and holds the history
// of pushed inputs (InputCombo.h). Main thread only.
#include "base/Types.h"
#include "input/InputCombo.h"

namespace XN {
class InputDevicesClass {
 public:
  InputCombo combo;

  // Starts input: false when SDL's event system is not running (start-up then stops with
  // "Can't create DirectInput"). Creates the keyboard and mouse and acquires them while the
  // application is active.
  Bool create();
  // Reads the devices' state for the coming frame.
  void update();
  // Clears the frame's pushed, released, double-click and tap flags.
  void clear();
  // Takes the devices while on (the application is active), lets them go while not.
  void acquire(Bool on);
  void del();
};
extern InputDevicesClass InputDevices;
}  // namespace XN
