#pragma once
// Constant values of the math types that the engine keeps ready: the identity frames, the
// halves 1 and 0 and the vector (0.5, 0, 0.5).
#include "math/Half.h"
#include "math/HalfConvert.h"
#include "math/Matrix.h"
#include "math/Vec.h"

namespace XN {
inline constexpr Matrix3 Matrix3Identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1));  // scale 1
inline constexpr Matrix MatrixIdentity(Matrix3Identity);                            // position 0
inline constexpr Half HalfOne = F16From32(1.0f);
inline constexpr Half HalfZero = F16From32(0.0f);
inline constexpr Vec VecHalfXZ(0.5f, 0, 0.5f);
}  // namespace XN
