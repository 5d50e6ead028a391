/*
 * Blends unit quaternions along arcs and builds smooth curves through a series of them. Both
 * slerps take the dot product of the ends, decide whether a straight blend is needed and leave the
 * weighting to one shared helper. Squad nests three unflipped slerps, using control points that
 * SquadTangent derives through Log and Exp.
 */
#include "math/QuaternionBlend.h"

#include <cmath>

#include "math/Constants.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
Flt VectorPartLength(const Quaternion &q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z); }

// The vector part scaled, with the given w.
Quaternion ScaledVector(const Quaternion &q, Flt scale, Flt w) { return Quaternion(q.x * scale, q.y * scale, q.z * scale, w); }

// Spherical interpolation of ends whose dot product is c; linear when linear is set.
Quaternion SlerpBlend(const Quaternion &a, const Quaternion &b, Flt c, Flt t, Bool linear) {
  Quaternion r;
  if (linear) {
    r = a + (b - a) * t;
  } else {
    // Callers send |c| >= 0.95 down the linear path, so the sine divided by here stays above 0.31.
    Flt theta = Acos(c), k = 1 / Sin(theta);
    r = a * (Sin((1 - t) * theta) * k) + b * (Sin(theta * t) * k);
  }
  r.normalize();
  return r;
}

Quaternion Conjugate(const Quaternion &q) { return Quaternion(-q.x, -q.y, -q.z, q.w); }
}  // namespace

Quaternion Exp(const Quaternion &q) {
  Flt a = VectorPartLength(q);
  return ScaledVector(q, a <= EPS ? 1 : Sin(a) / a, Cos(a));
}

Quaternion Log(const Quaternion &q) {
  Flt a = VectorPartLength(q);
  return ScaledVector(q, a <= EPS ? 1 : Acos(q.w) / a, 0);
}

Quaternion Slerp(const Quaternion &a, const Quaternion &b, Flt t) {
  Flt c = Dot(a, b);
  Quaternion to = b;
  // b and -b are the same rotation, so negating only picks the shorter arc.
  if (c < 0) {
    to = -b;
    c = -c;
  }
  return SlerpBlend(a, to, c, t, c >= 0.95f);
}

Quaternion SlerpNoInvert(const Quaternion &a, const Quaternion &b, Flt t) {
  Flt c = Dot(a, b);
  return SlerpBlend(a, b, c, t, c >= 0.95f || c <= -0.95f);
}

Quaternion SquadTangent(const Quaternion &prev, const Quaternion &cur, const Quaternion &next) {
  Quaternion c = Conjugate(cur), to_next, to_prev;
  c.mul(next, to_next);
  c.mul(prev, to_prev);
  // Neighbours turned equally far in opposite directions have cancelling logarithms, which leaves
  // cur itself.
  Quaternion e = Exp((Log(to_next) + Log(to_prev)) * -0.25f), result;
  return cur.mul(e, result);
}

Quaternion Squad(const Quaternion &q1, const Quaternion &q2, const Quaternion &s1, const Quaternion &s2, Flt t) {
  // The outer weight is 0 at both ends and peaks at 0.5 for t = 0.5, so s1 and s2 bend only the
  // middle.
  return SlerpNoInvert(SlerpNoInvert(q1, q2, t), SlerpNoInvert(s1, s2, t), 2 * t * (1 - t));
}
}  // namespace XN
