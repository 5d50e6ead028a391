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
