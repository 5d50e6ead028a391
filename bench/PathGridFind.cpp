// PathGrid::find across a 128 x 128 grid with 30% of its cells blocked (from near one corner to
// near the other, straight and diagonal steps), beside a plain Dijkstra over std::priority_queue on the same cells, steps
// and costs (5 straight, 7 diagonal, the same corner rule). The goal: find within 1.5x of the
// Dijkstra. Times are per search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "game/PathGrid.h"

using namespace XN;

namespace {
constexpr Int PathBenchSide = 128;

// The open cells, the same for both searches, and the two ends: the cells of the region flooded
// from the centre nearest to the corners (0, 0) and (127, 127).
struct PathBenchGrid {
  std::vector<Byte> open = std::vector<Byte>(PathBenchSide * PathBenchSide);
  VecI2 start, target;

  PathBenchGrid() {
    std::mt19937 rng(30);
    for (Byte &c : open) c = rng() % 100 >= 30;
    const VecI2 centre(PathBenchSide / 2, PathBenchSide / 2);
    open[size_t(centre.x + centre.y * PathBenchSide)] = 1;
    PathGrid grid;
    fill(grid);
    Memc<VecI2> region;
    grid.flood(centre, region, true);
    start = target = centre;
    for (const VecI2 &c : region) {
      if (c.x + c.y < start.x + start.y) start = c;
      if (c.x + c.y > target.x + target.y) target = c;
    }
  }
  void fill(PathGrid &grid) const {
    grid.create(PathBenchSide, PathBenchSide);
    for (Int y = 0; y < PathBenchSide; y++)
      for (Int x = 0; x < PathBenchSide; x++) grid.walkable(x, y, open[size_t(x + y * PathBenchSide)]);
  }
};

void PathGridFind(benchmark::State &state) {
  const PathBenchGrid cells;
  PathGrid grid;
  cells.fill(grid);
  Memc<VecI2> path;
  for (auto _ : state) {
    if (!grid.find(&cells.start, &cells.target, path, -1, true, false)) state.SkipWithError("no route");
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["steps"] = path.elms();
}
BENCHMARK(PathGridFind)->Unit(benchmark::kMicrosecond);

void PathGridDijkstraReference(benchmark::State &state) {
  const PathBenchGrid cells;
  const std::vector<Byte> &open = cells.open;
  const Int n = PathBenchSide * PathBenchSide;
  std::vector<UInt> cost(static_cast<size_t>(n));
  std::vector<Int> parent(static_cast<size_t>(n));
  std::vector<VecI2> path;
  static constexpr Int Steps[8][3] = {{0, 1, 5}, {0, -1, 5}, {1, 0, 5}, {-1, 0, 5}, {1, 1, 7}, {1, -1, 7}, {-1, 1, 7}, {-1, -1, 7}};
  auto walkable = [&](Int x, Int y) { return x >= 0 && y >= 0 && x < PathBenchSide && y < PathBenchSide && open[size_t(x + y * PathBenchSide)]; };
  for (auto _ : state) {
    std::fill(cost.begin(), cost.end(), UINT_MAX);
    using Entry = std::pair<UInt, Int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    const Int first = cells.start.x + cells.start.y * PathBenchSide, goal = cells.target.x + cells.target.y * PathBenchSide;
    cost[size_t(first)] = 0;
    parent[size_t(first)] = -1;
    queue.push({0, first});
    while (!queue.empty()) {
      const auto [c, i] = queue.top();
      queue.pop();
      if (c != cost[size_t(i)]) continue;
      if (i == goal) break;
      const Int x = i % PathBenchSide, y = i / PathBenchSide;
      for (const auto &s : Steps) {
        const Int nx = x + s[0], ny = y + s[1];
        if (!walkable(nx, ny)) continue;
        if (s[0] && s[1] && !(walkable(x, ny) && walkable(nx, y))) continue;
        const Int j = nx + ny * PathBenchSide;
        const UInt h = c + UInt(s[2]);
        if (h >= cost[size_t(j)]) continue;
        cost[size_t(j)] = h;
        parent[size_t(j)] = i;
        queue.push({h, j});
      }
    }
    if (cost[size_t(goal)] == UINT_MAX) state.SkipWithError("no route");
    path.clear();
    for (Int i = goal; i != first; i = parent[size_t(i)]) path.push_back(VecI2(i % PathBenchSide, i / PathBenchSide));
    std::reverse(path.begin(), path.end());
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["steps"] = Dbl(path.size());
}
BENCHMARK(PathGridDijkstraReference)->Unit(benchmark::kMicrosecond);
}  // namespace
