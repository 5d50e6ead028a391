#pragma once
// What the display tells the layers above it: its device was made (after the display's own
// objects), its device is about to end (before they go), and its stereo switch changed. The GUI
// installs the engine's answers (its objects made and ended, its fonts and text styles freed
// with the device, the mouse cursor applied again); without them nothing is told. Main thread.
#include "base/Installed.h"

namespace XN {
struct DisplayUserCalls {
  virtual ~DisplayUserCalls() = default;
  virtual void created() {}
  virtual void deleting() {}
  virtual void stereoChanged() {}
};
inline constinit Installed<DisplayUserCalls> DisplayUsers;
}  // namespace XN
