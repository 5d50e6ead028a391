/*
 * Converts rotations between quaternions, 3x3 matrices and angles, and multiplies and inverts
 * them. The setters store the sine and cosine of half the negated angle, and axis() and the matrix
 * formulas follow that sign, so a quarter turn from setRotateX takes (0, 1, 0) to (0, 0, 1) in
 * v*m. Apart from inverse, the formulas expect unit length.
 */
#include "math/Quaternion.h"

#include "math/Matrix.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
// The sine and cosine of the half of the negated angle.
void HalfTurn(Flt angle, Flt &s, Flt &c) { SinCos(s, c, angle * -0.5f); }
}  // namespace

void Quaternion::rotationRows(Matrix3 &m) const {
  Flt x2 = x * x, y2 = y * y, z2 = z * z;
  m.x = Vec(1 - 2 * (y2 + z2), 2 * (x * y - w * z), 2 * (x * z + w * y));
  m.y = Vec(2 * (x * y + w * z), 1 - 2 * (x2 + z2), 2 * (y * z - w * x));
  m.z = Vec(2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x2 + y2));
}

Matrix3::Matrix3(const Quaternion &q) {
  q.rotationRows(*this);
  normalize();
}

Quaternion::Quaternion(const Matrix3 &m) {
  // For an orthonormal m, t is 4*w*w, so s is |w|, and above 0.4 it is large enough to divide by.
  // Otherwise the largest diagonal element picks the largest of x, y and z as divisor.
  Flt t = m.x.x + m.y.y + m.z.z + 1;
  if (t > 0.4f) {
    Flt s = SqrtS(t) * 0.5f, r = 0.25f / s;
    w = s;
    x = (m.z.y - m.y.z) * r;
    y = (m.x.z - m.z.x) * r;
    z = (m.y.x - m.x.y) * r;
  } else if (m.x.x > m.y.y && m.x.x > m.z.z) {
    // The negative root picks one of the two quaternions of the same rotation: a half turn about x
    // has t = 0 and s = sqrt(4) * -0.5 = -1, matching the sign setRotateX gives.
    Flt s = SqrtS(m.x.x + 1 - m.y.y - m.z.z) * -0.5f, r = 0.25f / s;
    x = s;
    y = (m.y.x + m.x.y) * r;
    z = (m.z.x + m.x.z) * r;
    w = (m.z.y - m.y.z) * r;
  } else if (m.y.y > m.z.z) {
    Flt s = SqrtS(m.y.y + 1 - m.x.x - m.z.z) * -0.5f, r = 0.25f / s;
    y = s;
    x = (m.y.x + m.x.y) * r;
    z = (m.z.y + m.y.z) * r;
    w = (m.x.z - m.z.x) * r;
  } else {
    Flt s = SqrtS(m.z.z + 1 - m.x.x - m.y.y) * -0.5f, r = 0.25f / s;
    z = s;
    x = (m.z.x + m.x.z) * r;
    y = (m.z.y + m.y.z) * r;
    w = (m.y.x - m.x.y) * r;
  }
}

Quaternion &Quaternion::mul(const Quaternion &q, Quaternion &dest) const {
  const Quaternion p = *this;
  // Built in full before dest is written, so dest may be this or q. In v*m terms this rotation
  // comes first and q's second.
  dest = Quaternion(p.w * q.x + q.w * p.x + p.y * q.z - p.z * q.y, p.w * q.y + q.w * p.y + p.z * q.x - p.x * q.z,
                    p.w * q.z + q.w * p.z + p.x * q.y - p.y * q.x, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
  return dest;
}

Quaternion &Quaternion::inverse(Quaternion &dest) const {
  Flt r = 1 / (x * x + y * y + z * z + w * w);
  dest = Quaternion(-x * r, -y * r, -z * r, w * r);
  return dest;
}

Flt Quaternion::angle() const { return 2 * Acos(w); }

Vec Quaternion::axis() const {
  Vec a(-x, -y, -z);
  a.normalize();
  return a;
}

Quaternion &Quaternion::setRotate(const Vec &axis, Flt angle) {
  Flt s, c;
  HalfTurn(angle, s, c);
  x = axis.x * s;
  y = axis.y * s;
  z = axis.z * s;
  w = c;
  return *this;
}

Quaternion &Quaternion::setRotate(Flt angle_x, Flt angle_y, Flt angle_z) {
  Flt sx, cx, sy, cy, sz, cz;
  HalfTurn(angle_x, sx, cx);
  HalfTurn(angle_y, sy, cy);
  HalfTurn(angle_z, sz, cz);
  // Equals the z, y and x turns multiplied in that order with mul, so v*m turns about z first and
  // x last.
  x = cz * cy * sx - sz * sy * cx;
  y = cz * sy * cx + sz * cy * sx;
  z = sz * cy * cx - cz * sy * sx;
  w = cz * cy * cx + sz * sy * sx;
  return *this;
}

Quaternion &Quaternion::setRotateX(Flt angle) {
  Flt s, c;
  HalfTurn(angle, s, c);
  return *this = Quaternion(s, 0, 0, c);
}
Quaternion &Quaternion::setRotateY(Flt angle) {
  Flt s, c;
  HalfTurn(angle, s, c);
  return *this = Quaternion(0, s, 0, c);
}
Quaternion &Quaternion::setRotateZ(Flt angle) {
  Flt s, c;
  HalfTurn(angle, s, c);
  return *this = Quaternion(0, 0, s, c);
}
}  // namespace XN
