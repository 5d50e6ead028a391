/*
 * Reshapes a frame's axis rows in place and maps points and segments between 3-D space and the
 * plane of its x and y axes. World-space operations share one helper that runs a small function on
 * each row, the affine position included, so both kinds of matrix use one formula. Operations that
 * must tell directions from points, such as axis scaling and plane mirroring, run the 3x3 form
 * through axes() and then move the position themselves.
 */
#include "math/MatrixShaping.h"

#include <utility>

#include "math/Matrix.h"
#include "math/MatrixD.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
template <typename M> using RealOf = typename FrameTypes<M>::Real;
template <typename M> using RowOf = typename FrameTypes<M>::Row;

// f on each axis of the frame and on an affine frame's position: the world-space operations
// treat the position like a fourth axis. Arguments reach f by value, so they may be rows of m.
template <typename M, typename F> M &EachRow(M &m, F f) {
  f(m.x);
  f(m.y);
  f(m.z);
  if constexpr (AffineFrame<M>) f(m.pos);
  return m;
}

// Every row times s, or divided by s component-wise.
template <typename M, typename S> M &ScaleBy(M &m, S s) {
  return EachRow(m, [s](RowOf<M> &r) { r *= s; });
}
template <typename M> M &DivideBy(M &m, RowOf<M> s) {
  return EachRow(m, [s](RowOf<M> &r) { r /= s; });
}
// Only the part of r along dir, Dot(r, dir), changes, so dir has to be unit length. With dir (0,
// 1, 0) and scale 3, the row (2, 5, 0) gains 5 * 2 along y and becomes (2, 15, 0).
template <typename M> M &ScaleAlong(M &m, RowOf<M> dir, RealOf<M> scale) {
  return EachRow(m, [&](RowOf<M> &r) { r += dir * (Dot(r, dir) * (scale - 1)); });
}
// Scales everything, then gives the part along the normal its old length back. With scale 4 and
// normal (0, 0, 1), the row (1, 0, 2) becomes (4, 0, 8), k is -0.75, and adding 8 * -0.75 to z
// gives (4, 0, 2).
template <typename M> M &ScalePlane(M &m, RowOf<M> normal, RealOf<M> scale) {
  ScaleBy(m, scale);
  // 1 / scale has no finite value here, and finite rows are already zero, so nothing is left to
  // restore along the normal.
  if (scale == 0) return m;
  RealOf<M> k = 1 / scale - 1;
  return EachRow(m, [&](RowOf<M> &r) { r += normal * (Dot(r, normal) * k); });
}
template <typename M> M &SwapYZ(M &m) {
  return EachRow(m, [](RowOf<M> &r) { std::swap(r.y, r.z); });
}
// Component c of every row negated.
template <typename M> M &Negate(M &m, RealOf<M> RowOf<M>::*c) {
  return EachRow(m, [c](RowOf<M> &r) { r.*c = -(r.*c); });
}

template <typename Edge2Type, typename M, typename EdgeType> Edge2Type ConvertEdge(const M &m, const EdgeType &e, Bool normalized) {
  return Edge2Type{{m.convert(e.p[0], normalized), m.convert(e.p[1], normalized)}};
}
template <typename EdgeType, typename M, typename Edge2Type> EdgeType ConvertEdge(const M &m, const Edge2Type &e) {
  return EdgeType{{m.convert(e.p[0]), m.convert(e.p[1])}};
}
}  // namespace

