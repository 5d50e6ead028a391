// Rectangle packing against stb_rect_pack: 500 and 5,000 glyph-like rectangles (4-24 wide,
// 8-30 high, seeded) into one square page of 70% or 90% of their area (the second argument), so
// each packer leaves some out.
// Each case reports "used", the placed area over the page's, beside its time: the maximal
// rectangles (best short side fit, batch), guillotine (best area fit, merging, batch) and shelf
// (next fit) packers one rectangle or batch at a time, and stb's skyline packer on the same
// inputs and page. PackRects, which chooses its own pages of at most 1024, reports "used" over
// all its pages and "pages".
#include <benchmark/benchmark.h>
#include <stb/stb_rect_pack.h>

#include <vector>

#include "image/GuillotinePacker.h"
#include "image/MaxRectsPacker.h"
#include "image/PackRects.h"
#include "image/ShelfPacker.h"
#include "math/IntMath.h"
#include "math/Random.h"
#include "memory/Memc.h"

using namespace XN;

namespace {
struct GlyphPage {
  Memc<PackSize> sizes;
  Int side = 0;
  Long area = 0;
  GlyphPage(Int n, Int percent) {
    Random random(5, 9);
    for (Int i = 0; i < n; i++) {
      PackSize &s = sizes.New();
      s = PackSize{random.range(4, 24), random.range(8, 30), i};
      area += Long(s.width) * s.height;
    }
    side = Int(SqrtI(ULong(area * percent / 100)));
  }
};

void ReportPlaced(benchmark::State &state, Long placed_area, Long page_area) { state.counters["used"] = Dbl(placed_area) / Dbl(page_area); }

void BM_RectsStb(benchmark::State &state) {
  const GlyphPage g(Int(state.range(0)), Int(state.range(1)));
  std::vector<stbrp_rect> rects(g.sizes.elms());
  std::vector<stbrp_node> nodes(g.side);
  Long placed = 0;
  for (auto _ : state) {
    for (Int i = 0; i < g.sizes.elms(); i++) rects[i] = stbrp_rect{i, g.sizes[i].width, g.sizes[i].height, 0, 0, 0};
    stbrp_context context;
    stbrp_init_target(&context, g.side, g.side, nodes.data(), Int(nodes.size()));
    stbrp_pack_rects(&context, rects.data(), Int(rects.size()));
    placed = 0;
    for (const stbrp_rect &r : rects)
      if (r.was_packed) placed += Long(r.w) * r.h;
  }
  ReportPlaced(state, placed, Long(g.side) * g.side);
}

void BM_RectsMaxRects(benchmark::State &state) {
  const GlyphPage g(Int(state.range(0)), Int(state.range(1)));
  MaxRectsPacker packer;
  Memc<PackSize> rects;
  Memc<PackPlacement> placed;
  for (auto _ : state) {
    rects = g.sizes;
    packer.init(g.side, g.side, false);
    packer.insert(rects, placed, 0);
  }
  state.counters["used"] = packer.usedFraction();
}

void BM_RectsGuillotine(benchmark::State &state) {
  const GlyphPage g(Int(state.range(0)), Int(state.range(1)));
  GuillotinePacker packer;
  Memc<PackSize> rects;
  Memc<PackPlacement> placed;
  for (auto _ : state) {
    rects = g.sizes;
    placed.clear();
    packer.init(g.side, g.side, false);
    packer.insert(rects, placed, true, 0, 0);
  }
  state.counters["used"] = packer.usedFraction();
}

void BM_RectsShelf(benchmark::State &state) {
  const GlyphPage g(Int(state.range(0)), Int(state.range(1)));
  ShelfPacker packer;
  for (auto _ : state) {
    packer.init(g.side, g.side, false, false);
    for (const PackSize &s : g.sizes) benchmark::DoNotOptimize(packer.insert(s.width, s.height, 0));
  }
  state.counters["used"] = packer.usedFraction();
}

void BM_PackRects(benchmark::State &state) {
  const GlyphPage g(Int(state.range(0)), Int(state.range(1)));
  Memc<PackInput> inputs;
  for (const PackSize &s : g.sizes) inputs.add(PackInput{VecI2(s.width, s.height), VecI2(0, 0)});
  Memc<AtlasPlacement> rects;
  Memc<VecI2> pages;
  for (auto _ : state) benchmark::DoNotOptimize(PackRects(inputs, rects, pages, false, 0, false, false, false, 1024));
  Long page_area = 0;
  for (const VecI2 &p : pages) page_area += Long(p.x) * p.y;
  ReportPlaced(state, g.area, page_area);
  state.counters["pages"] = pages.elms();
}

void PackingSets(benchmark::internal::Benchmark *b) {
  b->ArgsProduct({{500, 5000}, {70, 90}})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_RectsStb)->Apply(PackingSets);
BENCHMARK(BM_RectsMaxRects)->Apply(PackingSets);
BENCHMARK(BM_RectsGuillotine)->Apply(PackingSets);
BENCHMARK(BM_RectsShelf)->Apply(PackingSets);
BENCHMARK(BM_PackRects)->Args({500, 100})->Args({5000, 100})->Unit(benchmark::kMillisecond);
}  // namespace
