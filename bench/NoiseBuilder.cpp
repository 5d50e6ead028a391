// PlaneBuilder2D::build of a six-octave Perlin module over a large area (1024 x 1024) and a
// small one (65 x 65) on 1, 2, 4 and 8 worker threads. Items are samples, so the rate is
// samples per second; parallel efficiency on n threads is rate(n) / (n * rate(1)). The small
// area shows what starting the workers costs against the work of the rows.
#include <benchmark/benchmark.h>

#include <vector>

#include "NoiseBuilders.h"
#include "NoisePerlin.h"

using namespace XN;
using namespace noise;

namespace {
void BM_PlaneBuild(benchmark::State &state) {
  const Int size = Int(state.range(0));
  PerlinModule perlin;  // six octaves by default
  std::vector<Dbl> dest(size_t(size) * size_t(size));
  PlaneBuilder2D b;
  b.mDest = dest.data();
  b.mSize = VecI(size, size, 1);
  b.setBounds(Rect{{-2.0371f, -1.9627f}, {6.0413f, 6.0789f}});  // off the lattice lines, as terrain is
  b.mModule = &perlin;
  b.mThreads = Int(state.range(1));
  for (auto _ : state) {
    b.build();
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetItemsProcessed(state.iterations() * Long(size) * size);
}
}  // namespace

BENCHMARK(BM_PlaneBuild)->ArgsProduct({{1024, 65}, {1, 2, 4, 8}})->ArgNames({"size", "threads"})->UseRealTime();
