#pragma once
// Saturate: a value clamped into [0, 1], as colour channels and weights are.
#include "base/Types.h"

namespace XN {
// 1 from 1 up, 0 from 0 down, else x; a NaN fails both tests and passes through.
constexpr Flt Saturate(Flt x) { return x >= 1 ? 1.0f : x <= 0 ? 0.0f : x; }
}  // namespace XN
