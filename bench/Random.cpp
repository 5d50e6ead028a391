// The engine's generator next to std::mt19937_64 in the same run: raw 32-bit numbers and
// floats in [0, 1] (the standard one through std::uniform_real_distribution<float>).
#include <benchmark/benchmark.h>

#include <random>

#include "math/Random.h"

using namespace XN;

namespace {
void EngineNext(benchmark::State &state) {
  Random random(12345, 67890);
  for (auto _ : state) benchmark::DoNotOptimize(random.next());
}
void StdNext(benchmark::State &state) {
  std::mt19937_64 random(12345);
  for (auto _ : state) benchmark::DoNotOptimize(UInt(random()));
}
void EngineFlt(benchmark::State &state) {
  Random random(12345, 67890);
  for (auto _ : state) benchmark::DoNotOptimize(random.flt());
}
void StdFlt(benchmark::State &state) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (auto _ : state) benchmark::DoNotOptimize(unit(random));
}
}  // namespace

BENCHMARK(EngineNext);
BENCHMARK(StdNext);
BENCHMARK(EngineFlt);
BENCHMARK(StdFlt);
