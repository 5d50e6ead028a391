#pragma once
// Float frames. Matrix3 holds the three axes of a local frame as rows; their lengths are the
// frame's scale. Matrix adds the position of the frame's origin and is a Matrix3 in its first
// three fields, so it goes wherever a Matrix3 is expected.
//
// Vectors are rows: v*m = v.x*m.x + v.y*m.y + v.z*m.z (+ m.pos for a Matrix), and a product a*b
// applies a first. Axes: x right, y up, z forward (a left-handed frame); angles in radians.
// Products and inverses are those of math/MatrixProducts.h, rotations and setters those of
// math/MatrixRotations.h, scaling, mirroring and plane mapping those of math/MatrixShaping.h
// and the analysis of rotations that of math/RotationAnalysis.h; Matrix reaches its Matrix3
// base through the affine layers of the first three.
#include "math/MatrixProducts.h"
#include "math/MatrixRotations.h"
#include "math/MatrixShaping.h"
#include "math/Orient.h"
#include "math/RawValue.h"
#include "math/RotationAnalysis.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Matrix3;
struct Matrix;
struct Matrix4;
struct MatrixD3;
struct MatrixD;
struct Quaternion;

template <> struct FrameTypes<Matrix3> : FrameLayout<Flt, Vec, Vec2, Matrix3> {};
template <> struct FrameTypes<Matrix> : FrameTypes<Matrix3> {};

struct Matrix3 : Frame3Products<Matrix3>, Frame3Rotations<Matrix3>, Frame3Shaping<Matrix3>, Frame3Analysis<Matrix3> {
  Vec x, y, z;

  Matrix3() = default;
  constexpr Matrix3(const Vec &x, const Vec &y, const Vec &z) : x(x), y(y), z(z) {}
  explicit Matrix3(const Matrix4 &m);   // the first three components of rows 0, 1 and 2
  explicit Matrix3(const MatrixD3 &m);  // each element rounded to the nearest Flt
  // z = dir, y = perp, x = Cross(perp, dir); nothing is normalised.
  explicit constexpr Matrix3(const Orient &o) : x(Cross(o.perp, o.dir)), y(o.perp), z(o.dir) {}
  // The rotation matrix of the quaternion (math/Quaternion.h), its axes then normalised (a zero
  // quaternion gives the identity).
  explicit Matrix3(const Quaternion &q);

  Matrix3 &identity() {
    x = Vec(1, 0, 0);
    y = Vec(0, 1, 0);
    z = Vec(0, 0, 1);
    return *this;
  }
  // Moves the matrix toward the identity by the fraction blend: the rotation angle about the
  // same axis and each axis length (growth and shrinkage alike) fade by 1 - blend. A blend not
  // above 0 (or NaN) changes nothing, 1 or more gives the identity.
  Matrix3 &identity(Flt blend);
  Matrix3 &zero() {
    x = y = z = Vec(0, 0, 0);
    return *this;
  }
};

struct Matrix : FrameShaping<Matrix> {
  Vec pos;

  Matrix() = default;
  constexpr Matrix(const Vec &x, const Vec &y, const Vec &z, const Vec &pos) : FrameShaping(x, y, z), pos(pos) {}
  constexpr Matrix(const Matrix3 &m) : FrameShaping(m), pos(0, 0, 0) {}
  explicit Matrix(const Matrix4 &m);  // rows 0 to 3 without their fourth column (perspective terms are lost)
  explicit Matrix(const MatrixD &m);  // each element rounded to the nearest Flt
  explicit constexpr Matrix(const OrientP &o) : FrameShaping(o), pos(o.pos) {}

  Matrix &identity() {
    Matrix3::identity();
    pos = Vec(0, 0, 0);
    return *this;
  }
  // The axes as the Matrix3 form and the position scaled by 1 - blend, under the same tests.
  Matrix &identity(Flt blend);
  Matrix &zero() {
    Matrix3::zero();
    pos = Vec(0, 0, 0);
    return *this;
  }
};

static_assert(RawValueLayout<Matrix3, 36>);
static_assert(RawValueLayout<Matrix, 48>);

// Orient's members that need Matrix3 whole.
inline Matrix3 &Orient::inverse(Matrix3 &dest) const {
  Vec c = Cross(perp, dir);
  dest = Matrix3(Vec(c.x, perp.x, dir.x), Vec(c.y, perp.y, dir.y), Vec(c.z, perp.z, dir.z));
  return dest;
}
inline Orient &Orient::mul(const Matrix3 &m, Bool normalized) {
  dir *= m;
  perp *= m;
  if (!normalized) {
    dir.normalize();
    perp.normalize();
  }
  return *this;
}
}  // namespace XN
