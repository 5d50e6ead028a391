#pragma once
// A fraction applied repeatedly: taking a share f of what remains, times times over, takes
// RepeatFraction(f, times) in total and leaves RemainFraction(f, times); SplitFraction is the
// share per part that takes f in total over parts parts.
#include "base/Types.h"
#include "math/ScalarMath.h"

namespace XN {
// 1 - Pow(1 - f, times)
inline Flt RepeatFraction(Flt f, Flt times) { return 1 - Pow(1 - f, times); }
// 1 - Pow(1 - f, 1/parts); f itself for parts of 1 or less.
inline Flt SplitFraction(Flt f, Int parts) { return parts <= 1 ? f : 1 - Pow(1 - f, 1 / Flt(parts)); }
// Pow(1 - f, times)
inline Flt RemainFraction(Flt f, Flt times) { return Pow(1 - f, times); }
}  // namespace XN
