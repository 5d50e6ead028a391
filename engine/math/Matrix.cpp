/*
 * Narrows four-column and double-precision matrices to float frames.
 */
#include "math/Matrix.h"

#include "math/Matrix4.h"
#include "math/MatrixD.h"

namespace XN {
namespace {
Vec Xyz(const Vec4 &v) { return Vec(v.x, v.y, v.z); }
}  // namespace

Matrix3::Matrix3(const Matrix4 &m) : x(Xyz(m.x)), y(Xyz(m.y)), z(Xyz(m.z)) {}
Matrix3::Matrix3(const MatrixD3 &m) : x(m.x), y(m.y), z(m.z) {}

// The base takes its axes through the Matrix3 conversion, leaving only the position row to set
// here.
Matrix::Matrix(const Matrix4 &m) : FrameShaping(Matrix3(m)), pos(Xyz(m.pos)) {}
Matrix::Matrix(const MatrixD &m) : FrameShaping(Matrix3(m)), pos(m.pos) {}
}  // namespace XN
