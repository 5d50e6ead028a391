// Lists over 100,000 rows against plain code doing the same work, the two sides timed in the
// same iterations in alternating order (so a change of the machine's load favours neither):
//  - BM_ListSortThreeLevels: _List::sort by a text, an integer and a real column (its quicksort
//    of the Int row indexes with ties broken by index, under the global sort lock) against
//    std::stable_sort of the same shuffled Int indexes with the same three member comparisons;
//  - BM_ListBindMemx: binding a Memx with a filter (every third element hidden) against a plain
//    loop that allocates and builds the same two index maps.
// Counters: ms_list and ms_plain per run, list_vs_plain = list time / plain time (the goal is
// at most 1.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include "gui/List.h"

using namespace XN;

namespace {
constexpr Int RowCount = 100000;

struct BenchRow {
  Str name;
  Int number = 0;
  Flt real = 0;
};

void FillRows(BenchRow *rows, Int count) {
  std::mt19937 random(11);
  for (Int i = 0; i < count; i++) {
    rows[i].name = u"item";
    rows[i].name += Int(random() % 500);
    rows[i].number = Int(random() % 40);
    rows[i].real = Flt(random() % 1000) / 7;
  }
}

// Runs list and plain once each per iteration (prepare untimed before each) and reports their
// times and ratio.
template <typename List, typename Plain, typename Prepare>
void PairedSides(benchmark::State &state, List list, Plain plain, Prepare prepare) {
  using Clock = std::chrono::steady_clock;
  Dbl ms[2] = {};
  Int i = 0;
  for (auto _ : state) {
    for (Int side : {i & 1, 1 - (i & 1)}) {
      state.PauseTiming();
      prepare();
      state.ResumeTiming();
      const Clock::time_point t0 = Clock::now();
      side ? plain() : list();
      ms[side] += std::chrono::duration<Dbl, std::milli>(Clock::now() - t0).count();
    }
    i++;
  }
  state.counters["ms_list"] = ms[0] / Dbl(state.iterations());
  state.counters["ms_plain"] = ms[1] / Dbl(state.iterations());
  state.counters["list_vs_plain"] = ms[1] > 0 ? ms[0] / ms[1] : 0;
}

void BM_ListSortThreeLevels(benchmark::State &state) {
  std::vector<BenchRow> rows(RowCount);
  FillRows(rows.data(), RowCount);
  const ListColumn columns[] = {ListColumn(&BenchRow::name, 0.2f, u"name"), ListColumn(&BenchRow::number, 0.1f, u"number"),
                                ListColumn(&BenchRow::real, 0.1f, u"real")};
  List<BenchRow> list;
  list.create().setColumns(columns, 3).setData(rows.data(), RowCount);
  list.sort(2), list.sort(1), list.sort(0);  // levels: name, number, real
  std::vector<Int> shuffled(RowCount), order(RowCount);
  std::iota(shuffled.begin(), shuffled.end(), 0);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  const MemberDesc *levels[] = {&list.columns[0].md, &list.columns[1].md, &list.columns[2].md};
  const auto sort_list = [&] { list.sort(0, 0); };
  const auto sort_plain = [&] {
    std::stable_sort(order.begin(), order.end(), [&](Int a, Int b) {
      for (const MemberDesc *md : levels)
        if (Int c = md->compare(&rows[a], &rows[b])) return c < 0;
      return false;
    });
    benchmark::DoNotOptimize(order.data());
  };
  const auto shuffle = [&] {
    std::copy(shuffled.begin(), shuffled.end(), list.vis_to_abs.data());
    std::copy(shuffled.begin(), shuffled.end(), order.begin());
  };
  PairedSides(state, sort_list, sort_plain, shuffle);
  shuffle(), sort_list(), sort_plain();
  // Rows of equal keys may stand in another order (the list's ties follow the container, the
  // stable sort's the shuffled input); the keys must agree row by row.
  for (Int k = 0; k < RowCount; k++)
    for (const MemberDesc *md : levels)
      if (md->compare(&rows[order[k]], &rows[list.vis_to_abs[k]])) return state.SkipWithError("the two orders differ");
}
BENCHMARK(BM_ListSortThreeLevels)->Unit(benchmark::kMillisecond);

void BM_ListBindMemx(benchmark::State &state) {
  Memx<BenchRow> memx;
  for (Int i = 0; i < RowCount; i++) memx.New();
  Memc<Bool> shown;
  for (Int i = 0; i < RowCount; i++) shown.add(i % 3 != 0);
  _List list;
  list.create();
  PairedSides(
      state, [&] { list.setData(memx, shown); },
      [&] {
        std::vector<Int> abs_to_vis(RowCount), vis_to_abs;
        vis_to_abs.reserve(RowCount);
        for (Int i = 0; i < RowCount; i++) {
          abs_to_vis[i] = shown[i] ? Int(vis_to_abs.size()) : -1;
          if (shown[i]) vis_to_abs.push_back(i);
        }
        benchmark::DoNotOptimize(abs_to_vis.data());
        benchmark::DoNotOptimize(vis_to_abs.data());
      },
      [] {});
}
BENCHMARK(BM_ListBindMemx)->Unit(benchmark::kMillisecond);
}  // namespace
