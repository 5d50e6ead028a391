#pragma once
// Tolerant equality of frames: row by row with the vector comparison (every component within
// the tolerance, inclusive; a NaN never is), stopping at the first row that differs.
#include "base/Types.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/VecCompare.h"

namespace XN {
inline Bool Equal(const Matrix3 &a, const Matrix3 &b, Flt eps) { return Equal(a.x, b.x, eps) && Equal(a.y, b.y, eps) && Equal(a.z, b.z, eps); }
// The axes within eps and the positions within pos_eps.
inline Bool Equal(const Matrix &a, const Matrix &b, Flt eps, Flt pos_eps) {
  return Equal(static_cast<const Matrix3 &>(a), static_cast<const Matrix3 &>(b), eps) && Equal(a.pos, b.pos, pos_eps);
}
inline Bool Equal(const Matrix4 &a, const Matrix4 &b, Flt eps) {
  return Equal(a.x, b.x, eps) && Equal(a.y, b.y, eps) && Equal(a.z, b.z, eps) && Equal(a.pos, b.pos, eps);
}
}  // namespace XN
