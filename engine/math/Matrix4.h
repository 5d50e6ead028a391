#pragma once
// The general 4x4 matrix (four rows of four floats, row 3 being the position row) and the
// transposed 3x4 form of a Matrix that shaders take: a shader transforms a point p with three
// four-component dot products against (p, 1), and shader-parameter code copies the 48 bytes
// unchanged into three float4 registers.
#include "math/Matrix.h"
#include "math/RawValue.h"
#include "math/Vec4.h"

namespace XN {
struct Matrix4 {
  Vec4 x, y, z, pos;

  Matrix4() = default;
  constexpr Matrix4(const Vec4 &x, const Vec4 &y, const Vec4 &z, const Vec4 &pos) : x(x), y(y), z(z), pos(pos) {}
  // A Matrix seen as a 4x4 matrix has the fourth column (0, 0, 0, 1).
  constexpr Matrix4(const Matrix3 &m) : x(m.x, 0), y(m.y, 0), z(m.z, 0), pos(0, 0, 0, 1) {}
  constexpr Matrix4(const Matrix &m) : x(m.x, 0), y(m.y, 0), z(m.z, 0), pos(m.pos, 1) {}

  Matrix4 &identity() {
    x = Vec4(1, 0, 0, 0);
    y = Vec4(0, 1, 0, 0);
    z = Vec4(0, 0, 1, 0);
    pos = Vec4(0, 0, 0, 1);
    return *this;
  }
  Matrix4 &zero() {
    x = y = z = pos = Vec4(0, 0, 0, 0);
    return *this;
  }

  // dest = this*m: dest row r = r.x*m.x + r.y*m.y + r.z*m.z + r.w*m.pos; dest may be this or m.
  void mul(const Matrix4 &m, Matrix4 &dest) const;
  Flt det() const;
  // In place, the exact inverse (the adjugate divided by the determinant); a matrix whose
  // determinant is 0 is left unchanged.
  Matrix4 &inverse();
};

struct GpuMatrix {
  Vec4 row[3];  // row r = (x[r], y[r], z[r], pos[r]) of the Matrix

  GpuMatrix() = default;
  explicit constexpr GpuMatrix(const Matrix &m)
      : row{Vec4(m.x.x, m.y.x, m.z.x, m.pos.x), Vec4(m.x.y, m.y.y, m.z.y, m.pos.y), Vec4(m.x.z, m.y.z, m.z.z, m.pos.z)} {}

  // The layout of a*b, each element computed directly (equal to GpuMatrix of the product).
  // Inline: skinned drawing runs it for every bone.
  GpuMatrix &fromMul(const Matrix &a, const Matrix &b) {
    // Shader row r holds component r of every row of a*b.
    auto shaderRow = [&a, &b](Flt Vec::*r) {
      auto element = [&b, r](const Vec &v) { return v.x * (b.x.*r) + v.y * (b.y.*r) + v.z * (b.z.*r); };
      return Vec4(element(a.x), element(a.y), element(a.z), element(a.pos) + b.pos.*r);
    };
    row[0] = shaderRow(&Vec::x);
    row[1] = shaderRow(&Vec::y);
    row[2] = shaderRow(&Vec::z);
    return *this;
  }
};

static_assert(RawValueLayout<Matrix4, 64>);
static_assert(RawValueLayout<GpuMatrix, 48>);
}  // namespace XN
