#include "game/PathGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace XN;

namespace {
using PathGridCells = std::vector<std::pair<Int, Int>>;

// A map of rows: '#' blocked, '.' walkable, 'S' the start (walkable), 'T' a walkable target, 't' a
// blocked target, 'B' a start that is also the target. In the flagged form S and T are flags of the cells and no cell is given.
struct PathGridMap {
  PathGrid grid;
  VecI2 start{-1, -1}, target{-1, -1};

  PathGridMap(const std::vector<std::string> &rows, Bool flagged) {
    grid.create(Int(rows[0].size()), Int(rows.size()));
    for (Int y = 0; y < Int(rows.size()); y++)
      for (Int x = 0; x < Int(rows[y].size()); x++) {
        const char c = rows[y][x];
        grid.walkable(x, y, c != '#' && c != 't');
        const Bool is_start = c == 'S' || c == 'B', is_target = c == 'T' || c == 't' || c == 'B';
        if (is_start) start = VecI2(x, y);
        if (is_target) target = VecI2(x, y);
        if (flagged) grid.start(x, y, is_start).target(x, y, is_target);
      }
  }
};

PathGridCells PathGridList(const Memc<VecI2> &cells) {
  PathGridCells out;
  for (const VecI2 &c : cells) out.emplace_back(c.x, c.y);
  return out;
}

struct PathGridCase {
  const char *name;
  std::vector<std::string> rows;
  Bool diagonal;
  Int max_rounds;
  Bool found;
  PathGridCells given_path;    // with the start and target given: the start is left out
  PathGridCells flagged_path;  // from the start flags to the target flags: the seed is the first cell
};

const PathGridCase PathGridCases[] = {
    {"diagonal between two blocked cells", {"S#", "#T"}, true, -1, false, {}, {}},
    {"diagonal beside one blocked cell", {"S.", "#T"}, true, -1, true, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
    {"diagonal between open cells", {"S.", ".T"}, true, -1, true, {{1, 1}}, {{0, 0}, {1, 1}}},
    {"straight steps only", {"S.", ".T"}, false, -1, true, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
    {"start equal to the target", {".B."}, true, -1, true, {}, {{1, 0}}},
    {"one round reaches a neighbour", {"ST."}, false, 1, true, {{1, 0}}, {{0, 0}, {1, 0}}},
    {"one round misses the cell two away", {"S.T"}, false, 1, false, {}, {}},
    {"two rounds reach it", {"S.T"}, false, 2, true, {{1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
    {"zero rounds", {"ST"}, false, 0, false, {}, {}},
    {"blocked target ends the path before it", {"S..t"}, false, -1, true, {{1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
    {"blocked target beside the start", {"St"}, false, -1, true, {}, {{0, 0}}},
    {"walled off", {"S#T"}, true, -1, false, {}, {}},
    {"detour around a wall", {"S#T", "..."}, false, -1, true, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}},
};

TEST(PathGrid, FindTable) {
  for (const PathGridCase &c : PathGridCases) {
    SCOPED_TRACE(c.name);
    for (Bool flagged : {false, true}) {
      SCOPED_TRACE(flagged ? "flagged" : "given");
      PathGridMap m(c.rows, flagged);
      Memc<VecI2> path;
      path.add(VecI2(9, 9));  // cleared by the search
      const VecI2 *start = flagged ? nullptr : &m.start, *target = flagged ? nullptr : &m.target;
      EXPECT_EQ(m.grid.find(start, target, path, c.max_rounds, c.diagonal, false), c.found);
      EXPECT_EQ(PathGridList(path), flagged ? c.flagged_path : c.given_path);

      // Reversed: the same cells from the target side.
      PathGridCells back = flagged ? c.flagged_path : c.given_path;
      std::reverse(back.begin(), back.end());
      EXPECT_EQ(m.grid.find(start, target, path, c.max_rounds, c.diagonal, true), c.found);
      EXPECT_EQ(PathGridList(path), back);
    }
  }
}

TEST(PathGrid, RangeLimitsSearchesAndFlags) {
  PathGridMap m({"S.T"}, false);
  m.grid.setRange(-5, -5, 2, 9);  // clamped to (0, 0) .. (2, 1)
  EXPECT_EQ(m.grid.maxX(), 2);
  EXPECT_EQ(m.grid.maxY(), 1);
  EXPECT_EQ(m.grid.minX(), 0);
  EXPECT_FALSE(m.grid.find(&m.start, &m.target, Memp<VecI2>(), -1, true, false));  // the target lies outside
  EXPECT_FALSE(m.grid.walkable(2, 0));
  m.grid.flags(2, 0, 0);  // ignored outside the range
  VecI2 outside(2, 0);
  EXPECT_FALSE(m.grid.find(&outside, &m.start, Memp<VecI2>(), -1, true, false));
  m.grid.setRange(0, 0, 3, 1);
  EXPECT_TRUE(m.grid.walkable(2, 0));
  EXPECT_TRUE(m.grid.find(&m.start, &m.target, Memp<VecI2>(), -1, true, false));
}

TEST(PathGrid, CreateKeepsOrRenewsCells) {
  PathGrid g;
  EXPECT_EQ(g.width(), 0);
  EXPECT_EQ(g.flags(0, 0), 0);
  g.create(10, 20).walkable(3, 4, true);
  g.setRange(1, 1, 2, 2);
  g.create(-1, -1);  // same size: flags kept, range whole
  EXPECT_EQ(g.maxX(), 10);
  EXPECT_TRUE(g.walkable(3, 4));
  g.create(-1, 64);
  EXPECT_EQ(g.width(), 10);
  EXPECT_EQ(g.height(), 64);
  EXPECT_EQ(g.maxY(), 64);
  EXPECT_FALSE(g.walkable(3, 4));  // a new table
  g.del();
  EXPECT_EQ(g.width(), 0);
  EXPECT_EQ(g.maxX(), 0);
}

TEST(PathGrid, FloodInFourAndEightDirections) {
  // The two diagonal neighbours of the start join only with 8 directions, and no corner rule
  // keeps them apart.
  PathGridMap m({"S.#.", "##.#", "...#"}, false);
  Memc<VecI2> cells;
  m.grid.flood(m.start, cells, false);
  EXPECT_EQ(PathGridList(cells), (PathGridCells{{0, 0}, {1, 0}}));
  m.grid.flood(m.start, cells, true);
  EXPECT_EQ(cells.elms(), 7);
  EXPECT_EQ(PathGridList(cells)[0], std::make_pair(0, 0));
  m.grid.flood(VecI2(2, 0), cells, true);  // blocked
  EXPECT_EQ(cells.elms(), 0);
  m.grid.flood(VecI2(-1, 0), cells, true);
  EXPECT_EQ(cells.elms(), 0);
}

// Breadth-first step count from start to target under the same step rules (the corner rule for
// diagonals); -1 when it is not reached.
Int PathGridBreadthFirst(const PathGrid &g, VecI2 start, VecI2 target, Bool diagonal) {
  std::vector<Int> dist(size_t(g.width() * g.height()), -1);
  std::deque<VecI2> queue{start};
  dist[size_t(start.x + start.y * g.width())] = 0;
  while (!queue.empty()) {
    VecI2 c = queue.front();
    queue.pop_front();
    if (c.x == target.x && c.y == target.y) return dist[size_t(c.x + c.y * g.width())];
    for (Int dy = -1; dy <= 1; dy++)
      for (Int dx = -1; dx <= 1; dx++) {
        if ((!dx && !dy) || (dx && dy && !diagonal)) continue;
        const Int nx = c.x + dx, ny = c.y + dy;
        if (!g.walkable(nx, ny) || dist[size_t(nx + ny * g.width())] >= 0) continue;
        if (dx && dy && !(g.walkable(c.x, ny) && g.walkable(nx, c.y))) continue;
        dist[size_t(nx + ny * g.width())] = dist[size_t(c.x + c.y * g.width())] + 1;
        queue.push_back(VecI2(nx, ny));
      }
  }
  return -1;
}

TEST(PathGrid, RouteLengthMatchesBreadthFirstOnRandomGrids) {
  std::mt19937 rng(148);
  Int routes = 0;
  for (Int grid_index = 0; grid_index < 20; grid_index++) {
    PathGrid g;
    g.create(64, 64);
    for (Int y = 0; y < 64; y++)
      for (Int x = 0; x < 64; x++) g.walkable(x, y, rng() % 100 >= 30);
    const VecI2 start(Int(rng() % 64), Int(rng() % 64)), target(Int(rng() % 64), Int(rng() % 64));
    g.walkable(start.x, start.y, true).walkable(target.x, target.y, true);
    for (Bool diagonal : {false, true}) {
      SCOPED_TRACE(testing::Message() << "grid " << grid_index << (diagonal ? " diagonal" : " straight"));
      const Int steps = PathGridBreadthFirst(g, start, target, diagonal);
      Memc<VecI2> path;
      ASSERT_EQ(g.find(&start, &target, path, -1, diagonal, false), steps >= 0);
      if (steps < 0) continue;
      routes++;
      // With straight steps alone every step costs the same and the rounds are breadth-first
      // waves; a diagonal route may take more steps where they cost less.
      if (!diagonal) {
        ASSERT_EQ(path.elms(), steps);
      }
      // Every step is a legal move and the route ends at the target.
      VecI2 at = start;
      for (const VecI2 &c : path) {
        EXPECT_TRUE(g.walkable(c.x, c.y));
        EXPECT_LE(std::abs(c.x - at.x), 1);
        EXPECT_LE(std::abs(c.y - at.y), 1);
        if (!diagonal) {
          EXPECT_EQ(std::abs(c.x - at.x) + std::abs(c.y - at.y), 1);
        }
        at = c;
      }
      if (steps) {
        EXPECT_EQ(at.x, target.x);
        EXPECT_EQ(at.y, target.y);
      }
    }
  }
  EXPECT_GT(routes, 10);
}
}  // namespace
