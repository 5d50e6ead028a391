// Lists cost by the rows they show, not by the rows they hold.
//
// ListFramePaired: one frame (update and draw, at 1280 x 720 on llvmpipe, in the skin of the
// build's "Bin/Engine.pak") of a list of 100,000 rows against the same list holding 50 rows,
// each inside a region of the same size (the screen, about 40 rows high), the big one scrolled
// to its middle row, each with a cursor and a selection. Both sides run in every iteration, alternating which goes first
// (XNBench::PairedRun: "ours" the 100,000 rows, "hand" the 50): ours_vs_hand is the 50-row
// frame's time over the 100,000-row one's (goal: at least 1 / 1.2 = 0.83).
//
// ListTileHitPaired: the image layout's hit test (localToVis) at 4,096 spread points of the list's
// visible area, on 100,000 tiles against 50 tiles of the same size in a list of the same width;
// both sides alternate in every iteration. ns_big and ns_small are the mean times per hit,
// big_vs_small the small layout's time over the big one's (goal: at least 0.83).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchPaths.h"
#include "GlDisplayBench.h"
#include "PairedRun.h"
#include "file/PakSet.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Gui.h"
#include "gui/List.h"
#include "gui/Region.h"
#include "math/ColorConstants.h"

using namespace XN;

namespace {
constexpr Int FrameW = 1280, FrameH = 720, BigRows = 100000, SmallRows = 50;

struct BenchRow {
  Str name;
  Int size = 0;
  Bool check = false;
};

void Fill(Mems<BenchRow> &rows, Int n) {
  rows.setNum(n);
  for (Int i = 0; i < n; i++) rows[i].name = Str(u"row ") + i, rows[i].size = i * 37 % 1000, rows[i].check = i & 1;
}

void MakeList(Region &region, List<BenchRow> &list, Mems<BenchRow> &rows) {
  region.create();
  region.rectSet(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
  const ListColumn columns[] = {ListColumn(&BenchRow::name, 0.6f, u"name"), ListColumn(&BenchRow::size, 0.3f, u"size"),
                                ListColumn(MemberDesc().set(DATA_CHECK, MemberOffset(&BenchRow::check), 1), 0.1f, u"on")};
  list.create().setColumns(columns, 3).setData(rows);
  list.flags |= LIST_MULTI_SEL;
  list.cur_mode = LCM_MOUSE;
  region += list;
  list.cur = 3;
  for (Int abs : {1, 5, 7}) list.select(abs, LSM_INCLUDE);
  list.scrollTo(rows.elms() / 2, true);
}

GuiPC ScreenContext() {
  GuiPC gpc;
  gpc.visible = gpc.enabled = true;
  gpc.clip = gpc.client_rect = Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h));
  return gpc;
}

struct ListScene {
  XNBench::GlDisplayBench display;
  Mems<BenchRow> big_rows, small_rows;
  Region big_region, small_region;
  List<BenchRow> big, small;
  Bool ready = false;

  ListScene() {
    if (!Paks.addTry(Str(XNBench::BenchEnginePak())) || !display.create(FrameW, FrameH, 100, 256) || !GUI.skin) return;
    Fill(big_rows, BigRows);
    Fill(small_rows, SmallRows);
    MakeList(big_region, big, big_rows);
    MakeList(small_region, small, small_rows);
    ready = true;
  }
  ~ListScene() {
    big.del();
    small.del();
    big_region.del();
    small_region.del();
  }
};
ListScene &Scene() {
  static ListScene scene;
  return scene;
}

void ListFrame(Region &region) {
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
  D.clearCol(TRANSPARENT);
  const GuiPC gpc = ScreenContext();
  region.update(gpc);
  region.draw(gpc);
}

void ListFramePaired(benchmark::State &state) {
  ListScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context, display, engine archive or skin");
  ListFrame(s.big_region);
  ListFrame(s.small_region);
  XNBench::PairedRun(state, *s.display.images, [&] { ListFrame(s.big_region); }, [&] { ListFrame(s.small_region); });
}
BENCHMARK(ListFramePaired)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(5);

// A list laid out as tiles of 0.1 x 0.1 in lines 1.0 wide (no display needed).
void MakeTiles(List<BenchRow> &list, Mems<BenchRow> &rows) {
  const ListColumn columns[] = {ListColumn(&BenchRow::name, 1.0f, u"name")};
  list.create().setColumns(columns, 1, true).setData(rows);
  list.image_size = Vec2(0.1f, 0.1f);
  list.drawModeSet(LDM_IMAGES);
}

void ListTileHitPaired(benchmark::State &state) {
  using Clock = std::chrono::steady_clock;
  Mems<BenchRow> big_rows, small_rows;
  Fill(big_rows, BigRows);
  Fill(small_rows, SmallRows);
  List<BenchRow> big, small;
  MakeTiles(big, big_rows);
  MakeTiles(small, small_rows);
  // Points spread over the first 0.5 units of height, which both layouts cover.
  std::vector<Vec2> points;
  for (Int i = 0; i < 4096; i++) points.push_back(Vec2(Flt(i % 64) / 64, -Flt(i / 64) / 128));
  Dbl ns[2] = {};
  Long found = 0;
  Int i = 0;
  for (auto _ : state) {
    for (Int side : {i & 1, 1 - (i & 1)}) {
      const _List &list = side ? static_cast<_List &>(small) : static_cast<_List &>(big);
      const Clock::time_point t0 = Clock::now();
      for (const Vec2 &p : points) found += list.localToVis(p) >= 0;
      ns[side] += std::chrono::duration<Dbl, std::nano>(Clock::now() - t0).count();
    }
    i++;
  }
  benchmark::DoNotOptimize(found);
  const Dbl hits = Dbl(state.iterations()) * Dbl(points.size());
  state.counters["ns_big"] = ns[0] / hits;
  state.counters["ns_small"] = ns[1] / hits;
  state.counters["big_vs_small"] = ns[0] > 0 ? ns[1] / ns[0] : 0;
}
BENCHMARK(ListTileHitPaired)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1)->Repetitions(5);
}  // namespace
