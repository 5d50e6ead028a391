#pragma once
// Averages of integer vectors: as floats, or rounded to integers.
#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
// (a + b) * 0.5 with each component converted to Flt first, so large sums do not overflow.
Vec2 AvgF(const VecI2 &a, const VecI2 &b);
Vec AvgF(const VecI &a, const VecI &b);
Vec4 AvgF(const VecI4 &a, const VecI4 &b);
// (a + b) / 2 per component, halves rounded away from zero (1 and 2 give 2, -1 and -2 give -2,
// 1 and -1 give 0). The sum is made in 64 bits, so it is exact for every pair.
VecI2 AvgI(const VecI2 &a, const VecI2 &b);
VecI AvgI(const VecI &a, const VecI &b);
VecI4 AvgI(const VecI4 &a, const VecI4 &b);
}  // namespace XN
