// CellGrid3D: sizing a grid over a box and finding the cell of a point.
#include "geometry/CellGrid3D.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "math/Rounding.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
constexpr Int GridMaxCells = 255;

// A wanted count of cells along one axis, rounded to nearest (halves away from zero) and limited
// to 1 .. 255 before converting, so huge and non-numbers stay defined.
Int GridAxisCells(Flt wanted) {
  if (!(wanted >= 1)) return 1;
  if (wanted >= GridMaxCells) return GridMaxCells;
  return RoundInt(wanted);
}
}  // namespace

CellGrid3D &CellGrid3D::set(const Box &b, const VecI &counts) {
  box = b;
  cells = VecI(std::max(counts.x, 1), std::max(counts.y, 1), std::max(counts.z, 1));
  Vec size = b.max - b.min;
  cell_size = Vec(size.x / cells.x, size.y / cells.y, size.z / cells.z);
  return *this;
}

CellGrid3D &CellGrid3D::set(const Box &b, Int total) {
  Vec size = b.max - b.min;
  Flt s[3] = {size.x, size.y, size.z};
  Flt sorted[3] = {s[0], s[1], s[2]};
  std::sort(sorted, sorted + 3);
  Flt small = sorted[0], middle = sorted[1], large = sorted[2];
  VecI counts(1, 1, 1);
  Int *c[3] = {&counts.x, &counts.y, &counts.z};
  if (total <= 0) {
  } else if (large >= small * 25) {
    if (large >= middle * 25) {  // one axis dominates
      for (Int a = 0; a < 3; a++)
        if (s[a] > s[(a + 1) % 3] && s[a] > s[(a + 2) % 3]) *c[a] = std::min(total, GridMaxCells);
    } else {  // two large axes and a thin one
      Flt f = SqrtS(Flt(total) / (large * middle));
      for (Int a = 0; a < 3; a++)
        if (s[a] < s[(a + 1) % 3] && s[a] < s[(a + 2) % 3])
          for (Int o = 1; o <= 2; o++) *c[(a + o) % 3] = GridAxisCells(f * s[(a + o) % 3]);
    }
  } else {
    Flt f = Cbrt(Flt(total) / (size.x * size.y * size.z));
    for (Int a = 0; a < 3; a++) *c[a] = GridAxisCells(f * s[a]);
  }
  return set(b, counts);
}


Bool CellGrid3D::cellStarts(Int axis, Flt *starts) const {
  const Int count = (&cells.x)[axis];
  const Flt min = (&box.min.x)[axis], size = (&cell_size.x)[axis];
  if (count > 1 && !(size > 0 && std::isfinite(size) && std::isfinite(min))) return false;
  // Floats in order as integers (-0 and +0 as one), so the search halves a run of floats.
  auto order = [](Flt f) {
    Int i = std::bit_cast<Int>(f);
    return i >= 0 ? Long(i) : Long(INT_MIN) - i;
  };
  auto value = [](Long k) { return std::bit_cast<Flt>(Int(k >= 0 ? k : Long(INT_MIN) - k)); };
  for (Int k = 1; k < count; k++) {
    // Between a float below cell k and one in it or above: a cell either side of min + k * size.
    const Flt guess = min + Flt(k) * size, below = guess - size, above = guess + size;
    if (!(axisCell(below, min, size, count) < k && axisCell(above, min, size, count) >= k)) return false;
    Long lo = order(below), hi = order(above);
    while (hi - lo > 1) {
      Long mid = lo + (hi - lo) / 2;
      (axisCell(value(mid), min, size, count) >= k ? hi : lo) = mid;
    }
    starts[k] = value(hi);
  }
  return true;
}

Int CellGrid3D::earlierNeighbours(const VecI &cell, Int (&out)[13]) const {
  Int n = 0, x = cell.x, y = cell.y, z = cell.z;
  auto row = [&](Int ny, Int nz) {
    for (Int nx = x + 1; nx >= x - 1; nx--)
      if (nx >= 0 && nx < cells.x) out[n++] = number(VecI(nx, ny, nz));
  };
  if (x > 0) out[n++] = number(VecI(x - 1, y, z));
  if (y > 0) row(y - 1, z);
  if (z > 0) {
    if (y < cells.y - 1) row(y + 1, z - 1);
    row(y, z - 1);
    if (y > 0) row(y - 1, z - 1);
  }
  return n;
}
}  // namespace XN
