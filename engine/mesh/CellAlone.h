#pragma once
// Whether a point's reach (CellGrid3D::reach with the same eps) stays inside one cell, answered by
// comparing the reach's two corners with where that cell and the next start on each axis
// (CellGrid3D::cellStarts, found once) instead of dividing for the corners' cells. The same
// answer as reach: a corner that is not a number spans its axis, so the point is alone there only
// when the axis has one cell; with flat, z always spans. A grid whose starts are not found that
// way (more than 256 cells an axis, cells of zero or infinite size) answers through reach.
#include "geometry/CellGrid3D.h"

namespace XN {
class CellAlone {
 public:
  CellAlone(const CellGrid3D &grid, Flt eps, Bool flat);

  Bool operator()(const VecI &cell, const Vec &p) const {
    if (!by_starts_) {
      VecI lo, hi;
      grid_.reach(p, eps_, flat_, lo, hi);
      return lo.x == cell.x && lo.y == cell.y && lo.z == cell.z && hi.x == cell.x && hi.y == cell.y && hi.z == cell.z;
    }
    Vec a, b;
    CellGrid3D::ReachCorners(p, eps_, a, b);
    return within(0, cell.x, a.x, b.x) & within(1, cell.y, a.y, b.y) & ((flat_ & (grid_.cells.z == 1)) | (!flat_ & within(2, cell.z, a.z, b.z)));
  }

 private:
  static constexpr Int MostCells = 256;  // a grid sized by a count has at most 255 cells an axis
  const CellGrid3D &grid_;
  Flt eps_;
  Bool flat_, by_starts_;
  Flt lo_[3][MostCells], hi_[3][MostCells];  // per axis and cell: its start (-inf for the first), the next's (NaN past the last)

  Bool within(Int axis, Int k, Flt a, Flt b) const {
    const Flt lo = lo_[axis][k], hi = hi_[axis][k];
    return ((&grid_.cells.x)[axis] == 1) | ((a >= lo) & (b >= lo) & !(a >= hi) & !(b >= hi));  // a NaN: only on one cell
  }
};
}  // namespace XN
