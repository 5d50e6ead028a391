/*
 * Multiplies and inverts 4x4 row matrices, with pos as the fourth row, and computes their
 * determinant. The determinant and the inverse start from the same set of 2x2 minors, so inverting
 * reuses them for both the divisor and the elements.
 */
#include "math/Matrix4.h"

namespace XN {
namespace {
// The 2x2 minors of rows 0 and 1 (s) and of rows 2 and 3 (c) over the column pairs (0 1), (0 2),
// (0 3), (1 2), (1 3), (2 3); the determinant and the adjugate are built from them.
struct Minors {
  Flt s[6], c[6];

  explicit Minors(const Matrix4 &m) {
    pairs(s, m.x, m.y);
    pairs(c, m.z, m.pos);
  }
  static void pairs(Flt (&out)[6], const Vec4 &a, const Vec4 &b) {
    out[0] = a.x * b.y - b.x * a.y;
    out[1] = a.x * b.z - b.x * a.z;
    out[2] = a.x * b.w - b.x * a.w;
    out[3] = a.y * b.z - b.y * a.z;
    out[4] = a.y * b.w - b.y * a.w;
    out[5] = a.z * b.w - b.z * a.w;
  }
  // Each upper minor meets the lower one over the two remaining columns, so index i pairs with 5 -
  // i: s[0] on columns 0 and 1 goes with c[5] on 2 and 3.
  Flt det() const { return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0]; }
};
}  // namespace

void Matrix4::mul(const Matrix4 &m, Matrix4 &dest) const {
  auto row = [&m](const Vec4 &r) { return m.x * r.x + m.y * r.y + m.z * r.z + m.pos * r.w; };
  // All four rows are computed before the assignment, so dest may be this matrix or m.
  dest = Matrix4(row(x), row(y), row(z), row(pos));
}

Flt Matrix4::det() const { return Minors(*this).det(); }

Matrix4 &Matrix4::inverse() {
  Minors k(*this);
  Flt det = k.det();
  // An exactly zero determinant has no reciprocal; the matrix then keeps its old value.
  if (det == 0) return *this;
  Flt i = 1 / det;
  const Flt(&s)[6] = k.s, (&c)[6] = k.c;
  // Every result row reads all four old rows, so they are copied before x is overwritten.
  const Vec4 a0 = x, a1 = y, a2 = z, a3 = pos;
  // For the diagonal 2, 4, 5, 1, c[5] is 5 and the determinant 40, so the first element is 4*5/40
  // = 0.5.
  x = Vec4(a1.y * c[5] - a1.z * c[4] + a1.w * c[3], -a0.y * c[5] + a0.z * c[4] - a0.w * c[3],
           a3.y * s[5] - a3.z * s[4] + a3.w * s[3], -a2.y * s[5] + a2.z * s[4] - a2.w * s[3]) * i;
  y = Vec4(-a1.x * c[5] + a1.z * c[2] - a1.w * c[1], a0.x * c[5] - a0.z * c[2] + a0.w * c[1],
           -a3.x * s[5] + a3.z * s[2] - a3.w * s[1], a2.x * s[5] - a2.z * s[2] + a2.w * s[1]) * i;
  z = Vec4(a1.x * c[4] - a1.y * c[2] + a1.w * c[0], -a0.x * c[4] + a0.y * c[2] - a0.w * c[0],
           a3.x * s[4] - a3.y * s[2] + a3.w * s[0], -a2.x * s[4] + a2.y * s[2] - a2.w * s[0]) * i;
  pos = Vec4(-a1.x * c[3] + a1.y * c[1] - a1.z * c[0], a0.x * c[3] - a0.y * c[1] + a0.z * c[0],
             -a3.x * s[3] + a3.y * s[1] - a3.z * s[0], a2.x * s[3] - a2.y * s[1] + a2.z * s[0]) * i;
  return *this;
}

}  // namespace XN
