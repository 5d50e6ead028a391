#pragma once
// The input devices as the application's frame reaches them: created at start-up, updated
// before each frame's work and cleared after it, acquired and released with the application's
// activation, deleted at shut-down. The keyboard, mouse, touch and joypads are not built yet,
// so there is nothing to read or clear: create succeeds and the steps do nothing. Main thread
// only.
#include "base/Types.h"

namespace XN {
class InputDevicesClass {
 public:
  // False when input cannot be started (start-up then stops with "Can't create DirectInput").
  Bool create() { return true; }
  // Reads the devices' state for the coming frame.
  void update() {}
  // Clears the frame's pushed, released and double-click flags.
  void clear() {}
  // Takes the devices while the application is active, lets them go while it is not.
  void acquire(Bool on) { (void)on; }
  void del() {}
};
inline InputDevicesClass InputDevices;
}  // namespace XN
