#pragma once
// A pseudo-angle: a value in (-pi, pi] that rises monotonically with the polar angle of a 2-D
// direction, without trigonometry, for ordering directions. Pure functions; any thread.
#include "math/Vec.h"

namespace XN {
// Of the direction (d, e): 0 when |d| + |e| is 0; with s = |d| + |e|, (1 - d/s)*pi/2 when
// e >= 0, else (d/s + 1)*pi/2 - pi, computed in double and rounded to Flt.
Flt PseudoAngle(Flt d, Flt e);
// Of v in the plane of the axes x and y: of (Dot(v, x), Dot(v, y)).
inline Flt PseudoAngle(const Vec &v, const Vec &x, const Vec &y) { return PseudoAngle(Dot(v, x), Dot(v, y)); }
}  // namespace XN