template <typename M3> M3 &Frame3Shaping<M3>::scale(const Row &s) { return ScaleBy(self(), s); }
template <typename M3> M3 &Frame3Shaping<M3>::scale(Real s) { return ScaleBy(self(), s); }
template <typename M3> M3 &Frame3Shaping<M3>::operator/=(const Row &s) { return DivideBy(self(), s); }
template <typename M3> M3 &Frame3Shaping<M3>::operator/=(Real s) { return ScaleBy(self(), 1 / s); }
template <typename M3> M3 &Frame3Shaping<M3>::scaleAxes(const Row &s) {
  M3 &m = self();
  // s may be one of this matrix's own rows, and the first multiplication could change it before y
  // and z read their factors.
  const Row factors = s;
  m.x *= factors.x;
  m.y *= factors.y;
  m.z *= factors.z;
  return m;
}
template <typename M3> M3 &Frame3Shaping<M3>::scaleAlong(const Row &dir, Real scale) { return ScaleAlong(self(), dir, scale); }
template <typename M3> M3 &Frame3Shaping<M3>::scalePlane(const Row &normal, Real scale) { return ScalePlane(self(), normal, scale); }

template <typename M3> typename Frame3Shaping<M3>::Row Frame3Shaping<M3>::getScale() const {
  const M3 &m = self();
  return Row(m.x.length(), m.y.length(), m.z.length());
}
template <typename M3> typename Frame3Shaping<M3>::Real Frame3Shaping<M3>::avgScale() const {
  const M3 &m = self();
  return (m.z.length() + (m.y.length() + m.x.length())) * (Real(1) / 3);
}
template <typename M3> typename Frame3Shaping<M3>::Real Frame3Shaping<M3>::maxScale() const {
  const M3 &m = self();
  Real longest = Dot(m.y, m.y), z = Dot(m.z, m.z), x = Dot(m.x, m.x);
  // Written as a negation so that a NaN in longest gives way to z. A NaN in z stays to the end,
  // while one in x fails the last test and is passed over.
  if (!(longest > z)) longest = z;
  return SqrtS(x > longest ? x : longest);
}
template <typename M3> M3 &Frame3Shaping<M3>::normalize() {
  M3 &m = self();
  if (!m.x.normalize() || !m.y.normalize() || !m.z.normalize()) m.identity();
  return m;
}
template <typename M3> M3 &Frame3Shaping<M3>::setAxisLengths(const Row &lengths) {
  M3 &m = self();
  const Row l = lengths;
  if (!m.x.setLength(l.x) || !m.y.setLength(l.y) || !m.z.setLength(l.z)) m.setScale(l);
  return m;
}
template <typename M3> M3 &Frame3Shaping<M3>::setAxisLengths(Real length) { return setAxisLengths(Row(length, length, length)); }

template <typename M3> M3 &Frame3Shaping<M3>::mirror(const Row &normal) {
  return EachRow(self(), [normal](Row &r) { r = Reflect(r, normal); });
}
template <typename M3> M3 &Frame3Shaping<M3>::mirrorX() { return Negate(self(), &Row::x); }
template <typename M3> M3 &Frame3Shaping<M3>::mirrorY() { return Negate(self(), &Row::y); }
template <typename M3> M3 &Frame3Shaping<M3>::mirrorZ() { return Negate(self(), &Row::z); }
template <typename M3> M3 &Frame3Shaping<M3>::swapYZ() { return SwapYZ(self()); }

template <typename M3> typename Frame3Shaping<M3>::Row2 Frame3Shaping<M3>::convert(const Row &v, Bool normalized) const {
  const M3 &m = self();
  // The dot product holds the axis length twice, hence the squared divisor: with x axis (2, 0, 0),
  // the point (6, 0, 0) gives 12 / 4 = 3, and converting back gives 3 * 2 = 6. The way back is
  // exact only for points in the plane and perpendicular axes of non-zero length.
  Row2 r(Dot(v, m.x), Dot(v, m.y));
  if (!normalized) {
    r.x /= Dot(m.x, m.x);
    r.y /= Dot(m.y, m.y);
  }
  return r;
}
template <typename M3> typename Frame3Shaping<M3>::Row Frame3Shaping<M3>::convert(const Row2 &v) const {
  const M3 &m = self();
  return m.x * v.x + m.y * v.y;
}
template <typename M3> FrameEdge2<M3> Frame3Shaping<M3>::convert(const FrameEdge<M3> &e, Bool normalized) const {
  return ConvertEdge<FrameEdge2<M3>>(*this, e, normalized);
}
template <typename M3> FrameEdge<M3> Frame3Shaping<M3>::convert(const FrameEdge2<M3> &e) const {
  return ConvertEdge<FrameEdge<M3>>(*this, e);
}

