#pragma once
// Rotation quaternions: x, y, z the vector part, w the scalar part. The rotation by angle a
// (radians) about the unit axis u is stored as u*sin(-a/2), cos(-a/2): every set-up uses the
// half of the negated angle, so that the rotation matrix (Matrix3(Quaternion)) turns a row
// vector from x toward y for a positive angle about z, as the engine's matrices do. Converting
// a rotation matrix to a quaternion and back gives the same rotation; the sign of the quaternion
// is not kept. Nothing here normalises its input. A plain value; any thread. Interpolation is in
// math/QuaternionBlend.h; the vector arithmetic (sums, scaling, Dot, normalize) is that of
// math/VecOps.h over the four components.
#include "base/Types.h"
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/VecOps.h"

namespace XN {
struct Matrix3;

struct Quaternion : VecOps<Quaternion, Flt> {
  Flt x, y, z, w;

  Quaternion() = default;
  constexpr Quaternion(Flt x, Flt y, Flt z, Flt w) : x(x), y(y), z(z), w(w) {}
  // The quaternion of a rotation matrix (the sign of the result is free; for a matrix that is no
  // rotation the result is meaningless, and may be infinite).
  explicit Quaternion(const Matrix3 &m);

  // dest = this*q, the Hamilton product; the matrix of the product is the matrix of this times
  // the matrix of q (this rotation first). dest may be this or q.
  Quaternion &mul(const Quaternion &q, Quaternion &dest) const;
  // dest = the conjugate divided by the squared length; a zero quaternion gives non-finite values.
  Quaternion &inverse(Quaternion &dest) const;
  // The rows of the rotation matrix before Matrix3(Quaternion) normalises them.
  void rotationRows(Matrix3 &m) const;
  Flt angle() const;  // 2*Acos(w)
  Vec axis() const;   // (-x, -y, -z) normalised (zero for no rotation)

  Quaternion &setRotate(const Vec &axis, Flt angle);  // axis of unit length
  // The Euler angles: the rotations about z, y and x in the Hamilton product Z*Y*X.
  Quaternion &setRotate(Flt x, Flt y, Flt z);
  Quaternion &setRotateX(Flt angle);
  Quaternion &setRotateY(Flt angle);
  Quaternion &setRotateZ(Flt angle);
};

template <> struct VecTraits<Quaternion> : VecLayout<Flt, &Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w> {};

static_assert(RawValueLayout<Quaternion, 16>);
}  // namespace XN
