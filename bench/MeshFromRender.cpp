// MeshBase read back from the compressed MeshRender of a 65 x 65 grid and of a mesh of a million
// vertices, beside a plain loop that unpacks the same buffers (position, packed normal, packed
// tangent, texture coordinates, 16- or 32-bit indices) into arrays it allocates each round, as
// the conversion does. The goal: the conversion within 1.2x of the loop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "BenchMemoryDisplay.h"
#include "BenchMeshGrid.h"
#include "graphics/VtxPack.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"

using namespace XN;

namespace {
void BenchRender(MeshRender &r, Int n) {
  MemoryDisplay();
  MeshBase m;
  BenchGrid(m, n);
  r.create(m, 0xFFFFFFFF, false, true);
}

void BM_MeshBaseFromRender(benchmark::State &state) {
  MeshRender r;
  BenchRender(r, Int(state.range(0)));
  MeshBase m;
  for (auto _ : state) {
    m.create(r);
    benchmark::DoNotOptimize(m.position);
  }
  state.SetItemsProcessed(state.iterations() * r.vtxs());
}

void BM_PlainUnpackingLoop(benchmark::State &state) {
  MeshRender r;
  BenchRender(r, Int(state.range(0)));
  Int n = r.vtxs(), size = r.vtxSize(), indices = r.indexBuffer.indNum;
  for (auto _ : state) {
    std::unique_ptr<Vec[]> pos(new Vec[size_t(n)]), nrm(new Vec[size_t(n)]), tan(new Vec[size_t(n)]);
    std::unique_ptr<Vec2[]> uv(new Vec2[size_t(n)]);
    std::unique_ptr<Int[]> ind(new Int[size_t(indices)]);
    const Byte *v = r.vertexBuffer.lockRead();
    for (Int i = 0; i < n; i++, v += size) {
      VecB4 pn, pt;
      std::memcpy(&pos[size_t(i)], v, 12);
      std::memcpy(&pn, v + 12, 4);
      std::memcpy(&pt, v + 16, 4);
      std::memcpy(&uv[size_t(i)], v + 20, 8);
      nrm[size_t(i)] = UnpackNormalUnsigned(pn);
      UnpackTangentUnsigned(pt, &tan[size_t(i)], nullptr, &nrm[size_t(i)]);
    }
    r.vertexBuffer.unlockRead();
    const Byte *d = r.indexBuffer.lockRead();
    if (r.is16())
      for (Int i = 0; i < indices; i++) {
        UShort s;
        std::memcpy(&s, d + Long(i) * 2, 2);
        ind[size_t(i)] = s;
      }
    else std::memcpy(ind.get(), d, size_t(indices) * 4);
    r.indexBuffer.unlockRead();
    benchmark::DoNotOptimize(pos.get());
    benchmark::DoNotOptimize(ind.get());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

BENCHMARK(BM_MeshBaseFromRender)->Arg(65)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUnpackingLoop)->Arg(65)->Arg(1000)->Unit(benchmark::kMicrosecond);
