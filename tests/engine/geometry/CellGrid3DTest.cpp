#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "geometry/CellGrid3D.h"

using namespace XN;

namespace {
std::array<Int, 3> GridXYZ(const VecI &v) { return {v.x, v.y, v.z}; }
}  // namespace

TEST(CellGrid3D, CountsFromAWantedTotal) {
  struct Case {
    Vec size;
    Int total;
    VecI cells;
  };
  const Case cases[] = {
      {Vec(10, 10, 10), 1000, VecI(10, 10, 10)},
      {Vec(10, 10, 10), 100, VecI(5, 5, 5)},  // cube root 4.64 rounds up
      {Vec(100, 1, 100), 64, VecI(8, 1, 8)},  // thin in y
      {Vec(1000, 1, 1), 500, VecI(255, 1, 1)},
      {Vec(30, 1, 30), 10, VecI(3, 1, 3)},  // x and z tie, neither dominates
      {Vec(40, 1, 40), 0, VecI(1, 1, 1)},
      {Vec(0, 0, 0), 50, VecI(1, 1, 1)},  // no strictly greatest axis
      {Vec(1, 1, 1), 1000000000, VecI(255, 255, 255)},
      {Vec(NAN, 1, 1), 100, VecI(1, 1, 1)},
  };
  for (const Case &c : cases) {
    CellGrid3D grid(Box(Vec(2, 3, 4), Vec(2, 3, 4) + c.size), c.total);
    EXPECT_EQ(GridXYZ(grid.cells), GridXYZ(c.cells)) << c.size.x << " " << c.size.y << " " << c.size.z << " n=" << c.total;
  }
  CellGrid3D grid;
  grid.set(Box(Vec(0, 0, 0), Vec(4, 2, 6)), VecI(0, 1, -5));
  EXPECT_EQ(GridXYZ(grid.cells), GridXYZ(VecI(1, 1, 1)));
  EXPECT_EQ(grid.cell_size, Vec(4, 2, 6));
}

TEST(CellGrid3D, CellOfClampsIntoTheGrid) {
  CellGrid3D grid;
  grid.set(Box(Vec(0, 0, 0), Vec(4, 4, 0)), VecI(4, 2, 3));
  struct Case {
    Vec pos;
    VecI cell;
  };
  const Case cases[] = {
      {Vec(-1, -5, 0), VecI(0, 0, 0)},   // left of the box
      {Vec(4, 4, 0), VecI(3, 1, 0)},     // box.max: the last cell, not one beyond
      {Vec(2.5f, 1.9f, 7), VecI(2, 0, 0)},  // zero size in z: cell 0
      {Vec(NAN, 3, 0), VecI(0, 1, 0)},
      {Vec(INFINITY, -INFINITY, 0), VecI(3, 0, 0)},
  };
  for (const Case &c : cases) EXPECT_EQ(GridXYZ(grid.cellOf(c.pos)), GridXYZ(c.cell)) << c.pos.x << " " << c.pos.y;
  EXPECT_EQ(grid.number(VecI(3, 1, 2)), (2 * 2 + 1) * 4 + 3);
}

