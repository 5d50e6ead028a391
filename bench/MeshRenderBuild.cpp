// Compressed MeshRender::createRaw of a 65 x 65 grid and of a mesh of a million vertices, beside
// a plain loop that packs the same layout (position, packed normal, packed tangent, texture
// coordinates) and the same indices into a buffer of its own. The goal: createRaw within 1.3x of
// the loop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchMemoryDisplay.h"
#include "BenchMeshGrid.h"
#include "graphics/VtxPack.h"
#include "memory/Remap.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"

using namespace XN;

namespace {
void BM_CreateRaw(benchmark::State &state) {
  MemoryDisplay();
  MeshBase m;
  BenchGrid(m, Int(state.range(0)));
  MeshRender r;
  for (auto _ : state) {
    r.createRaw(m, 0xFFFFFFFF, false, true);
    benchmark::DoNotOptimize(r.vertexBuffer.buffer);
  }
  state.SetItemsProcessed(state.iterations() * m.vertexCount);
}

void BM_PlainPackingLoop(benchmark::State &state) {
  MeshBase m;
  BenchGrid(m, Int(state.range(0)));
  std::vector<Byte> vertices, indices;
  for (auto _ : state) {
    vertices.resize(size_t(m.vertexCount) * 28);  // kept between rounds, as the render keeps its buffer
    indices.resize(size_t(m.quadCount) * 6 * (m.vertexCount <= 65536 ? 2 : 4));
    Byte *p = vertices.data();
    for (Int i = 0; i < m.vertexCount; i++, p += 28) {
      std::memcpy(p, &m.position[i], 12);
      VecB4 n = PackNormalUnsigned(m.normal[i]), t = PackTangentUnsigned(&m.tangent[i], nullptr, &m.normal[i]);
      std::memcpy(p + 12, &n, 4);
      std::memcpy(p + 16, &t, 4);
      std::memcpy(p + 20, &m.uv0[i], 8);
    }
    CopyTrisQuads(indices.data(), nullptr, 0, reinterpret_cast<const Int *>(m.quadVertices), m.quadCount, m.vertexCount <= 65536);
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * m.vertexCount);
}
}  // namespace

BENCHMARK(BM_CreateRaw)->Arg(65)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPackingLoop)->Arg(65)->Arg(1000)->Unit(benchmark::kMicrosecond);
