// The evaluation paths side by side (NoisePaths.h): rows of 1,024 samples of a generator, as the
// plane builder samples them, on one thread, on a path and on the reference path (today's
// scalar code: wrap and range tests in every octave, the full cell search) in turn within every
// iteration, so that both see the same load of the machine; times are the thread's processor
// time, which a busy machine does not stretch. Rows lie off the lattice lines, as
// real terrain does. Arguments: the path (1 Scalar, 2 SSE2, 3 AVX2; paths the processor lacks
// are skipped) and the dimensions. Counters: speedup = reference time / path time;
// ns_per_sample on the path. Every row's values are compared with the reference's; a
// difference fails the run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "NoisePaths.h"
#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "NoiseVoronoi.h"
#include "ThreadSeconds.h"

using namespace XN;
using XNBench::ThreadSeconds;
using namespace noise;

namespace {
constexpr Int RowLength = 1024, Rows = 8;
static_assert(RowLength % RowChunk == 0);

// The values of the rows on the active path, through the element's row form RowChunk samples
// at a time, as the builder's row jobs take them (the reference path has no lanes: its
// generators evaluate their rows point by point).
template <typename PIPE> void SampleRows(PIPE &pipe, ULong id, CacheEntry *cache, std::vector<Dbl> &out) {
  const auto &element = *pipe.getElement(id);
  Dbl x[RowLength];
  for (Int r = 0; r < Rows; r++) {
    const Dbl rest[2] = {-1.9627 + r * 0.7853, 0.3311 + r * 0.125};
    Dbl next = -2.0371;
    for (Int i = 0; i < RowLength; i++, next = next + 8.0784 / RowLength) x[i] = next;
    Dbl *row = &out[size_t(r) * RowLength];
    for (Int i = 0; i < RowLength; i += RowChunk) pipe.getRow(element, x + i, rest, RowChunk, row + i, cache);
  }
}

template <typename PIPE> void Compare(benchmark::State &state, Module &m) {
  const NoisePath path = NoisePath(state.range(0));
  if (path > BestNoisePath()) {
    state.SkipWithError("the processor lacks this instruction set");
    return;
  }
  PIPE pipe;
  const ULong id = ElementIn(m, pipe);
  CacheHolder cache(pipe.createCache());
  std::vector<Dbl> mine(size_t(Rows) * RowLength), reference(mine.size());
  Dbl on_path = 0, on_reference = 0;
  for (auto _ : state) {
    const Dbl start = ThreadSeconds();
    ForceNoisePath(NoisePath::Reference);
    SampleRows(pipe, id, cache.get(), reference);
    const Dbl middle = ThreadSeconds();
    ForceNoisePath(path);
    SampleRows(pipe, id, cache.get(), mine);
    on_path += ThreadSeconds() - middle;
    on_reference += middle - start;
    if (std::memcmp(mine.data(), reference.data(), mine.size() * sizeof(Dbl)) != 0) {
      state.SkipWithError("values differ from the reference path");
      break;
    }
  }
  ForceNoisePath(BestNoisePath());
  state.counters["speedup"] = on_reference / on_path;
  state.counters["ns_per_sample"] = on_path * 1e9 / (Dbl(state.iterations()) * Rows * RowLength);
}

void PathsMeasure(benchmark::State &state, Module &m) {
  if (state.range(1) == 2) {
    Compare<Pipeline2D>(state, m);
  } else {
    Compare<Pipeline3D>(state, m);
  }
}

void BM_PathsPerlin6(benchmark::State &state) {
  PerlinModule m;
  PathsMeasure(state, m);
}
void BM_PathsPerlin1(benchmark::State &state) {
  PerlinModule m;
  m.setOctaveCount(1);
  PathsMeasure(state, m);
}
void BM_PathsBillow6(benchmark::State &state) {
  BillowModule m;
  PathsMeasure(state, m);
}
void BM_PathsRidgedMulti6(benchmark::State &state) {
  RidgedMultiModule m;
  PathsMeasure(state, m);
}
void BM_PathsVoronoiDistance(benchmark::State &state) {
  VoronoiModule m;
  m.enableDistance();
  PathsMeasure(state, m);
}

void PathsAndDimensions(benchmark::internal::Benchmark *b) {
  b->ArgNames({"path", "dims"});
  for (Int dims : {2, 3})
    for (Int path = 1; path <= 3; path++) b->Args({path, dims});
}
}  // namespace

BENCHMARK(BM_PathsPerlin6)->Apply(PathsAndDimensions);
BENCHMARK(BM_PathsPerlin1)->Apply(PathsAndDimensions);
BENCHMARK(BM_PathsBillow6)->Apply(PathsAndDimensions);
BENCHMARK(BM_PathsRidgedMulti6)->Apply(PathsAndDimensions);
BENCHMARK(BM_PathsVoronoiDistance)->Apply(PathsAndDimensions);
