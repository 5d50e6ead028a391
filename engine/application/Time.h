#pragma once
// The application's clock. So far it holds only the running total of frame times, which the
// caches read as "now" for their delayed removal.
#include "base/Types.h"

namespace XN {
struct TimeClass {
  // Seconds: the sum of the frame deltas that the application's time update adds once per
  // frame on the main thread. It does not advance between frames.
  Flt frameTime = 0;
};
inline constinit TimeClass Time;
}  // namespace XN
