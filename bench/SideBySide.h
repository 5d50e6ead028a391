#pragma once
// Two ways of doing the same work on the processor, run once each in every iteration,
// alternating which goes first, so a change of the machine's load favours neither. Sets the
// counters a_name and b_name (milliseconds per iteration) and ratio_name (a's time over b's).
#include <benchmark/benchmark.h>

#include <chrono>

#include "base/Types.h"

namespace XNBench {
// Wall time in milliseconds (the default clock of SideBySide).
inline XN::Dbl WallMs() { return std::chrono::duration<XN::Dbl, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// now_ms: the clock the sides are timed by (ThreadMs for processor time).
template <typename A, typename B>
void SideBySide(benchmark::State &state, A a, B b, const char *a_name, const char *b_name, const char *ratio_name, XN::Dbl (*now_ms)() = WallMs) {
  XN::Dbl ms[2] = {};
  XN::Int i = 0;
  for (auto _ : state) {
    for (XN::Int side : {i & 1, 1 - (i & 1)}) {
      const XN::Dbl t0 = now_ms();
      if (side)
        b();
      else
        a();
      ms[side] += now_ms() - t0;
    }
    i++;
  }
  state.counters[a_name] = ms[0] / XN::Dbl(state.iterations());
  state.counters[b_name] = ms[1] / XN::Dbl(state.iterations());
  state.counters[ratio_name] = ms[1] > 0 ? ms[0] / ms[1] : 0;
}
}  // namespace XNBench