template <typename M> M &FrameShaping<M>::scale(const Row &s) { return ScaleBy(self(), s); }
template <typename M> M &FrameShaping<M>::scale(Real s) { return ScaleBy(self(), s); }
template <typename M> M &FrameShaping<M>::operator/=(const Row &s) { return DivideBy(self(), s); }
template <typename M> M &FrameShaping<M>::operator/=(Real s) { return ScaleBy(self(), 1 / s); }
template <typename M> M &FrameShaping<M>::scaleAxes(const Row &s) {
  const Row factors = s;
  M &m = self();
  // The rows are scaled first, so d below comes from the scaled axis. A negative factor turns d
  // around, which changes nothing because d enters the product twice.
  axes().scaleAxes(factors);
  const Row *scaled[3] = {&m.x, &m.y, &m.z};
  const Real factor[3] = {factors.x, factors.y, factors.z};
  for (Int i = 0; i < 3; i++) {
    if (factor[i] == 1) continue;
    Row d = *scaled[i];
    d.normalize();
    // Stretches the position along d only: with d (1, 0, 0), factor 3 and pos (5, 1, 0), 5 * 2 is
    // added to x, giving (15, 1, 0).
    m.pos += d * (Dot(m.pos, d) * (factor[i] - 1));
  }
  return m;
}
template <typename M> M &FrameShaping<M>::scaleAlong(const Row &dir, Real scale) { return ScaleAlong(self(), dir, scale); }
template <typename M> M &FrameShaping<M>::scalePlane(const Row &normal, Real scale) { return ScalePlane(self(), normal, scale); }

template <typename M> M &FrameShaping<M>::mirror(const FramePlane<M> &plane) {
  const FramePlane<M> p = plane;
  M &m = self();
  // The axes are directions, so only the normal matters to them; the position is a point and needs
  // the plane's place too. For a plane at x = 2 facing along x, a position at x = 5 lands at -1.
  axes().mirror(p.normal);
  m.pos = Reflect(m.pos, p.pos, p.normal);
  return m;
}
template <typename M> M &FrameShaping<M>::mirrorX() { return Negate(self(), &Row::x); }
template <typename M> M &FrameShaping<M>::mirrorY() { return Negate(self(), &Row::y); }
template <typename M> M &FrameShaping<M>::mirrorZ() { return Negate(self(), &Row::z); }
template <typename M> M &FrameShaping<M>::swapYZ() { return SwapYZ(self()); }

template <typename M> typename FrameShaping<M>::Row2 FrameShaping<M>::convert(const Row &v, Bool normalized) const {
  return axes().convert(Row(v - self().pos), normalized);
}
template <typename M> typename FrameShaping<M>::Row FrameShaping<M>::convert(const Row2 &v) const {
  const M &m = self();
  return m.pos + m.x * v.x + m.y * v.y;
}
template <typename M> FrameEdge2<M> FrameShaping<M>::convert(const FrameEdge<M> &e, Bool normalized) const {
  return ConvertEdge<FrameEdge2<M>>(*this, e, normalized);
}
template <typename M> FrameEdge<M> FrameShaping<M>::convert(const FrameEdge2<M> &e) const { return ConvertEdge<FrameEdge<M>>(*this, e); }

// The member bodies are in this source file, so a frame type gets them through a line here; a
// further type without one would fail to link.
template struct Frame3Shaping<Matrix3>;
template struct Frame3Shaping<MatrixD3>;
template struct FrameShaping<Matrix>;
template struct FrameShaping<MatrixD>;
}  // namespace XN
