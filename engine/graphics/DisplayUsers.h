#pragma once
// What the display tells the layers above it: its device was made (after the display's own
// objects), its device is about to end (before they go), its stereo switch changed, and its size
// in screen units changed from a valid one (old_w, old_h: the former half sizes), and its
// window-dependent sizes were refreshed for a new view target (a VR interface's resources). The
// GUI installs the engine's answers (its objects made and ended, its fonts and text styles freed
// with the device, the mouse cursor applied again, its desktops fitted to the new screen, the
// mouse cursor's clip applied again); without them nothing is told. Main thread.
#include "base/Installed.h"
#include "base/Types.h"

namespace XN {
struct DisplayUserCalls {
  virtual ~DisplayUserCalls() = default;
  virtual void created() {}
  virtual void deleting() {}
  virtual void stereoChanged() {}
  virtual void sizeChanged(Flt, Flt) {}
  virtual void windowRefreshed() {}
};
inline constinit Installed<DisplayUserCalls> DisplayUsers;
}  // namespace XN
