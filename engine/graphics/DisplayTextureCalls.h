#pragma once
// What a display reset tells the layers above the device that keep render targets of their own
// outside the renderer (the video textures, video/VideoTextures.h): lost, before the device is
// reset (after the renderer's targets and the immediate buffer were given up), keeps their
// pixels in ordinary textures; reset, after a successful reset (the renderer's targets made
// again and the pool cleared), makes them render targets again holding those pixels. The
// video folder installs its answers when a program uses video; without them nothing is told.
// Main thread, under the display lock.
#include "base/Installed.h"

namespace XN {
struct DisplayTextureCalls {
  virtual void lost() {}
  virtual void reset() {}
};
inline constinit Installed<DisplayTextureCalls> DisplayTextures;
}  // namespace XN
