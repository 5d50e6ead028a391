#pragma once
// Products, inverses and division of the frames, written once for float and double precision:
// Matrix3 and MatrixD3 take them from Frame3Products, Matrix and MatrixD from FrameProducts.
//
// Products follow the row-vector order: a.mul(b, dest) gives dest = a*b, which applies a first.
// Every operation reads all the inputs it still needs before it writes, so the destination may
// be the matrix itself or either operand. The fast inverse transposes and rescales instead of
// solving: it is exact when the columns of the matrix are perpendicular (every rotation with a
// uniform scale), and a normalized flag skips the rescale for orthonormal matrices;
// inverseNonOrthogonal is the exact inverse of any invertible 3x3 matrix.
#include <concepts>

#include "base/Types.h"

namespace XN {
struct Matrix4;

// The scalar, the vector types and the 3x3 frame of a frame type's precision: FrameTypes is
// specialised as a FrameLayout in Matrix.h and MatrixD.h.
template <typename M> struct FrameTypes;
template <typename RealType, typename RowType, typename Row2Type, typename Frame3Type> struct FrameLayout {
  using Real = RealType;
  using Row = RowType;    // the 3-D vector of an axis
  using Row2 = Row2Type;  // the 2-D vector of that precision
  using Frame3 = Frame3Type;
};
// A frame of single precision: the forms that meet Flt-only types (Matrix4, Box) ask for it.
template <typename M> concept SingleFrame = std::same_as<typename FrameTypes<M>::Real, Flt>;

template <typename M3> struct Frame3Products {
 protected:
  using Real = typename FrameTypes<M3>::Real;
  using Row = typename FrameTypes<M3>::Row;

 public:
  // dest row r = r.x*m.x + r.y*m.y + r.z*m.z for each row r of this. Defined here: the per-bone
  // and per-vertex loops call it in their inner steps.
  void mul(const M3 &m, M3 &dest) const {
    const M3 &a = self();
    dest = M3(a.x * m, a.y * m, a.z * m);
  }
  M3 &operator+=(const M3 &m);  // element-wise
  M3 &operator-=(const M3 &m);
  // Dot(x, Cross(y, z)), as (y.z*z.x - y.x*z.z)*x.y + (y.y*z.z - z.y*y.z)*x.x + (z.y*y.x - y.y*z.x)*x.z.
  Real det() const;

  // The fast inverse: dest becomes the transpose, and unless normalized each of its rows is
  // multiplied by 1 / its squared length; a row of squared length 0 stays zero (a zero column
  // of this gives a zero row, not a division by zero).
  void inverse(M3 &dest, Bool normalized) const;
  // The exact inverse by cofactors; a singular matrix leaves dest untouched.
  void inverseNonOrthogonal(M3 &dest) const;
  // In place, each axis divided by its squared length (an axis of squared length 0 stays): for
  // perpendicular axes the inverse transpose, which transforms normals.
  M3 &inverseScale();

  // dest = this * inverse(m). With normalized (m orthonormal) and m not dest, each row r becomes
  // (Dot(r, m.x), Dot(r, m.y), Dot(r, m.z)) without building an inverse; otherwise by the fast
  // inverse of m with the same flag.
  void div(const M3 &m, M3 &dest, Bool normalized) const;

 private:
  M3 &self() { return static_cast<M3 &>(*this); }
  const M3 &self() const { return static_cast<const M3 &>(*this); }
};

// The affine frames' forms: positions take part as the fourth row of a 4x4 matrix whose fourth
// column is (0, 0, 0, 1). A frame given where an affine one could be acts with position zero.
template <typename M> struct FrameProducts : FrameTypes<M>::Frame3 {
 protected:
  using Real = typename FrameTypes<M>::Real;
  using Row = typename FrameTypes<M>::Row;
  using Frame3 = typename FrameTypes<M>::Frame3;

 public:
  using Frame3::Frame3;
  FrameProducts() = default;
  constexpr FrameProducts(const Frame3 &m) : Frame3(m) {}

  // dest.pos = pos*m (with m.pos), then the axes as the 3x3 product.
  void mul(const M &m, M &dest) const {
    Row pos = self().pos * m;
    Frame3::mul(m, dest);
    dest.pos = pos;
  }
  void mul(const Frame3 &m, M &dest) const {
    Row pos = self().pos * m;
    Frame3::mul(m, dest);
    dest.pos = pos;
  }
  // The product written as a 4x4: rows (x', 0), (y', 0), (z', 0), (pos', 1).
  void mul(const M &m, Matrix4 &dest) const
    requires SingleFrame<M>;
  // This taken as a 4x4, times m (a view matrix combined with a projection).
  void mul(const Matrix4 &m, Matrix4 &dest) const
    requires SingleFrame<M>;
  M &operator+=(const M &m);  // element-wise over all 12 elements
  M &operator-=(const M &m);

  // The axes as the 3x3 forms, then dest.pos = -(pos * dest's axes). A singular matrix leaves
  // inverseNonOrthogonal's dest untouched, position included.
  void inverse(M &dest, Bool normalized) const;
  void inverseNonOrthogonal(M &dest) const;

  // dest = this * inverse(m). With normalized and m not dest: d = pos - m.pos, dest.pos = (Dot(d,
  // m.x), Dot(d, m.y), Dot(d, m.z)) and the axes as the 3x3 form; otherwise with i the fast
  // inverse of m's axes, dest.pos = pos*i - m.pos*i and dest's axes = this's axes * i.
  void div(const M &m, M &dest, Bool normalized) const;
  void div(const Frame3 &m, M &dest, Bool normalized) const;

 private:
  void divide(const Frame3 &m, Row m_pos, M &dest, Bool normalized) const;
  const M &self() const { return static_cast<const M &>(*this); }
  M &self() { return static_cast<M &>(*this); }
};
}  // namespace XN
