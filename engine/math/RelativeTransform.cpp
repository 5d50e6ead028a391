/*
 * Finds the relative transform as the inverse of start times result, for bare axes and for frames
 * with a position; the value-returning forms wrap those that write into an argument.
 */
#include "math/RelativeTransform.h"

namespace XN {
void GetTransform(Matrix3 &transform, const Matrix3 &start, const Matrix3 &result) {
  start.inverse(transform, false);
  transform.mul(result, transform);
}

void GetTransform(Matrix &transform, const Matrix &start, const Matrix &result) {
  Matrix3 i;
  start.Matrix3::inverse(i, false);
  // Finished before transform is written, so transform may be start itself.
  Vec pos = -(start.pos * i) * static_cast<const Matrix3 &>(result) + result.pos;
  i.mul(result, transform);
  transform.pos = pos;
}

Matrix3 GetTransform(const Matrix3 &start, const Matrix3 &result) {
  Matrix3 transform;
  GetTransform(transform, start, result);
  return transform;
}

Matrix GetTransform(const Matrix &start, const Matrix &result) {
  Matrix transform;
  GetTransform(transform, start, result);
  return transform;
}
}  // namespace XN
