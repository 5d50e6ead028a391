// Speed of the Perlin module's element (frequency 1, lacunarity 2, persistence 0.5) in 2-D and
// 3-D, at 1 and 6 octaves and every quality, single-threaded, evaluated the way the builders do
// (the top element's cached value), against glm::perlin summed over the same
// octaves. Counters: items_per_second = samples per second; sec_per_sample_octave; time_vs_glm =
// our time per sample over glm's (float) time per sample for the same dimension and octaves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <glm/gtc/noise.hpp>
#include <map>
#include <vector>

#include "NoisePerlin.h"
#include "math/Random.h"

using namespace XN;
using namespace noise;

namespace {
constexpr Int PerlinPointCount = 4096;

// Points spread over [-50, 50) on every axis, the same for every benchmark.
const std::vector<Dbl> &PerlinPoints() {
  static const std::vector<Dbl> points = [] {
    Random random(0x5EED, 0xC0FFEE);
    std::vector<Dbl> p(PerlinPointCount * 3);
    for (Dbl &v : p) v = Dbl(random.next()) / 4294967296.0 * 100.0 - 50.0;
    return p;
  }();
  return points;
}

template <Int D> Flt GlmSum(Int octaves, const Dbl *p) {
  using V = glm::vec<D, Flt>;
  V at;
  for (Int d = 0; d < D; d++) at[d] = Flt(p[d]);
  Flt sum = 0, frequency = 1, amplitude = 1;
  for (Int i = 0; i < octaves; i++) {
    sum += amplitude * glm::perlin(at * frequency);
    frequency *= 2;
    amplitude *= 0.5f;
  }
  return sum;
}

// Seconds per sample of the glm sum, measured once per dimension and octave count.
template <Int D> Dbl GlmSecondsPerSample(Int octaves) {
  static std::map<Int, Dbl> measured;
  auto found = measured.find(octaves);
  if (found != measured.end()) return found->second;
  const std::vector<Dbl> &points = PerlinPoints();
  Flt sink = 0;
  Int rounds = 0;
  auto start = std::chrono::steady_clock::now();
  std::chrono::duration<Dbl> elapsed{};
  do {
    for (Int i = 0; i < PerlinPointCount; i++) sink += GlmSum<D>(octaves, &points[3 * i]);
    rounds++;
    elapsed = std::chrono::steady_clock::now() - start;
  } while (elapsed.count() < 0.3);
  benchmark::DoNotOptimize(sink);
  return measured[octaves] = elapsed.count() / (Dbl(rounds) * PerlinPointCount);
}

void SetCounters(benchmark::State &state, Int octaves) {
  Dbl samples = Dbl(state.iterations()) * PerlinPointCount;
  state.SetItemsProcessed(Long(samples));
  state.counters["sec_per_sample_octave"] =
      benchmark::Counter(samples * octaves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <Int D> struct PipelineOf;
template <> struct PipelineOf<2> {
  using Type = Pipeline2D;
  static ULong Build(Module &m, Type &pipe) { return m.createElement2D(pipe); }
};
template <> struct PipelineOf<3> {
  using Type = Pipeline3D;
  static ULong Build(Module &m, Type &pipe) { return m.createElement3D(pipe); }
};

// Arguments: octave count, quality.
template <Int D> void BM_PerlinModule(benchmark::State &state) {
  Int octaves = Int(state.range(0)), quality = Int(state.range(1));
  PerlinModule perlin;
  perlin.setOctaveCount(octaves);
  perlin.setQuality(quality);
  typename PipelineOf<D>::Type pipe;
  ULong id = PipelineOf<D>::Build(perlin, pipe);
  const auto *element = pipe.getElement(id);
  CacheHolder cache(pipe.createCache());
  const std::vector<Dbl> &points = PerlinPoints();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (Int i = 0; i < PerlinPointCount; i++) benchmark::DoNotOptimize(ElementValue(element, id, &points[3 * i], cache.get()));
  std::chrono::duration<Dbl> elapsed = std::chrono::steady_clock::now() - start;
  SetCounters(state, octaves);
  Dbl ours = elapsed.count() / (Dbl(state.iterations()) * PerlinPointCount);
  state.counters["time_vs_glm"] = ours / GlmSecondsPerSample<D>(octaves);
}

// Argument: octave count.
template <Int D> void BM_GlmPerlin(benchmark::State &state) {
  Int octaves = Int(state.range(0));
  const std::vector<Dbl> &points = PerlinPoints();
  for (auto _ : state)
    for (Int i = 0; i < PerlinPointCount; i++) benchmark::DoNotOptimize(GlmSum<D>(octaves, &points[3 * i]));
  SetCounters(state, octaves);
}

void OctavesAndQualities(benchmark::internal::Benchmark *b) {
  for (Int octaves : {1, 6})
    for (Int quality = 0; quality <= 5; quality++) b->Args({octaves, quality});
}
}  // namespace

BENCHMARK(BM_PerlinModule<2>)->Apply(OctavesAndQualities);
BENCHMARK(BM_PerlinModule<3>)->Apply(OctavesAndQualities);
BENCHMARK(BM_GlmPerlin<2>)->Arg(1)->Arg(6);
BENCHMARK(BM_GlmPerlin<3>)->Arg(1)->Arg(6);
