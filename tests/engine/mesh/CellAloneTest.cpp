#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mesh/CellAlone.h"

using namespace XN;

// CellAlone answers as reach does (both corners of the reach in the point's own cell) for points
// on both sides of every cell start, away from them, outside the box and not finite, with and
// without flat, on grids whose starts are found and on ones answered through reach.
TEST(CellAlone, AnswersAsReachDoes) {
  struct Case {
    Box box;
    VecI cells;
  };
  const Case cases[] = {
      {Box(Vec(0, 0, 0), Vec(64, 5.5f, 64)), VecI(40, 3, 40)},
      {Box(Vec(-17.3f, -0.1f, 1e5f), Vec(3.9f, 0.1f, 1e5f + 77)), VecI(255, 7, 31)},
      {Box(Vec(1e4f, 0, 0), Vec(1e4f + 0.25f, 1, 1)), VecI(37, 1, 1)},  // cells of a few floats
      {Box(Vec(0, 0, 2), Vec(4, 4, 2)), VecI(4, 2, 3)},                // z: zero size, through reach
      {Box(Vec(0, 0, 0), Vec(300, 1, 1)), VecI(300, 1, 1)},            // more cells than the table
  };
  const Flt inf = std::numeric_limits<Flt>::infinity(), nan = std::numeric_limits<Flt>::quiet_NaN();
  Int alone_seen = 0, apart_seen = 0;
  for (const Case &c : cases) {
    CellGrid3D grid;
    grid.set(c.box, c.cells);
    const Vec middle = (c.box.min + c.box.max) * 0.5f;
    std::vector<Vec> points;
    for (Int axis = 0; axis < 3; axis++) {
      const Int count = (&grid.cells.x)[axis];
      const Flt lo = (&c.box.min.x)[axis], size = (&grid.cell_size.x)[axis];
      std::vector<Flt> values = {nan, inf, -inf, lo - 1, (&c.box.max.x)[axis] + 1};
      for (Int k = 0; k <= count; k++) {
        Flt v = lo + Flt(k) * size;
        for (Int i = 0; i < 40; i++) v = std::nextafter(v, -inf);
        for (Int i = 0; i < 81; i++, v = std::nextafter(v, inf)) values.push_back(v);
        values.push_back(lo + (Flt(k) + 0.5f) * size);
        values.push_back(lo + Flt(k) * size + size * 1e-5f);
      }
      for (Flt v : values) {
        Vec p = middle;
        (&p.x)[axis] = v;
        points.push_back(p);
      }
    }
    for (Flt eps : {0.0f, 3.5e-5f, 1e-3f, 0.3f, inf})
      for (Bool flat : {false, true}) {
        const CellAlone alone(grid, eps, flat);
        for (const Vec &p : points) {
          const VecI cell = grid.cellOf(p);
          VecI lo, hi;
          grid.reach(p, eps, flat, lo, hi);
          const Bool want = lo.x == cell.x && lo.y == cell.y && lo.z == cell.z && hi.x == cell.x && hi.y == cell.y && hi.z == cell.z;
          ASSERT_EQ(alone(cell, p), want) << "cells " << c.cells.x << " " << c.cells.y << " " << c.cells.z << " eps " << eps << " flat " << flat
                                          << " at " << p.x << " " << p.y << " " << p.z;
          (want ? alone_seen : apart_seen)++;
        }
      }
  }
  EXPECT_GT(alone_seen, 1000);
  EXPECT_GT(apart_seen, 1000);
}
