#pragma once
// The math constants: the comparison tolerances and pi with its common multiples, each the
// nearest value of its type.
#include "base/Types.h"

namespace XN {
constexpr Flt EPS = 3.5e-5f;        // tolerance of float comparisons (bits 0x3812CCF7)
constexpr Dbl EPSD = Dbl(5e-7f);    // tolerance of double comparisons: the Flt 5e-7 widened, 4.999999987376214e-7

constexpr Flt PI = 3.14159265358979323846f;
constexpr Flt PI_2 = 1.57079632679489661923f;  // pi/2
constexpr Flt PI2 = 6.28318530717958647692f;   // 2*pi
constexpr Dbl PID = 3.14159265358979323846;
constexpr Dbl PID_2 = 1.57079632679489661923;
constexpr Dbl PID2 = 6.28318530717958647692;
}  // namespace XN
