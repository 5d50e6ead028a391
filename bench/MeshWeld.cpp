// Welding and the duplicate map on one million vertices, against a plain exact weld written here
// (a hash map on the position bits, first occurrence kept), side by side. Two inputs: an
// unwelded grid (every triangle with its own corners, so each inner grid point has six copies)
// and random points each stored twice, in shuffled order. The weld benchmarks report the merged
// vertex count ("kept"); items are input vertices. The shading and neighbourhood operations
// report vertices per second on the welded grid (with its normals). Each iteration starts from a fresh copy, made
// outside the timing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>
#include <utility>

#include "math/Random.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"

namespace {
using namespace XN;

constexpr Int GridSide = 409;  // 408 x 408 cells, 2 triangles each, 3 corners: 998,784 vertices
constexpr Int RandomPoints = 500000;

void UnweldedGrid(MeshBase &m) {
  Int cells = GridSide - 1;
  m.create(cells * cells * 6, 0, cells * cells * 2, 0, VERTEX_UV0);
  Int v = 0, t = 0;
  auto corner = [&](Int x, Int y) {
    m.position[v] = Vec(Flt(x), Flt(y), Flt((x * 7 + y * 3) % 5) * 0.1f);
    m.uv0[v] = Vec2(Flt(x) / cells, Flt(y) / cells);
    return v++;
  };
  for (Int y = 0; y < cells; y++)
    for (Int x = 0; x < cells; x++) {
      Int a = corner(x, y), b = corner(x + 1, y), c = corner(x + 1, y + 1);
      m.triVertices[t++] = VecI(a, b, c);
      Int d = corner(x, y), e = corner(x + 1, y + 1), f = corner(x, y + 1);
      m.triVertices[t++] = VecI(d, e, f);
    }
}

void TwiceRandom(MeshBase &m) {
  m.create(RandomPoints * 2, 0, 0, 0, 0);
  Random random(1u, 2u, 3u, 4u);
  for (Int i = 0; i < RandomPoints; i++) m.position[2 * i] = m.position[2 * i + 1] = Vec(random.flt(), random.flt(), random.flt());
  for (Int i = m.vertexCount - 1; i > 0; i--) std::swap(m.position[i], m.position[random.below(UInt(i + 1))]);
}

const MeshBase &Input(Int which) {
  static MeshBase grid, twice;
  MeshBase &m = which ? twice : grid;
  if (!m.vertexCount) which ? TwiceRandom(m) : UnweldedGrid(m);
  return m;
}

// The yardstick: vertices with bit-identical positions merged through a hash map, the first
// kept, positions compacted and triangle corners renumbered.
struct BitsHash {
  size_t operator()(const Vec &p) const {
    UInt b[3];
    std::memcpy(b, &p, sizeof b);
    return size_t(b[0]) * 0x9E3779B97F4A7C15ull ^ size_t(b[1]) * 0xC2B2AE3D27D4EB4Full ^ size_t(b[2]) * 0x165667B19E3779F9ull;
  }
};
struct BitsEqual {
  bool operator()(const Vec &a, const Vec &b) const { return std::memcmp(&a, &b, sizeof a) == 0; }
};
Int HashWeld(MeshBase &m) {
  std::unordered_map<Vec, Int, BitsHash, BitsEqual> first;
  first.reserve(size_t(m.vertexCount));
  Memc<Int> remap;
  remap.setNum(m.vertexCount);
  Int kept = 0;
  for (Int i = 0; i < m.vertexCount; i++) {
    auto [it, added] = first.try_emplace(m.position[i], kept);
    if (added) m.position[kept++] = m.position[i];
    remap[i] = it->second;
  }
  for (Int t = 0; t < m.triCount; t++) {
    VecI &v = m.triVertices[t];
    v = VecI(remap[v.x], remap[v.y], remap[v.z]);
  }
  return kept;
}

template <typename Op> void OnCopies(benchmark::State &state, const MeshBase &input, Op op) {
  MeshBase m;
  Int kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    m.create(input, 0xFFFFFFFF);
    state.ResumeTiming();
    kept = op(m);
  }
  state.counters["kept"] = kept;
  state.SetItemsProcessed(state.iterations() * input.vertexCount);
}

void WeldVtx(benchmark::State &state) {
  OnCopies(state, Input(Int(state.range(0))), [](MeshBase &m) { return m.weldVtx(0, 0, 0.999f, false).vertexCount; });
}
void SetDuplicates(benchmark::State &state) {
  OnCopies(state, Input(Int(state.range(0))), [](MeshBase &m) {
    m.setDuplicates(0, 0, 0.999f);
    Int kept = 0;
    for (Int i = 0; i < m.vertexCount; i++) kept += m.duplicate[i] == i ? 1 : 0;
    return kept;
  });
}
void HashMapWeld(benchmark::State &state) { OnCopies(state, Input(Int(state.range(0))), HashWeld); }
BENCHMARK(WeldVtx)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SetDuplicates)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HashMapWeld)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const MeshBase &WeldedGrid() {
  static MeshBase grid;
  if (!grid.vertexCount) grid.create(Input(0), 0xFFFFFFFF).weldVtx(0, 3.5e-5f, 0.999f, false).setNormals();
  return grid;
}
void SetNormals(benchmark::State &state) { OnCopies(state, WeldedGrid(), [](MeshBase &m) { return m.setNormals().vertexCount; }); }
void SetTangents(benchmark::State &state) {
  OnCopies(state, WeldedGrid(), [](MeshBase &m) { return m.setTangents().vertexCount; });
}
void SetAdjacencies(benchmark::State &state) {
  OnCopies(state, WeldedGrid(), [](MeshBase &m) { return m.setAdjacencies(true, true).vertexCount; });
}
BENCHMARK(SetNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(SetTangents)->Unit(benchmark::kMillisecond);
BENCHMARK(SetAdjacencies)->Unit(benchmark::kMillisecond);
}  // namespace