// cellStarts against cellOf: around every start (a few floats either side) and across each
// axis, a coordinate is in cell k exactly where the starts put it; boxes near and far from the
// origin, cells of a few floats, a zero-size axis of several cells (no starts).
TEST(CellGrid3D, CellStartsSplitTheAxesAsCellOfDoes) {
  struct Case {
    Box box;
    VecI cells;
    Bool found;
  };
  const Case cases[] = {
      {Box(Vec(0, 0, 0), Vec(64, 5.5f, 64)), VecI(40, 3, 40), true},
      {Box(Vec(-17.3f, -0.1f, 1e5f), Vec(3.9f, 0.1f, 1e5f + 77)), VecI(255, 7, 31), true},
      {Box(Vec(1e4f, 0, 0), Vec(1e4f + 0.25f, 1, 1)), VecI(37, 1, 1), true},  // cells of a few floats
      {Box(Vec(0, 0, 2), Vec(4, 4, 2)), VecI(4, 2, 3), false},                // z: zero size, 3 cells
  };
  for (const Case &c : cases) {
    CellGrid3D grid;
    grid.set(c.box, c.cells);
    Bool all = true;
    for (Int axis = 0; axis < 3; axis++) {
      Flt starts[256];
      if (!grid.cellStarts(axis, starts)) {
        all = false;
        continue;
      }
      const Int count = (&grid.cells.x)[axis];
      auto cell = [&](Flt v) {
        Vec p = c.box.min;
        (&p.x)[axis] = v;
        const VecI at = grid.cellOf(p);
        return (&at.x)[axis];
      };
      auto placed = [&](Flt v) {
        Int k = 0;
        while (k + 1 < count && v >= starts[k + 1]) k++;
        return k;
      };
      std::vector<Flt> probes;
      for (Int k = 1; k < count; k++) {
        Flt v = starts[k];
        for (Int i = 0; i < 3; i++) v = std::nextafter(v, -INFINITY);
        for (Int i = 0; i < 7; i++, v = std::nextafter(v, INFINITY)) probes.push_back(v);
      }
      const Flt lo = (&c.box.min.x)[axis], hi = (&c.box.max.x)[axis];
      for (Int i = -50; i <= 1050; i++) probes.push_back(lo + (hi - lo) * Flt(i) / 1000);
      for (Flt v : probes) ASSERT_EQ(placed(v), cell(v)) << "axis " << axis << " at " << v;
    }
    EXPECT_EQ(all, c.found) << c.cells.x << " " << c.cells.y << " " << c.cells.z;
  }
}

// cellsOf: the inclusive range between the cells of a box's corners, clamped into the grid;
// cellBox: a cell's region from box.min in steps of cell_size, meeting its neighbours exactly.
TEST(CellGrid3D, CellRangeOfABoxAndBoxOfACell) {
  CellGrid3D grid;
  grid.set(Box(Vec(-2, 0, 4), Vec(6, 3, 8)), VecI(4, 3, 2));
  struct Case {
    Box box;
    VecI min, max;
  };
  const Case cases[] = {
      {Box(Vec(-1.5f, 0.5f, 4.5f), Vec(-1, 0.9f, 5)), VecI(0, 0, 0), VecI(0, 0, 0)},  // inside one cell
      {Box(Vec(0.5f, 1.5f, 5), Vec(4.5f, 2.5f, 7)), VecI(1, 1, 0), VecI(3, 2, 1)},
      {Box(Vec(-100, -100, -100), Vec(100, 100, 100)), VecI(0, 0, 0), VecI(3, 2, 1)},  // larger: the whole grid
      {Box(Vec(6, 3, 8), Vec(6, 3, 8)), VecI(3, 2, 1), VecI(3, 2, 1)},                 // box.max: the last cell
  };
  for (const Case &c : cases) {
    const BoxI range = grid.cellsOf(c.box);
    EXPECT_EQ(GridXYZ(range.min), GridXYZ(c.min)) << c.box.min.x;
    EXPECT_EQ(GridXYZ(range.max), GridXYZ(c.max)) << c.box.min.x;
  }
  EXPECT_EQ(grid.cellBox(VecI(0, 0, 0)).min, Vec(-2, 0, 4));
  EXPECT_EQ(grid.cellBox(VecI(0, 0, 0)).max, Vec(0, 1, 6));
  EXPECT_EQ(grid.cellBox(VecI(3, 2, 1)).min, Vec(4, 2, 6));
  EXPECT_EQ(grid.cellBox(VecI(3, 2, 1)).max, Vec(6, 3, 8));
  for (Int x = 0; x < 3; x++) EXPECT_EQ(grid.cellBox(VecI(x, 1, 0)).max.x, grid.cellBox(VecI(x + 1, 1, 0)).min.x);
  // Every cell's centre falls in that cell.
  for (Int z = 0; z < 2; z++)
    for (Int y = 0; y < 3; y++)
      for (Int x = 0; x < 4; x++) {
        const Box b = grid.cellBox(VecI(x, y, z));
        EXPECT_EQ(GridXYZ(grid.cellOf((b.min + b.max) * 0.5f)), GridXYZ(VecI(x, y, z)));
      }
}
