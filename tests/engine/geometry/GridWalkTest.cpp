#include "geometry/GridWalk.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/NonFinite.h"

using namespace XN;
using namespace XNTest;

namespace {
using C2 = std::array<Int, 2>;
using C3 = std::array<Int, 3>;
C2 Cell(const VecI2 &c) { return {c.x, c.y}; }
C3 Cell(const VecI &c) { return {c.x, c.y, c.z}; }

// Every cell of a walk, capped so a walk that never ends fails instead of hanging.
template <typename W> auto WalkCells(W &w) {
  std::vector<decltype(Cell(w.cell))> cells;
  while (w.active && cells.size() < 1000) {
    cells.push_back(Cell(w.cell));
    w.step();
  }
  return cells;
}
template <typename W, typename V> auto Walk(const V &from, const V &to) {
  W w;
  w.start(from, to);
  return WalkCells(w);
}
}  // namespace

TEST(GridWalk, CellsOfTwoDimensionalSegments) {
  struct Case {
    const char *what;
    Vec2 from, to;
    std::vector<C2> cells;
  };
  const Case cases[] = {
      {"along x", Vec2(0.5f, 0.5f), Vec2(2.5f, 0.5f), {C2{0, 0}, C2{1, 0}, C2{2, 0}}},
      {"along x backwards", Vec2(2.5f, 0.5f), Vec2(0.5f, 0.5f), {C2{2, 0}, C2{1, 0}, C2{0, 0}}},
      {"through a corner", Vec2(0.5f, 0.5f), Vec2(1.5f, 1.5f), {C2{0, 0}, C2{1, 1}}},
      {"y boundary first", Vec2(0.2f, 0.5f), Vec2(1.2f, 1.7f), {C2{0, 0}, C2{0, 1}, C2{1, 1}}},
      {"one cell", Vec2(0.2f, 0.3f), Vec2(0.7f, 0.9f), {C2{0, 0}}},
      {"x boundary first in the last step", Vec2(0.1f, 0.1f), Vec2(3.9f, 1.2f),
       {C2{0, 0}, C2{1, 0}, C2{2, 0}, C2{3, 0}, C2{3, 1}}},
      {"negative cells along y", Vec2(-0.5f, -0.5f), Vec2(-0.5f, -3.5f), {C2{-1, -1}, C2{-1, -2}, C2{-1, -3}, C2{-1, -4}}},
  };
  for (const Case &c : cases) EXPECT_EQ(Walk<GridWalk2D>(c.from, c.to), c.cells) << c.what;

  GridWalk2D w;
  w.start(Vec2(2.5f, 0.5f), Vec2(0.5f, 0.5f));
  EXPECT_EQ(w.main_sign, -1);
  EXPECT_FALSE(w.main_y);
  w.start(Vec2(0.1f, 0.1f), Vec2(3.9f, 1.2f));
  EXPECT_EQ(w.steps, 3);
  EXPECT_NEAR(w.delta.x, 1.2667f, 1e-4f);
  EXPECT_NEAR(w.delta.y, 0.3667f, 1e-4f);
  w.start(Vec2(0, 0), Vec2(1, 3));
  EXPECT_TRUE(w.main_y);
}

TEST(GridWalk, IntegerFormWalksBetweenCellCentres) {
  GridWalk2D w;
  w.start(VecI2(0, 0), VecI2(4, 1));
  EXPECT_EQ(w.pos, Vec2(0.5f, 0.5f));
  EXPECT_EQ(w.delta, Vec2(1, 0.25f));
  // The second main step enters (2, 1) after crossing x = 2 at fraction 0.5 and y = 1 at the
  // step's end, so (2, 0) comes between.
  std::vector<C2> cells = {C2{0, 0}, C2{1, 0}, C2{2, 0}, C2{2, 1}, C2{3, 1}, C2{4, 1}};
  EXPECT_EQ(WalkCells(w), cells);
  EXPECT_EQ(Walk<GridWalk2D>(VecI2(3, 3), VecI2(3, 3)), (std::vector<C2>{C2{3, 3}}));

  GridWalk3D w3;
  w3.start(VecI(0, 0, 0), VecI(0, 0, -2));
  EXPECT_EQ(w3.axis[0], 2);
  EXPECT_EQ(w3.main_sign, -1);
  EXPECT_EQ(WalkCells(w3), (std::vector<C3>{C3{0, 0, 0}, C3{0, 0, -1}, C3{0, 0, -2}}));
}

TEST(GridWalk, CellsOfThreeDimensionalSegments) {
  GridWalk3D w;
  w.start(Vec(0.9f, 0.7f, 0.5f), Vec(1.3f, 1.1f, 1.4f));
  EXPECT_EQ(w.axis[0], 0);
  EXPECT_EQ(w.axis[1], 1);
  EXPECT_EQ(w.axis[2], 2);
  // One main step crossing x at 0.25, z at 0.556 and y at 0.75: three cells for it.
  EXPECT_EQ(WalkCells(w), (std::vector<C3>{C3{0, 0, 0}, C3{1, 0, 0}, C3{1, 0, 1}, C3{1, 1, 1}}));

  // The axes sort by cell difference, the lower index first on equal ones.
  struct Order {
    VecI to;
    Int axis[3];
  };
  const Order orders[] = {{VecI(1, 3, 2), {1, 2, 0}}, {VecI(3, 3, 1), {0, 1, 2}}, {VecI(1, 2, 2), {1, 2, 0}}, {VecI(0, 0, 5), {2, 0, 1}}};
  for (const Order &o : orders) {
    w.start(VecI(0, 0, 0), o.to);
    EXPECT_EQ(w.axis[0], o.axis[0]);
    EXPECT_EQ(w.axis[1], o.axis[1]);
    EXPECT_EQ(w.axis[2], o.axis[2]);
  }

  // Every cell of a longer walk shares a face with the one before, and the walk ends at the cell
  // of the end point.
  std::vector<C3> cells = Walk<GridWalk3D>(Vec(0.3f, 0.6f, 0.1f), Vec(7.7f, -3.2f, 4.9f));
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.front(), (C3{0, 0, 0}));
  EXPECT_EQ(cells.back(), (C3{7, -4, 4}));
  for (size_t i = 1; i < cells.size(); i++) {
    Int moved = 0;
    for (Int a = 0; a < 3; a++) moved += std::abs(cells[i][a] - cells[i - 1][a]);
    EXPECT_EQ(moved, 1) << i;
  }
  EXPECT_EQ(cells.size(), 7u + 4 + 4 + 1);
}

TEST(GridWalk, UnwalkableEndsGiveNoCells) {
  const Flt bad[] = {NaN, FltInf, -FltInf, 3e9f};
  for (Flt b : bad) {
    EXPECT_TRUE(Walk<GridWalk2D>(Vec2(0, 0), Vec2(b, 1)).empty()) << b;
    EXPECT_TRUE(Walk<GridWalk2D>(Vec2(b, 0), Vec2(1, 1)).empty()) << b;
    EXPECT_TRUE(Walk<GridWalk3D>(Vec(0, 0, 0), Vec(1, 1, b)).empty()) << b;
  }
  EXPECT_TRUE(Walk<GridWalk2D>(VecI2(-2000000000, 0), VecI2(2000000000, 0)).empty());
  EXPECT_TRUE(Walk<GridWalk3D>(VecI(0, 0, 0), VecI(0, 2000000000, 0)).empty());
  // A new walker and a finished one stay inactive when stepped.
  GridWalk2D w;
  w.step();
  EXPECT_FALSE(w.active);
  w.start(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  w.step();
  w.step();
  EXPECT_FALSE(w.active);
}
