#pragma once
// The transform t that takes one frame to another: start*t = result.
#include "math/Matrix.h"
#include "math/Orient.h"

namespace XN {
// transform = the fast inverse of start (not normalized) times result. The inverse is written
// into transform first, so transform may be start but not result.
void GetTransform(Matrix3 &transform, const Matrix3 &start, const Matrix3 &result);
// The same with positions: with i the fast inverse of start's axes, transform.pos =
// -(start.pos*i)*result's axes + result.pos and transform's axes = i*result's axes.
void GetTransform(Matrix &transform, const Matrix &start, const Matrix &result);
Matrix3 GetTransform(const Matrix3 &start, const Matrix3 &result);
Matrix GetTransform(const Matrix &start, const Matrix &result);
// The transpose of start's frame times result's frame (start taken as orthonormal); inline, as
// posing a skeleton runs it for every bone.
inline void GetTransform(Matrix3 &transform, const Orient &start, const Orient &result) {
  start.inverse(transform);
  transform.mul(Matrix3(result), transform);
}
}  // namespace XN
