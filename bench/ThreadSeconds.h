#pragma once
// The calling thread's processor time in seconds: what the benchmarks that compare two sides
// on a shared machine measure, since a busy machine stretches wall time but not this.
#include <time.h>

#include "base/Types.h"

namespace XNBench {
inline XN::Dbl ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return XN::Dbl(t.tv_sec) + XN::Dbl(t.tv_nsec) * 1e-9;
}
inline XN::Dbl ThreadMs() { return ThreadSeconds() * 1000; }
}  // namespace XNBench
