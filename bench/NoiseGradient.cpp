// Gradient rendering of 1024 x 1024 values through 4 points, in pixels per second, on 1 thread
// and on one per processor thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "NoiseGradientRender.h"
#include "image/Image.h"
#include "platform/CPU.h"

using namespace XN;

namespace {
void BM_GradientRender(benchmark::State &state) {
  const Int side = 1024;
  std::vector<Dbl> values(size_t(side) * side);
  for (size_t i = 0; i < values.size(); i++) values[i] = std::sin(Dbl(i) * 0.0137) * 1.2;
  Image image(side, side, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1);
  noise::GradientRenderer g;
  g.addGradientPoint(-1, Color(0, 30, 200, 255));
  g.addGradientPoint(0, Color(90, 160, 20, 255));
  g.addGradientPoint(0.4, Color(200, 180, 70, 255));
  g.addGradientPoint(1, Color(255, 255, 255, 255));
  g.mThreads = Int(state.range(0)) > 0 ? Int(state.range(0)) : Int(Cpu.threads);
  for (auto _ : state) {
    g.render(image, values.data());
    benchmark::DoNotOptimize(image.data());
  }
  state.SetItemsProcessed(state.iterations() * Long(side) * side);
  state.counters["threads"] = g.mThreads;
}
}  // namespace

// Argument 0: one worker per processor thread.
BENCHMARK(BM_GradientRender)->Arg(1)->Arg(0)->UseRealTime();
