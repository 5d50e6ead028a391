#pragma once
// Two sides timed in each iteration of a benchmark, alternating which goes first, so that both
// see the same moments of a shared machine: the thread's processor seconds of each side summed
// into seconds_a and seconds_b.
#include <benchmark/benchmark.h>

#include "ThreadSeconds.h"

namespace XNBench {
template <typename A, typename B> void TimePaired(benchmark::State &state, A side_a, B side_b, XN::Dbl &seconds_a, XN::Dbl &seconds_b) {
  bool a_first = false;
  for (auto _ : state) {
    a_first = !a_first;
    for (int k = 0; k < 2; k++) {
      XN::Dbl t0 = ThreadSeconds();
      bool a = (k == 0) == a_first;
      if (a)
        side_a();
      else
        side_b();
      (a ? seconds_a : seconds_b) += ThreadSeconds() - t0;
    }
  }
}
}  // namespace XNBench
