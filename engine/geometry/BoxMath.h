#pragma once
// Arithmetic of boxes. For all three box types: intersection (&) and union with a box or a point
// (|), as the members of geometry/Box.h. For Box also: moving both corners by a vector, scaling
// them by a number or per component (a negative component leaves min above max, nothing is
// reordered; divisions multiply by reciprocals), transforming by a frame (the bounds of the
// turned corners) and the mean of two boxes. For OBox: copies transformed by a frame (the
// axes normalised, their scale moved into the box), scaled or divided per component or by a
// number, and moved. Pure functions; any thread.
#include <concepts>

#include "geometry/Box.h"

namespace XN {
template <typename B> concept BoxType = std::same_as<B, Box> || std::same_as<B, BoxD> || std::same_as<B, BoxI>;
template <BoxType B> using BoxCorner = decltype(B::min);

template <BoxType B> B operator&(B a, const B &b) { return a &= b; }
template <BoxType B> B operator|(B a, const B &b) { return a.include(b); }
template <BoxType B> B operator|(B a, const BoxCorner<B> &point) { return a.include(point); }

inline Box operator+(const Box &b, const Vec &move) { return Box(b.min + move, b.max + move); }
inline Box operator-(const Box &b, const Vec &move) { return Box(b.min - move, b.max - move); }
inline Box operator*(const Box &b, Flt scale) { return Box(b.min * scale, b.max * scale); }
inline Box operator/(const Box &b, Flt scale) { return b * (1 / scale); }
inline Box operator*(const Box &b, const Vec &scale) { return Box(b.min * scale, b.max * scale); }
inline Box operator/(const Box &b, const Vec &scale) { return b * Vec(1 / scale.x, 1 / scale.y, 1 / scale.z); }
inline Box operator*(Box b, const Matrix3 &m) { return b *= m; }
inline Box operator*(Box b, const Matrix &m) { return b *= m; }
inline Box Avg(const Box &a, const Box &b) { return Box((a.min + b.min) * 0.5f, (a.max + b.max) * 0.5f); }

inline OBox operator*(OBox o, const Matrix3 &m) { return o.mul(m, false); }
inline OBox operator*(OBox o, const Matrix &m) { return o.mul(m, false); }
inline OBox operator*(OBox o, const Vec &scale) { return o *= scale; }
inline OBox operator/(OBox o, const Vec &scale) { return o /= scale; }
inline OBox operator*(OBox o, Flt scale) { return o *= scale; }
inline OBox operator/(OBox o, Flt scale) { return o /= scale; }
inline OBox operator+(OBox o, const Vec &move) {
  o.matrix.pos += move;
  return o;
}
inline OBox operator-(OBox o, const Vec &move) {
  o.matrix.pos -= move;
  return o;
}
}  // namespace XN
