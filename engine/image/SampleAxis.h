#pragma once
// Where a sampler reads along one axis of a level of n pixels (pixel centres at whole
// numbers): for a position p, i = floor(p) and f = p - i, and the sampler reads indices i + k
// for its fixed range of k, each brought into the axis by clamping to [0, n - 1] or by
// wrapping modulo n. Pure functions; n is above 0.
//
// Positions are defined for every Flt: a NaN reads as position 0 (its fraction stays NaN) and
// positions beyond +-2^30 are limited there, so no index overflows.
#include "base/Types.h"
#include "math/Rounding.h"

namespace XN {
// a modulo n in [0, n - 1].
constexpr Int ModPositive(Int a, Int n) {
  Int m = a % n;
  return m < 0 ? m + n : m;
}

constexpr Flt SampleLimit = 1073741824.0f;  // 2^30

// floor(p), limited to +-2^30; 0 for a NaN.
inline Int SampleFloor(Flt p) { return p >= SampleLimit ? 1 << 30 : p > -SampleLimit ? Floor(p) : p <= -SampleLimit ? -(1 << 30) : 0; }
// ceil(p), limited the same way.
inline Int SampleCeil(Flt p) { return p >= SampleLimit ? 1 << 30 : p > -SampleLimit ? Ceil(p) : p <= -SampleLimit ? -(1 << 30) : 0; }
// RoundInt(p) (halves away from zero), limited the same way.
inline Int SampleRound(Flt p) { return p >= SampleLimit ? 1 << 30 : p > -SampleLimit ? RoundInt(p) : p <= -SampleLimit ? -(1 << 30) : 0; }

// An index brought into an axis of size n.
constexpr Int SampleIndex(Int index, Int n, Bool clamp) { return clamp ? (index < 0 ? 0 : index >= n ? n - 1 : index) : ModPositive(index, n); }

// The Count indices from floor(p) + First on, brought into the axis, and the fraction f.
template <Int First, Int Count> struct SampleAxis {
  Int index[Count];
  Flt frac;

  SampleAxis(Flt p, Int n, Bool clamp) {
    Int base = SampleFloor(p);
    frac = p - Flt(base);
    for (Int k = 0; k < Count; k++) index[k] = SampleIndex(base + First + k, n, clamp);
  }
  // The distance of a pixel centre k from p (k counts from First).
  Flt distance(Int k) const { return Flt(First + k) - frac; }
};
}  // namespace XN
