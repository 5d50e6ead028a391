#pragma once
// Helpers of the matrix tests: element-wise closeness, bitwise sameness and random frames.
#include <gtest/gtest.h>

#include <cstring>

#include "math/Constants.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/MatrixD.h"
#include "math/Random.h"

namespace XN {
inline Dbl Uniform(Random &rnd, Dbl min, Dbl max) { return min + (max - min) * (rnd.next() / 4294967296.0); }

// The scalar a vector or frame is made of.
template <typename M> auto FirstScalar(const M &m) {
  if constexpr (requires { m.x.x; })
    return m.x.x;
  else
    return m.x;
}

// The largest element difference of two vectors or frames of the same type.
template <typename M> Dbl MaxDifference(const M &a, const M &b) {
  using Real = decltype(FirstScalar(a));
  static_assert(sizeof(M) % sizeof(Real) == 0);
  Real ea[sizeof(M) / sizeof(Real)], eb[sizeof(M) / sizeof(Real)];
  std::memcpy(ea, &a, sizeof(M));
  std::memcpy(eb, &b, sizeof(M));
  Dbl worst = 0;
  for (std::size_t i = 0; i < sizeof(M) / sizeof(Real); i++) worst = std::max(worst, std::fabs(Dbl(ea[i]) - Dbl(eb[i])));
  return worst;
}
template <typename M> Bool SameBits(const M &a, const M &b) { return std::memcmp(&a, &b, sizeof(M)) == 0; }

// A rotation about a random unit axis by a random angle.
inline Matrix3 RandomRotation(Random &rnd) {
  Vec axis(Flt(Uniform(rnd, -1, 1)), Flt(Uniform(rnd, -1, 1)), Flt(Uniform(rnd, -1, 1)));
  if (!axis.normalize()) axis = Vec(0, 1, 0);
  return Matrix3().setRotate(axis, Flt(Uniform(rnd, -PID, PID)));
}
inline Vec RandomVec(Random &rnd, Dbl range) {
  return Vec(Flt(Uniform(rnd, -range, range)), Flt(Uniform(rnd, -range, range)), Flt(Uniform(rnd, -range, range)));
}
// A random unit vector ((0, 0, 1) for the rare draw too short to normalise).
inline Vec UnitVec(Random &rnd) {
  Vec v = RandomVec(rnd, 1);
  if (!v.normalize()) v = Vec(0, 0, 1);
  return v;
}
// A rotation times a uniform scale, placed at a random position.
inline Matrix RandomFrame(Random &rnd) {
  Matrix3 r = RandomRotation(rnd), s;
  s.setScale(Flt(Uniform(rnd, 0.25, 4)));
  Matrix m;
  m.pos = RandomVec(rnd, 10);
  r.mul(s, m);
  return m;
}
}  // namespace XN
