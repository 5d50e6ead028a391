#pragma once
// The pixels of the whole screen of the X server named by DISPLAY: the first screen's root
// window, read over the X protocol (XCB). Other window systems (Wayland) give no access to the
// screen, and there the grab fails.
//
// Threads: any thread (each grab opens its own connection). Failure: false, with pixels and
// size left as they were.
#include "base/Types.h"
#include "math/Vec2.h"
#include "memory/Memc.h"

namespace XN {
// Fills pixels with size.x x size.y pixels, rows from the top, packed, each pixel as the bytes
// blue, green, red, alpha (alpha 255). False without an X server or on a screen whose pixels
// are not 24 or 32 bits of true colour.
Bool ScreenGrab(Memc<Byte> &pixels, VecI2 &size);
}  // namespace XN
