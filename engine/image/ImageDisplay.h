#pragma once
// ImageDisplay: what images read of the display they are made for: the display lock, held for
// every device call and every change of a device image's lock state, and what the device can do
// with images. The display (graphics/Display.h, D) is one and installs itself in ImageDisplays
// as it is built; before that, and in a process without a display, the base serves: a lock of
// its own and the memory device's limits.
#include "base/Installed.h"
#include "base/Types.h"
#include "thread/SyncLock.h"

namespace XN {
struct ImageHeader;

struct ImageDisplay {
  SyncLock lock;  // the display lock

  // Whether 2-D, volume and cube textures need power-of-two sizes, and the largest texture
  // side. The device layer sets them when it starts; they hold the memory device's set until
  // then, and tests change them to reach the other paths.
  Bool texPow2 = false, texPow2Volume = false, texPow2Cube = false;
  Int maxTexSize = 16384;
  // Called when an image file is loaded, with its header: how many top mip levels to drop.
  // Null: none are dropped.
  Int (*imageLoadShrink)(const ImageHeader &header) = nullptr;
};

// Built before any other engine global, so the display may install itself from its own
// construction on.
extern Installed<ImageDisplay> ImageDisplays;
}  // namespace XN
