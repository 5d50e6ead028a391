#pragma once
// Arithmetic of balls as free functions: transformed, scaled and moved copies, and the mean of
// two balls. Pure functions; any thread.
#include "geometry/Ball.h"
#include "math/Matrix.h"

namespace XN {
inline Ball operator*(Ball b, const Matrix3 &m) { return b *= m; }
inline Ball operator*(Ball b, const Matrix &m) { return b *= m; }
inline Ball operator*(Ball b, Flt scale) { return b *= scale; }
inline Ball operator/(Ball b, Flt scale) { return b /= scale; }
inline Ball operator+(const Ball &b, const Vec &move) { return Ball(b.r, b.pos + move); }
inline Ball operator-(const Ball &b, const Vec &move) { return Ball(b.r, b.pos - move); }
inline Ball Avg(const Ball &a, const Ball &b) { return Ball((a.r + b.r) * 0.5f, (a.pos + b.pos) * 0.5f); }
}  // namespace XN
