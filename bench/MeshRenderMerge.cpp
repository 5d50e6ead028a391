// MeshRender merging of four compressed sources of the same layout, each the buffers of a grid of
// about a hundred thousand vertices (317 x 317), into a record of 400k vertices, beside a plain
// loop that allocates the two result arrays each round, copies the four vertex arrays and writes
// every index widened and moved by the vertices before its source, then frees them. The goal:
// the merge at least 0.8 of the loop's speed (its time within 1.25x). Two merges: into a record
// that already holds a merge of these sizes (written in place, as a part rebuilt from the same
// sources is), and into a new record each round, freed at the end of the round as the loop
// frees its arrays.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "BenchMemoryDisplay.h"
#include "BenchMeshGrid.h"
#include "gl/GlUploads.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"

using namespace XN;

namespace {
constexpr Int MergeSources = 4, MergeGrid = 317;

struct MergeInput {
  MeshRender src[MergeSources];
  const MeshRender *list[MergeSources];
  Long vtxs = 0, indices = 0;

  MergeInput() {
    MemoryDisplay();
    MeshBase m;
    BenchGrid(m, MergeGrid);
    for (Int i = 0; i < MergeSources; i++) {
      src[i].create(m, 0xFFFFFFFF, false, true);
      list[i] = &src[i];
      vtxs += src[i].vtxs();
      indices += src[i].indexBuffer.indNum;
    }
  }
};

void BM_MeshRenderMerge(benchmark::State &state) {
  MergeInput in;
  MeshRender merged;
  for (auto _ : state) {
    if (!merged.create(in.list, MergeSources, 0xFFFFFFFF, false, true)) state.SkipWithError("merge failed");
    benchmark::DoNotOptimize(merged.vertexBuffer.buffer);
  }
  state.SetItemsProcessed(state.iterations() * in.vtxs);
}

void BM_MeshRenderMergeNewRecord(benchmark::State &state) {
  MergeInput in;
  for (auto _ : state) {
    MeshRender merged;
    if (!merged.create(in.list, MergeSources, 0xFFFFFFFF, false, true)) state.SkipWithError("merge failed");
    benchmark::DoNotOptimize(merged.vertexBuffer.buffer);
  }
  GlDeleteQueued();  // the names of the buffers freed (none was uploaded)
  state.SetItemsProcessed(state.iterations() * in.vtxs);
}

void BM_PlainCopyAndOffsetLoop(benchmark::State &state) {
  MergeInput in;
  Int size = in.src[0].vtxSize();
  for (auto _ : state) {
    std::unique_ptr<Byte[]> vtx(new Byte[size_t(in.vtxs) * size_t(size)]);
    std::unique_ptr<UInt[]> ind(new UInt[size_t(in.indices)]);
    Byte *v = vtx.get();
    UInt *out = ind.get(), offset = 0;
    for (const MeshRender &s : in.src) {
      const Byte *sv = s.vertexBuffer.lockRead();
      std::memcpy(v, sv, size_t(s.vtxs()) * size_t(size));
      s.vertexBuffer.unlockRead();
      v += Long(s.vtxs()) * size;
      const Byte *si = s.indexBuffer.lockRead();
      for (Int k = 0; k < s.indexBuffer.indNum; k++) {
        UInt x;
        if (s.is16()) {
          UShort w;
          std::memcpy(&w, si + Long(k) * 2, 2);
          x = w;
        } else std::memcpy(&x, si + Long(k) * 4, 4);
        *out++ = x + offset;
      }
      s.indexBuffer.unlockRead();
      offset += UInt(s.vtxs());
    }
    benchmark::DoNotOptimize(vtx.get());
    benchmark::DoNotOptimize(ind.get());
  }
  state.SetItemsProcessed(state.iterations() * in.vtxs);
}
}  // namespace

BENCHMARK(BM_MeshRenderMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshRenderMergeNewRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopyAndOffsetLoop)->Unit(benchmark::kMillisecond);
