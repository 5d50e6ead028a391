/*
 * Builds, scales, turns and mirrors an orientation held as two vectors, deriving the right axis as
 * Cross(perp, dir) where a turn needs it. The modifying methods work in place and return the
 * object, so calls can be chained. The rotations do not normalise, so they rely on dir and perp
 * being unit and perpendicular beforehand. The OrientP versions run the Orient method first, then
 * apply the matching change to pos.
 */
#include "math/Orient.h"

#include <bit>

#include "math/Matrix.h"
#include "math/Quaternion.h"

namespace XN {
namespace {
// +0 or -0: every bit but the sign is clear.
Bool NoTurn(Flt angle) { return (std::bit_cast<UInt>(angle) & 0x7FFFFFFFu) == 0; }
}  // namespace

Orient::Orient(const Matrix3 &m) : dir(m.z), perp(m.y) {}
Orient::Orient(const Vec &dir) : dir(dir), perp(PerpN(dir)) {}
Orient::Orient(const Quaternion &q) {
  Matrix3 m;
  q.rotationRows(m);
  dir = m.z;
  perp = m.y;
  dir.normalize();
  perp.normalize();
}

Orient &Orient::identity() {
  dir = Vec(0, 0, 1);
  perp = Vec(0, 1, 0);
  return *this;
}
Orient &Orient::zero() {
  dir = perp = Vec(0, 0, 0);
  return *this;
}
// Cross(-perp, -dir) equals Cross(perp, dir), so the right axis stays and this amounts to a half
// turn about it.
Orient &Orient::negate() {
  dir.negate();
  perp.negate();
  return *this;
}

Orient &Orient::operator*=(const Vec &scale) {
  dir *= scale;
  perp *= scale;
  // Unequal factors break the right angle: dir (0, 0.6, 0.8) and perp (0, 0.8, -0.6) scaled by (1,
  // 2, 1) have the dot product 1.44. A dir of length zero skips fixPerp and leaves perp merely
  // scaled.
  if (dir.normalize() != 0) fixPerp();
  return *this;
}

Orient &Orient::div(const Matrix3 &m) {
  dir.div(m, false);
  perp.div(m, false);
  dir.normalize();
  perp.normalize();
  return *this;
}


Orient &Orient::rotateX(Flt angle) {
  if (NoTurn(angle)) return *this;
  Flt s, c;
  SinCos(s, c, angle);
  // The old dir is kept because perp needs it after dir is overwritten. From identity a quarter
  // turn gives dir (0, -1, 0) and perp (0, 0, 1).
  Vec d = dir;
  dir = d * c - perp * s;
  perp = d * s + perp * c;
  return *this;
}
Orient &Orient::rotateY(Flt angle) {
  if (NoTurn(angle)) return *this;
  Flt s, c;
  SinCos(s, c, angle);
  // perp is the rotation axis and stays; from identity a quarter turn brings dir to the right
  // axis, (1, 0, 0).
  dir = dir * c + Cross(perp, dir) * s;
  return *this;
}
Orient &Orient::rotateZ(Flt angle) {
  if (NoTurn(angle)) return *this;
  Flt s, c;
  SinCos(s, c, angle);
  // Here dir is the axis; from identity a quarter turn brings perp to (-1, 0, 0).
  perp = perp * c - Cross(perp, dir) * s;
  return *this;
}

Orient &Orient::mirrorX() {
  dir.x = -dir.x;
  perp.x = -perp.x;
  return *this;
}
Orient &Orient::mirrorY() {
  dir.y = -dir.y;
  perp.y = -perp.y;
  return *this;
}
Orient &Orient::mirrorZ() {
  dir.z = -dir.z;
  perp.z = -perp.z;
  return *this;
}
Orient &Orient::changeHandedness() {
  dir.changeHandedness();
  perp.changeHandedness();
  return *this;
}

OrientP::OrientP(const Matrix3 &m) : Orient(m), pos(0, 0, 0) {}
OrientP::OrientP(const Matrix &m) : Orient(static_cast<const Matrix3 &>(m)), pos(m.pos) {}
OrientP::OrientP(const Orient &o) : Orient(o), pos(0, 0, 0) {}
OrientP::OrientP(const Quaternion &q) : Orient(q), pos(0, 0, 0) {}
// The position comes first here but last in the constructor from dir, perp and pos; all are Vec,
// so the compiler cannot catch a swap.
OrientP::OrientP(const Vec &pos, const Vec &dir) : Orient(dir), pos(pos) {}

OrientP &OrientP::identity() {
  Orient::identity();
  pos = Vec(0, 0, 0);
  return *this;
}
OrientP &OrientP::zero() {
  Orient::zero();
  pos = Vec(0, 0, 0);
  return *this;
}
OrientP &OrientP::operator*=(Flt scale) {
  Orient::operator*=(scale);
  pos *= scale;
  return *this;
}
OrientP &OrientP::operator+=(const OrientP &o) {
  Orient::operator+=(o);
  pos += o.pos;
  return *this;
}
OrientP &OrientP::operator*=(const Vec &scale) {
  Orient::operator*=(scale);
  pos *= scale;
  return *this;
}
OrientP &OrientP::mul(const Matrix3 &m, Bool normalized) {
  Orient::mul(m, normalized);
  pos *= m;
  return *this;
}
OrientP &OrientP::mul(const Matrix &m, Bool normalized) {
  // The cast keeps the translation out of the two directions; only pos takes the whole matrix.
  Orient::mul(static_cast<const Matrix3 &>(m), normalized);
  pos *= m;
  return *this;
}
OrientP &OrientP::div(const Matrix3 &m) {
  Orient::div(m);
  pos.div(m, false);
  return *this;
}
OrientP &OrientP::div(const Matrix &m) {
  Orient::div(static_cast<const Matrix3 &>(m));
  pos.div(m, false);
  return *this;
}
OrientP &OrientP::mirrorX() {
  Orient::mirrorX();
  pos.x = -pos.x;
  return *this;
}
OrientP &OrientP::mirrorY() {
  Orient::mirrorY();
  pos.y = -pos.y;
  return *this;
}
OrientP &OrientP::mirrorZ() {
  Orient::mirrorZ();
  pos.z = -pos.z;
  return *this;
}
OrientP &OrientP::changeHandedness() {
  Orient::changeHandedness();
  pos.changeHandedness();
  return *this;
}

Bool operator==(const Orient &a, const Orient &b) { return a.dir == b.dir && a.perp == b.perp; }
Bool operator==(const OrientP &a, const OrientP &b) { return a.dir == b.dir && a.perp == b.perp && a.pos == b.pos; }

OrientP operator*(OrientP o, Flt scale) { return o *= scale; }
OrientP operator*(Flt scale, OrientP o) { return o *= scale; }
Orient operator*(Orient o, const Matrix3 &m) { return o.mul(m, false); }
OrientP operator*(OrientP o, const Matrix3 &m) { return o.mul(m, false); }
OrientP operator*(OrientP o, const Matrix &m) { return o.mul(m, false); }
}  // namespace XN
