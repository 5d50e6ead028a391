/*
 * Lays a grid over a rectangle and finds the clamped cell of a point. The form taking a total only
 * works out counts and passes them to the other create, which sets the fields cellOf reads.
 */
#include "geometry/CellGrid.h"

#include "math/Rounding.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
Int CellCountLimit(Int n) { return n < 1 ? 1 : n > 255 ? 255 : n; }
Int CellIndexOf(Flt offset, Flt cell, Int cells) {
  const Flt f = offset / cell;
  // Compared as Flt first so far-away points do not overflow the Int conversion.
  if (!(f >= 0)) return 0;
  // With 4 cells, f of 3 or more gives cell 3.
  return f >= Flt(cells - 1) ? cells - 1 : Int(f);
}
}  // namespace

CellGrid &CellGrid::create(const Rect &r, const VecI2 &c) {
  rect = r;
  cells = VecI2(c.x < 2 ? 1 : c.x, c.y < 2 ? 1 : c.y);
  cell_size = Vec2((r.max.x - r.min.x) / cells.x, (r.max.y - r.min.y) / cells.y);
  return *this;
}

CellGrid &CellGrid::create(const Rect &r, Int count) {
  const Flt w = r.max.x - r.min.x, h = r.max.y - r.min.y, longer = w > h ? w : h, shorter = w > h ? h : w;
  VecI2 c;
  // A zero extent also lands here, so the division by w * h below is not reached.
  if (longer >= shorter * 25) {
    c = w > h ? VecI2(count, 1) : VecI2(1, count);
  } else {
    // For 100 cells over 20 by 5, s is 1 and the counts are 20 and 5.
    const Flt s = SqrtS(Flt(count) / (w * h));
    c = VecI2(RoundInt(s * w), RoundInt(s * h));
  }
  return create(r, VecI2(CellCountLimit(c.x), CellCountLimit(c.y)));
}

VecI2 CellGrid::cellOf(const Vec2 &p) const {
  return VecI2(CellIndexOf(p.x - rect.min.x, cell_size.x, cells.x), CellIndexOf(p.y - rect.min.y, cell_size.y, cells.y));
}
}  // namespace XN
