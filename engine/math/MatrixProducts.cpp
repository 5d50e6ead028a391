/*
 * Multiplies, inverts and divides 3x3 and affine frames in either precision. The affine inverses
 * let the 3x3 code fill the axes and then derive the position from them, while division either
 * projects onto orthonormal axes or multiplies by an inverse held in a local. Products that end in
 * a 4x4 exist for floats alone, so the explicit instantiations come in two groups, the double ones
 * first.
 */
#include "math/MatrixProducts.h"

#include <initializer_list>

#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/MatrixD.h"

namespace XN {
namespace {
// (Dot(r, m.x), Dot(r, m.y), Dot(r, m.z)): r through the transpose of m's axes.
template <typename Row, typename M3> Row Project(const Row &r, const M3 &m) { return Row(Dot(r, m.x), Dot(r, m.y), Dot(r, m.z)); }

// The exact inverse by cofactors into dest; false, with dest untouched, for a singular matrix.
template <typename M3> Bool InvertByCofactors(const M3 &a, M3 &dest) {
  using Row = typename FrameTypes<M3>::Row;
  // The first row of the adjugate, reused below to expand the determinant down the first column
  // (a.x.x, a.y.x, a.z.x).
  auto c0 = a.y.y * a.z.z - a.y.z * a.z.y, c1 = a.x.z * a.z.y - a.x.y * a.z.z, c2 = a.x.y * a.y.z - a.x.z * a.y.y;
  auto det = a.x.x * c0 + a.y.x * c1 + a.z.x * c2;
  if (det == 0) return false;
  auto i = 1 / det;
  // The whole result is built as a temporary before the assignment, so dest may be a.
  dest = M3(Row(c0, c1, c2) * i,
            Row(a.z.x * a.y.z - a.y.x * a.z.z, a.x.x * a.z.z - a.z.x * a.x.z, a.y.x * a.x.z - a.x.x * a.y.z) * i,
            Row(a.y.x * a.z.y - a.z.x * a.y.y, a.z.x * a.x.y - a.x.x * a.z.y, a.x.x * a.y.y - a.y.x * a.x.y) * i);
  return true;
}
}  // namespace

template <typename M3> M3 &Frame3Products<M3>::operator+=(const M3 &m) {
  M3 &a = self();
  a.x += m.x;
  a.y += m.y;
  a.z += m.z;
  return a;
}

template <typename M3> M3 &Frame3Products<M3>::operator-=(const M3 &m) {
  M3 &a = self();
  a.x -= m.x;
  a.y -= m.y;
  a.z -= m.z;
  return a;
}

template <typename M3> typename Frame3Products<M3>::Real Frame3Products<M3>::det() const {
  const Row &x = self().x, &y = self().y, &z = self().z;
  return (y.z * z.x - y.x * z.z) * x.y + (y.y * z.z - z.y * y.z) * x.x + (z.y * y.x - y.y * z.x) * x.z;
}

template <typename M3> void Frame3Products<M3>::inverse(M3 &dest, Bool normalized) const {
  const M3 &a = self();
  // Transposing leaves the diagonal alone, so it needs copying only into a different matrix.
  if (&dest != &a) {
    dest.x.x = a.x.x;
    dest.y.y = a.y.y;
    dest.z.z = a.z.z;
  }
  // Both elements of a pair are read before either is written, so dest may be this.
  auto swap = [](Real p, Real q, Real &dest_p, Real &dest_q) {
    dest_p = q;
    dest_q = p;
  };
  swap(a.x.y, a.y.x, dest.x.y, dest.y.x);
  swap(a.x.z, a.z.x, dest.x.z, dest.z.x);
  swap(a.y.z, a.z.y, dest.y.z, dest.z.y);
  if (normalized) return;
  // The rows are now the columns of this. A uniform scale of 2 has the row (2, 0, 0) with squared
  // length 4, which becomes (0.5, 0, 0).
  for (Row *row : {&dest.x, &dest.y, &dest.z}) {
    Real length2 = Dot(*row, *row);
    if (length2 != 0) *row *= 1 / length2;
  }
}

template <typename M3> void Frame3Products<M3>::inverseNonOrthogonal(M3 &dest) const { InvertByCofactors(self(), dest); }

template <typename M3> M3 &Frame3Products<M3>::inverseScale() {
  M3 &a = self();
  // Without a transpose, the axis (0, 4, 0) becomes (0, 0.25, 0).
  for (Row *axis : {&a.x, &a.y, &a.z}) {
    Real length2 = Dot(*axis, *axis);
    if (length2 != 0) *axis /= length2;
  }
  return a;
}

template <typename M3> void Frame3Products<M3>::div(const M3 &m, M3 &dest, Bool normalized) const {
  const M3 &a = self();
  if (normalized && &m != &dest) {
    dest = M3(Project(a.x, m), Project(a.y, m), Project(a.z, m));
    return;
  }
  // The inverse goes into a local because dest may be this, whose rows the product still has to
  // read.
  M3 i;
  m.inverse(i, normalized);
  a.mul(i, dest);
}

template <typename M> M &FrameProducts<M>::operator+=(const M &m) {
  Frame3::operator+=(m);
  self().pos += m.pos;
  return self();
}

template <typename M> M &FrameProducts<M>::operator-=(const M &m) {
  Frame3::operator-=(m);
  self().pos -= m.pos;
  return self();
}

template <typename M> void FrameProducts<M>::inverse(M &dest, Bool normalized) const {
  Row pos = self().pos;
  Frame3::inverse(dest, normalized);
  // Solving w = v*A + pos for v gives w*inverse(A) - pos*inverse(A), so dest's axes must be filled
  // first. Scale 2 with position (6, 0, 0) inverts to scale 0.5 with position (-3, 0, 0).
  dest.pos = -(pos * static_cast<const Frame3 &>(dest));
}

template <typename M> void FrameProducts<M>::inverseNonOrthogonal(M &dest) const {
  Row pos = self().pos;
  if (InvertByCofactors<Frame3>(self(), dest)) dest.pos = -(pos * static_cast<const Frame3 &>(dest));
}

template <typename M> void FrameProducts<M>::div(const M &m, M &dest, Bool normalized) const { divide(m, m.pos, dest, normalized); }
template <typename M> void FrameProducts<M>::div(const Frame3 &m, M &dest, Bool normalized) const {
  divide(m, Row(0, 0, 0), dest, normalized);
}

template <typename M> void FrameProducts<M>::divide(const Frame3 &m, Row m_pos, M &dest, Bool normalized) const {
  const M &a = self();
  if (normalized && &m != &dest) {
    dest.pos = Project(Row(a.pos - m_pos), m);
    // The qualifier selects the 3x3 form, which leaves dest.pos alone; an unqualified call would
    // pick the affine overload and come back here without end.
    Frame3::div(m, dest, true);
    return;
  }
  Frame3 i;
  m.inverse(i, normalized);
  Row t = -(m_pos * i);
  dest.pos = a.pos * i + t;
  // Qualified so that only the axes are multiplied: the affine mul would overwrite the position
  // just stored.
  Frame3::mul(i, dest);
}

// The double frames are instantiated before the float-only members below are defined: an
// explicit instantiation covers only the members defined before it, so those members are
// never instantiated for MatrixD (clang 14 would otherwise ignore their constraints there).
template struct Frame3Products<MatrixD3>;
template struct FrameProducts<MatrixD>;

// Both operands are affine, so the fourth column of the product stays (0, 0, 0, 1) and can be
// added after the 12-element product.
template <typename M>
void FrameProducts<M>::mul(const M &m, Matrix4 &dest) const
  requires SingleFrame<M>
{
  M product;
  mul(m, product);
  dest = Matrix4(product);
}

// The axes have w = 0 and so take nothing from m.pos, while the position has w = 1 and adds it
// once. All four rows are computed before the assignment, so dest may be m.
template <typename M>
void FrameProducts<M>::mul(const Matrix4 &m, Matrix4 &dest) const
  requires SingleFrame<M>
{
  const M &a = self();
  auto row = [&m](const Row &r) { return m.x * r.x + m.y * r.y + m.z * r.z; };
  dest = Matrix4(row(a.x), row(a.y), row(a.z), row(a.pos) + m.pos);
}

template struct Frame3Products<Matrix3>;
template struct FrameProducts<Matrix>;
}  // namespace XN
