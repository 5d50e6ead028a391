#pragma once
// A regular 3-D grid of equal cells over a box: cells counts them along x, y and z (at least 1
// each after a set), cell_size is one cell's size and box the covered region, cell (0, 0, 0)
// starting at box.min. Cells are numbered (z*cells.y + y)*cells.x + x. Used to keep searches
// among points local and to split meshes into spatial cells. A plain value that owns nothing; any
// thread, except draw (CellGrid3DDraw.cpp of the graphics folder, main thread only).
#include <cmath>

#include "geometry/Box.h"
#include "math/Vec.h"

namespace XN {
struct CellGrid3D {
  VecI cells{1, 1, 1};
  Vec cell_size{0, 0, 0};
  Box box{};

  CellGrid3D() = default;
  // A grid for about one point per cell (set by a wanted total).
  CellGrid3D(const Box &box, Int points) { set(box, points); }

  // Counts below 2 become 1; cell_size = box size / cells per axis.
  CellGrid3D &set(const Box &box, const VecI &cells);
  // Counts from 1 to 255 per axis whose product is about total, in proportion to the box's
  // extents: an axis at most 1/25 of the largest gets one cell, and when both other axes are
  // that thin the largest gets min(total, 255) (a tie for largest gives 1, 1, 1). total <= 0 (or
  // extents that are not numbers) gives 1, 1, 1.
  CellGrid3D &set(const Box &box, Int total);

  // The cell of a point, clamped into the grid; a coordinate that is not a number, or an axis of
  // zero size, gives cell 0 on that axis. Along an axis of positive cell size the cell never
  // decreases as the coordinate grows. Inline: point searches call it per point.
  VecI cellOf(const Vec &pos) const {
    return VecI(axisCell(pos.x, box.min.x, cell_size.x, cells.x), axisCell(pos.y, box.min.y, cell_size.y, cells.y),
                axisCell(pos.z, box.min.z, cell_size.z, cells.z));
  }
  // The inclusive range of cells a box touches: the cells of its min and max corners (named
  // apart from the cells field).
  BoxI cellsOf(const Box &b) const { return BoxI(cellOf(b.min), cellOf(b.max)); }
  // The region of a cell: box.min + cell * cell_size to that plus cell_size.
  Box cellBox(const VecI &cell) const {
    const Vec min = box.min + Vec(Flt(cell.x), Flt(cell.y), Flt(cell.z)) * cell_size;
    return Box(min, min + cell_size);
  }
  // Every cell's box as lines, from the last cell (z, then y, then x descending) to cell 0.
  void draw(const Color &color) const;
  Int number(const VecI &cell) const { return (cell.z * cells.y + cell.y) * cells.x + cell.x; }
  Int total() const { return cells.x * cells.y * cells.z; }
  // The numbers of the neighbour cells visited before cell when the cells are visited x
  // fastest, then y, then z: (x - 1); the row below from x + 1 down to x - 1; then in the layer
  // below the rows y + 1, y and y - 1, each from x + 1 down to x - 1 (cells outside the grid
  // left out). Returns how many (at most 13) were written to out.
  Int earlierNeighbours(const VecI &cell, Int (&out)[13]) const;
  // The cells (lo to hi per axis) that can hold a point within eps of p (per axis |q - p| <=
  // eps): the cells of p -+ eps widened by 2^-20 of |p| + eps, well past the rounding of the
  // subtraction in that test. A reach that is not a number (an infinite position) spans the
  // whole grid; z spans it when flat. Inline: point searches call it per point.
  void reach(const Vec &p, Flt eps, Bool flat, VecI &lo, VecI &hi) const {
    Vec a, b;
    ReachCorners(p, eps, a, b);
    const VecI ca = cellOf(a), cb = cellOf(b);
    auto axis = [](Bool whole, Int ka, Int kb, Int count, Int &l, Int &h) {
      l = whole ? 0 : ka < kb ? ka : kb;
      h = whole ? count - 1 : ka < kb ? kb : ka;
    };
    axis(std::isnan(a.x) || std::isnan(b.x), ca.x, cb.x, cells.x, lo.x, hi.x);
    axis(std::isnan(a.y) || std::isnan(b.y), ca.y, cb.y, cells.y, lo.y, hi.y);
    axis(flat || std::isnan(a.z) || std::isnan(b.z), ca.z, cb.z, cells.z, lo.z, hi.z);
  }
  // The corners whose cells reach spans: p -+ (eps + (|p| + eps) 2^-20) per axis.
  static void ReachCorners(const Vec &p, Flt eps, Vec &a, Vec &b) {
    const Flt grow = 1.f / 1048576;
    auto widen = [&](Flt c, Flt sign) { return c + sign * (eps + (std::fabs(c) + eps) * grow); };
    a = Vec(widen(p.x, -1), widen(p.y, -1), widen(p.z, -1));
    b = Vec(widen(p.x, 1), widen(p.y, 1), widen(p.z, 1));
  }
  // Where the cells start along an axis (0 x, 1 y, 2 z): starts[k] for k = 1 .. count - 1 the
  // smallest coordinate cellOf puts in cell k or above, so a coordinate c is in cell k (k > 0)
  // exactly when c >= starts[k] and, below the last cell, not c >= starts[k + 1]. False (starts
  // not all written) for an axis of several cells of zero or not finite size, or a start not
  // within a cell of min + k * cell size.
  Bool cellStarts(Int axis, Flt *starts) const;

 private:
  static Int axisCell(Flt p, Flt min, Flt size, Int count) {
    if (size == 0) return 0;
    Flt k = (p - min) / size;
    if (!(k >= 0)) return 0;
    if (k >= Flt(count - 1)) return count - 1;
    return Int(k);
  }
};
}  // namespace XN
