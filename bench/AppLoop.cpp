// The application spine's own cost per frame: one pass of the main loop (frame work and
// message pumping) with an empty state on the null display, against a bare loop that only
// pumps SDL's events and reads the clock. Both run in one process over the same offscreen
// window. The target: the difference stays under 1% of a 60 Hz frame (167 us).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include "application/Application.h"
#include "application/MainWindow.h"
#include "application/SdlStart.h"
#include "application/State.h"
#include "services/Time.h"
#include "graphics/Display.h"

using namespace XN;

namespace {
void NoDraw() {}
Bool Continue() { return true; }
State Empty{NoDraw, Continue, nullptr, nullptr};

// The window, the display and the empty state, made once for both benchmarks.
void Start() {
  static Bool started = [] {
    SdlStart();
    App.title = u"Spine benchmark";
    App.windowCreate();
    Time.create();
    D.create();
    StateNext = &Empty;
    return true;
  }();
  (void)started;
}

void SpinePass(benchmark::State &state) {
  Start();
  for (auto _ : state) {
    App.update();
    PumpMessages();
  }
  benchmark::DoNotOptimize(Time.frame);
}
BENCHMARK(SpinePass);

void BarePollAndClock(benchmark::State &state) {
  Start();
  for (auto _ : state) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {}
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    benchmark::DoNotOptimize(now);
  }
}
BENCHMARK(BarePollAndClock);
}  // namespace
