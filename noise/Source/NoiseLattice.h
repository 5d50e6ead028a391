#pragma once
// Inline kernels of the coherent-noise primitive (see NoiseGen.h for the rules). The public
// functions and the octave loops instantiate them per quality, so that a loop over octaves
// decides the quality once and every instance computes the very same operations in the same
// order.
#include <cmath>

#include "NoiseGen.h"
#include "NoiseTables.h"

namespace noise::lattice {
using XN::Dbl;
using XN::Int;
using XN::UInt;

constexpr Dbl Fold = 1073741824.0;      // 2^30
constexpr UInt FoldMask = 0x3FFFFFFFu;  // n mod 2^30 of a two's complement n
constexpr UInt HashAxis[3] = {1619u, 31337u, 6971u};
constexpr UInt HashSeed = 1013u;

inline Dbl Wrap(Dbl v) {
  if (v >= Fold) return 2.0 * Dbl(UInt(TruncateToInt(v)) & FoldMask) - Fold;
  if (v <= -Fold) return 2.0 * Dbl(UInt(TruncateToInt(v)) & FoldMask) + Fold;
  return v;
}

inline UInt HashIndex(UInt h) { return (h ^ (h >> 8)) & 255u; }

// One axis of a lattice cell: the lower lattice coordinate, its low 32 bits for the hash, and
// the fraction t = c - c0 in (0, 1].
struct Axis {
  Dbl c0;
  UInt bits;
  Dbl t;
};

inline Axis FindAxis(Dbl c) {
  Axis a;
  if (c > -2147483648.0 && c < 2147483648.0) {  // the cell fits 32 bits (and c is not NaN)
    Int i = Int(c);
    if (c <= 0.0) i -= 1;
    a.c0 = i;
    a.bits = UInt(i);
  } else {
    a.c0 = c > 0.0 ? std::trunc(c) : std::trunc(c) - 1.0;
    a.bits = UInt(TruncateToInt(a.c0));
  }
  a.t = c - a.c0;
  return a;
}

// FindAxis for a coordinate known to lie within 2^31 of the origin: the same result without the
// range test.
inline Axis FindAxisNear(Dbl c) {
  Int i = Int(c);
  if (c <= 0.0) i -= 1;
  return Axis{Dbl(i), UInt(i), c - Dbl(i)};
}

// A point whose coordinates, times any frequency up to reach in magnitude, stay below 2^29 in
// magnitude: every such product is then left alone by Wrap and finds its axis with FindAxisNear.
// NaN and infinite coordinates or reaches never count as near.
constexpr Dbl NearLimit = 536870912.0;  // 2^29, far enough from the wrap's 2^30 for any rounding
template <Int D> inline bool Near(const Dbl *p, Dbl reach) {
  bool near = true;
  for (Int d = 0; d < D; d++) near &= std::fabs(p[d]) * reach < NearLimit;
  return near;
}

// The interpolation weights s(t) of the qualities: 0 linear, 1 cubic, 2 quintic.
template <Int W> inline Dbl Weight(Dbl t) {
  if constexpr (W == 0) {
    return t;
  } else if constexpr (W == 1) {
    return t * t * (3.0 - 2.0 * t);
  } else {
    Dbl t3 = t * t * t, t4 = t3 * t, t5 = t4 * t;
    return 10.0 * t3 - 15.0 * t4 + 6.0 * t5;
  }
}

inline Dbl Lerp(Dbl a, Dbl b, Dbl w) { return a + (b - a) * w; }

// Kind of noise and weight of a quality, as compile-time constants.
template <bool G, Int W> struct Quality {
  static constexpr bool gradient = G;
  static constexpr Int weight = W;
};

// Calls f with the Quality tag of quality; unknown values act as QUALITY_FAST_LOW.
template <typename F> inline Dbl WithQuality(Int quality, F &&f) {
  switch (quality) {
    case QUALITY_LOW: return f(Quality<true, 0>{});
    case QUALITY_MEDIUM: return f(Quality<true, 1>{});
    case QUALITY_HIGH: return f(Quality<true, 2>{});
    case QUALITY_FAST_MEDIUM: return f(Quality<false, 1>{});
    case QUALITY_FAST_HIGH: return f(Quality<false, 2>{});
    default: return f(Quality<false, 0>{});
  }
}

// Blends the 2^(D - A) values of n pairwise along axis A, then along the axes after it, and
// returns the single value left.
template <Int D, Int A = 0> inline Dbl Blend(Dbl *n, const Dbl *w) {
#pragma GCC unroll 4
  for (Int k = 0; k < (1 << (D - 1 - A)); k++) n[k] = Lerp(n[2 * k], n[2 * k + 1], w[A]);
  if constexpr (A + 1 < D) return Blend<D, A + 1>(n, w);
  return n[0];
}

// Lattice noise in D dimensions. Corner k has bit d set when it lies on the upper side of
// axis d; the blend then runs along x for every pair, then along y, then along z. NEAR: every
// coordinate lies within 2^31 of the origin.
template <Int D, typename Q, bool NEAR = false> inline Dbl Coherent(const Dbl (&p)[D], Int seed) {
  Axis axis[D];
  Dbl w[D];
  UInt h0 = UInt(seed) * HashSeed;
#pragma GCC unroll 3
  for (Int d = 0; d < D; d++) {
    axis[d] = NEAR ? FindAxisNear(p[d]) : FindAxis(p[d]);
    w[d] = Weight<Q::weight>(axis[d].t);
    h0 += axis[d].bits * HashAxis[d];
  }
  Dbl n[1 << D];
#pragma GCC unroll 8
  for (Int k = 0; k < (1 << D); k++) {
    UInt h = h0;
#pragma GCC unroll 3
    for (Int d = 0; d < D; d++)
      if (k >> d & 1) h += HashAxis[d];
    UInt index = HashIndex(h);
    if constexpr (!Q::gradient) {
      n[k] = ValueTable[index];
    } else {
      const Dbl *g = GradientTable[index];
      if constexpr (D == 1) {
        n[k] = p[0] - g[0] * (k ? axis[0].c0 + 1.0 : axis[0].c0);
      } else {
        Dbl dot = g[0] * ((k & 1) ? p[0] - (axis[0].c0 + 1.0) : axis[0].t);
#pragma GCC unroll 2
        for (Int d = 1; d < D; d++) dot = dot + g[d] * ((k >> d & 1) ? p[d] - (axis[d].c0 + 1.0) : axis[d].t);
        n[k] = dot;
      }
    }
  }
  return Blend<D>(n, w);
}
}  // namespace noise::lattice
