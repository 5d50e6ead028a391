/*
 * Serves monotonic milliseconds counted from a first reading that all DiffClock objects share.
 */
#include "diff/DiffClock.h"

#include <time.h>

namespace XN {
namespace {
Long MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
}  // namespace

Int DiffClock::ms() const {
  // Initialised before the reading below, so elapsed is never negative.
  static const Long start = MonotonicMs();
  Long elapsed = MonotonicMs() - start;
  return elapsed < 2147483646 ? Int(elapsed) : 2147483646;
}

const DiffClock &DiffClockSystem() {
  static const DiffClock clock;
  return clock;
}
}  // namespace XN
