#pragma once
// The application's clock. So far it holds only the running total of frame times, which the
// caches read as "now" for their delayed removal.
//
// Threads: the main loop writes frameTime once per frame; any thread may read it (loader
// threads release cache elements), so it is atomic. A reader sees the total of some frame,
// never a torn value; it does not wait for the frame in progress.
#include <atomic>

#include "base/Types.h"

namespace XN {
struct TimeClass {
  // Seconds: the sum of the frame deltas that the application's time update adds once per
  // frame on the main thread. It does not advance between frames.
  std::atomic<Dbl> frameTime{0};
};
inline constinit TimeClass Time;
}  // namespace XN
