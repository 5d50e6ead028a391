#pragma once
// Interpolation of rotation quaternions: the exponential and logarithm of pure and unit
// quaternions, spherical linear interpolation with and without the shortest-path flip, and
// spherical quadrangle interpolation with its control points. The interpolations normalise their
// results (a zero result stays zero) and blend linearly where the ends are nearly equal
// (|Dot| >= 0.95), which avoids dividing by a small sine. Pure functions; any thread.
#include "math/Quaternion.h"

namespace XN {
// The exponential of (x, y, z, 0) (w is not read): the vector part times sin(a)/a, w = cos(a),
// with a its length; a vector part not longer than 3.5e-5 is passed through.
Quaternion Exp(const Quaternion &q);
// The logarithm of a unit quaternion: the vector part times Acos(w)/a, w = 0; a vector part not
// longer than 3.5e-5 is passed through.
Quaternion Log(const Quaternion &q);
// From a at t = 0 to b at 1 along the shorter arc (b is negated when Dot(a, b) < 0).
Quaternion Slerp(const Quaternion &a, const Quaternion &b, Flt t);
// The same without the flip: opposite ends (Dot <= -0.95) blend linearly too.
Quaternion SlerpNoInvert(const Quaternion &a, const Quaternion &b, Flt t);
// The control point at cur between its neighbours: cur*Exp((Log(c*next) + Log(c*prev))*-0.25)
// with c the conjugate of cur.
Quaternion SquadTangent(const Quaternion &prev, const Quaternion &cur, const Quaternion &next);
// From q1 at t = 0 to q2 at 1, shaped by the control points s1 and s2.
Quaternion Squad(const Quaternion &q1, const Quaternion &q2, const Quaternion &s1, const Quaternion &s2, Flt t);
}  // namespace XN
