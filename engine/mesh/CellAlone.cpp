// CellAlone: each axis's cell starts found once, as the bounds the comparisons take.
#include "mesh/CellAlone.h"

#include <limits>

namespace XN {
CellAlone::CellAlone(const CellGrid3D &grid, Flt eps, Bool flat) : grid_(grid), eps_(eps), flat_(flat), by_starts_(true) {
  Flt starts[MostCells];
  for (Int axis = 0; axis < 3 && by_starts_; axis++) {
    const Int count = (&grid.cells.x)[axis];
    by_starts_ = count <= MostCells && grid.cellStarts(axis, starts);
    for (Int k = 0; k < count && by_starts_; k++) {
      lo_[axis][k] = k == 0 ? -std::numeric_limits<Flt>::infinity() : starts[k];
      hi_[axis][k] = k == count - 1 ? std::numeric_limits<Flt>::quiet_NaN() : starts[k + 1];
    }
  }
}
}  // namespace XN
