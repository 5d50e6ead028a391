#include "NoiseCheckerboard.h"

#include "NoiseGen.h"
#include "math/Rounding.h"

namespace noise {
namespace {
// The cell of a coordinate along its axis, of which only the parity counts. A wrapped
// coordinate lies within 3 * 2^30 of the origin, so its floor fits 64 bits. NaN has no floor: it
// counts as an even cell, as the integer x86 converts it to (INT_MIN) is.
XN::Long Cell(XN::Dbl v) {
  XN::Dbl w = WrapCoordinate(v);
  return w == w ? XN::FloorL(w) : 0;
}
}  // namespace

XN::Dbl CheckerboardValue(const XN::Dbl *p, XN::Int dimensions) {
  XN::Long cells = 0;
  for (XN::Int i = 0; i < dimensions; i++) cells ^= Cell(p[i]);
  return cells & 1 ? -1.0 : 1.0;
}

CheckerboardModule::CheckerboardModule() { mType = MODULE_CHECKERBOARD; }
}  // namespace noise
