// Vertex-cache face ordering: CacheOrderFaces (with its adjacency given, and with the adjacency
// computed by MeshBase::setAdjacencies as the optimize operations do) against meshoptimizer's
// meshopt_optimizeVertexCache, which finds its own adjacency, on the same shuffled grids of
// about ten thousand, a hundred thousand and a million triangles. Counters: "acmr" the misses
// per triangle of a 12-entry FIFO cache over the output (FifoMissRatio, the same measure for
// both), "input_acmr" the same over the shuffled input.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <random>
#include <vector>

#include "mesh/CacheOrderFaces.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
// n x n vertices, two triangles per cell, the triangles shuffled.
void ShuffledGrid(MeshBase &m, Int n) {
  m.create(n * n, 0, 2 * (n - 1) * (n - 1), 0, 0);
  for (Int i = 0; i < n * n; i++) m.position[i] = Vec(Flt(i % n), 0, Flt(i / n));
  Int t = 0;
  for (Int y = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) {
      Int a = y * n + x;
      m.triVertices[t++] = VecI(a, a + n + 1, a + 1);
      m.triVertices[t++] = VecI(a, a + n, a + n + 1);
    }
  std::mt19937 rng(3);
  std::shuffle(m.triVertices, m.triVertices + m.triCount, rng);
}

const UInt *Corners(const MeshBase &m) { return reinterpret_cast<const UInt *>(m.triVertices); }

void Report(benchmark::State &state, const MeshBase &input, const std::vector<UInt> &out) {
  state.counters["acmr"] = FifoMissRatio(out.data(), UInt(input.triCount), 12);
  state.counters["input_acmr"] = FifoMissRatio(Corners(input), UInt(input.triCount), 12);
}

void BM_CacheOrderFaces(benchmark::State &state) {
  MeshBase m;
  ShuffledGrid(m, Int(state.range(0)));
  m.setAdjacencies(true, false);
  std::vector<UInt> remap(size_t(m.triCount)), out;
  for (auto _ : state) {
    Bool ok = CacheOrderFaces(Corners(m), UInt(m.triCount), reinterpret_cast<const UInt *>(m.triAdjFaces), nullptr, remap.data(), 12, 7);
    if (!ok) state.SkipWithError("CacheOrderFaces failed");
    benchmark::DoNotOptimize(remap.data());
  }
  for (UInt t : remap) out.insert(out.end(), Corners(m) + t * 3, Corners(m) + t * 3 + 3);
  Report(state, m, out);
}

void BM_CacheOrderFacesWithAdjacency(benchmark::State &state) {
  MeshBase m;
  ShuffledGrid(m, Int(state.range(0)));
  std::vector<UInt> remap(size_t(m.triCount));
  for (auto _ : state) {
    m.setAdjacencies(true, false);
    Bool ok = CacheOrderFaces(Corners(m), UInt(m.triCount), reinterpret_cast<const UInt *>(m.triAdjFaces), nullptr, remap.data(), 12, 7);
    if (!ok) state.SkipWithError("CacheOrderFaces failed");
    benchmark::DoNotOptimize(remap.data());
  }
}

void BM_MeshoptOptimizeVertexCache(benchmark::State &state) {
  MeshBase m;
  ShuffledGrid(m, Int(state.range(0)));
  std::vector<UInt> out(size_t(m.triCount) * 3);
  for (auto _ : state) {
    meshopt_optimizeVertexCache(out.data(), Corners(m), out.size(), size_t(m.vertexCount));
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, m, out);
}

void GridSides(benchmark::internal::Benchmark *b) {
  for (Int n : {72, 225, 708}) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}
}  // namespace

BENCHMARK(BM_CacheOrderFaces)->Apply(GridSides);
BENCHMARK(BM_CacheOrderFacesWithAdjacency)->Apply(GridSides);
BENCHMARK(BM_MeshoptOptimizeVertexCache)->Apply(GridSides);
