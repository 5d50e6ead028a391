/*
 * Stores a frame in doubles as three row vectors, with an affine form that adds a position row.
 * The arithmetic comes from base templates parameterised on the matrix type, which reach the rows
 * by casting themselves back to it. Widening from the float frames is implicit, so a float frame
 * can be given where a double one is read.
 */
#pragma once
// Double-precision twins of Matrix3 and Matrix, with the same row-vector conventions and
// operations.
#include "math/Matrix.h"
#include "math/MatrixProducts.h"
#include "math/MatrixRotations.h"
#include "math/MatrixShaping.h"
#include "math/RawValue.h"
#include "math/RotationAnalysis.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct MatrixD3;
struct MatrixD;

// These must precede the structs, because the base templates read Real and Row from them while the
// matrix type is still incomplete.
template <> struct FrameTypes<MatrixD3> : FrameLayout<Dbl, VecD, VecD2, MatrixD3> {};
template <> struct FrameTypes<MatrixD> : FrameTypes<MatrixD3> {};

struct MatrixD3 : Frame3Products<MatrixD3>, Frame3Rotations<MatrixD3>, Frame3Shaping<MatrixD3>, Frame3Analysis<MatrixD3> {
  VecD x, y, z;

  MatrixD3() = default;
  constexpr MatrixD3(const VecD &x, const VecD &y, const VecD &z) : x(x), y(y), z(z) {}
  constexpr MatrixD3(const Matrix3 &m) : x(m.x), y(m.y), z(m.z) {}  // exact

  MatrixD3 &identity() {
    x = VecD(1, 0, 0);
    y = VecD(0, 1, 0);
    z = VecD(0, 0, 1);
    return *this;
  }
  MatrixD3 &zero() {
    x = y = z = VecD(0, 0, 0);
    return *this;
  }
};

struct MatrixD : FrameShaping<MatrixD> {
  VecD pos;

  MatrixD() = default;
  constexpr MatrixD(const VecD &x, const VecD &y, const VecD &z, const VecD &pos) : FrameShaping(x, y, z), pos(pos) {}
  constexpr MatrixD(const MatrixD3 &m) : FrameShaping(m), pos(0, 0, 0) {}
  constexpr MatrixD(const Matrix &m) : FrameShaping(MatrixD3(m)), pos(m.pos) {}  // exact

  MatrixD &identity() {
    MatrixD3::identity();
    pos = VecD(0, 0, 0);
    return *this;
  }
  MatrixD &zero() {
    MatrixD3::zero();
    pos = VecD(0, 0, 0);
    return *this;
  }
};

// Nine doubles of 8 bytes, so the base classes must add no storage.
static_assert(RawValueLayout<MatrixD3, 72>);
static_assert(RawValueLayout<MatrixD, 96>);
}  // namespace XN
