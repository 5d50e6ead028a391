#pragma once
// The paired timing of the GL display benchmarks: the engine's side and a hand-written loop
// doing the same work run once each in every iteration, alternating which goes first, so a change
// of the machine's load favours neither. Each side is finished on the device before its clock
// stops; prepare runs untimed (and finished) ahead of each side; after the hand loop the layer's
// caches are reset and the renderer's targets bound again, untimed (the hand loop's state is
// behind the caches). Sets ms_ours, ms_hand and ours_vs_hand (hand time / ours).
#include <benchmark/benchmark.h>

#include <chrono>

#include "GlDisplayBench.h"

namespace XNBench {
template <typename Ours, typename Hand, typename Prepare>
void PairedRun(benchmark::State &state, XN::GlImageDevice &images, Ours ours, Hand hand, Prepare prepare) {
  using Clock = std::chrono::steady_clock;
  XN::Dbl ms[2] = {};
  XN::Int i = 0;
  for (auto _ : state) {
    for (XN::Int side : {i & 1, 1 - (i & 1)}) {
      prepare();
      XN::Gl->Finish();
      Clock::time_point t0 = Clock::now();
      if (side)
        hand();
      else
        ours();
      XN::Gl->Finish();
      ms[side] += std::chrono::duration<XN::Dbl, std::milli>(Clock::now() - t0).count();
      if (side) XN::D.resetStates(), RebindRendererTargets(images);
    }
    i++;
  }
  state.counters["ms_ours"] = ms[0] / XN::Dbl(state.iterations());
  state.counters["ms_hand"] = ms[1] / XN::Dbl(state.iterations());
  state.counters["ours_vs_hand"] = ms[0] > 0 ? ms[1] / ms[0] : 0;
}
template <typename Ours, typename Hand> void PairedRun(benchmark::State &state, XN::GlImageDevice &images, Ours ours, Hand hand) {
  PairedRun(state, images, ours, hand, [] {});
}
}  // namespace XNBench
