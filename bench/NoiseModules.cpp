// Speed of single module elements evaluated the way the builders do (the top element's cached
// value, one cache, one thread), in 2-D and 3-D: Voronoi with and without the distance term,
// Turbulence over a six-octave Perlin module (its own three-octave inner noise included), and
// RidgedMulti at six octaves. items_per_second = samples per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "NoiseTurbulence.h"
#include "NoiseVoronoi.h"

using namespace XN;
using namespace noise;

namespace {
constexpr Int ModuleSide = 64, PointCount = ModuleSide * ModuleSide;

// The rows of a 64 x 64 grid over [-20, 20) in x and y, as a builder visits them, on a slanted
// plane in z.
const std::vector<Dbl> &Points() {
  static const std::vector<Dbl> points = [] {
    std::vector<Dbl> p;
    for (Int j = 0; j < ModuleSide; j++)
      for (Int i = 0; i < ModuleSide; i++) {
        Dbl x = -20 + i * 40.0 / ModuleSide, y = -20 + j * 40.0 / ModuleSide;
        p.insert(p.end(), {x, y, 0.25 * x - 0.5 * y});
      }
    return p;
  }();
  return points;
}

template <typename PIPE> void Run(benchmark::State &state, PIPE &pipe, ULong id) {
  const auto *element = pipe.getElement(id);
  CacheHolder cache(pipe.createCache());
  const std::vector<Dbl> &points = Points();
  for (auto _ : state)
    for (Int i = 0; i < PointCount; i++) benchmark::DoNotOptimize(ElementValue(element, id, &points[3 * i], cache.get()));
  state.SetItemsProcessed(state.iterations() * PointCount);
}

// Argument: dimensions, 2 or 3.
void Measure(benchmark::State &state, Module &m) {
  if (state.range(0) == 2) {
    Pipeline2D pipe;
    Run(state, pipe, m.createElement2D(pipe));
  } else {
    Pipeline3D pipe;
    Run(state, pipe, m.createElement3D(pipe));
  }
}

void BM_Voronoi(benchmark::State &state) {
  VoronoiModule m;
  Measure(state, m);
}

void BM_VoronoiDistance(benchmark::State &state) {
  VoronoiModule m;
  m.enableDistance();
  Measure(state, m);
}

void BM_TurbulenceOverPerlin(benchmark::State &state) {
  PerlinModule perlin;
  TurbulenceModule m;
  m.setSourceModule(0, &perlin);
  Measure(state, m);
}

void BM_RidgedMulti6(benchmark::State &state) {
  RidgedMultiModule m;
  m.setOctaveCount(6);
  Measure(state, m);
}
}  // namespace

BENCHMARK(BM_Voronoi)->Arg(2)->Arg(3)->ArgName("dims");
BENCHMARK(BM_VoronoiDistance)->Arg(2)->Arg(3)->ArgName("dims");
BENCHMARK(BM_TurbulenceOverPerlin)->Arg(2)->Arg(3)->ArgName("dims");
BENCHMARK(BM_RidgedMulti6)->Arg(2)->Arg(3)->ArgName("dims");
