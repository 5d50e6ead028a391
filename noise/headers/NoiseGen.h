#pragma once
// The coherent-noise primitive that every generator of the library shares: the coordinate wrap,
// the lattice hash, and lattice noise in one, two and three dimensions at six qualities.
//
// The results are part of the library's frozen numeric contract: every operation is done in the
// order written here, hashes wrap around in 32 bits, and float-to-integer conversions follow the
// single rule of TruncateToInt.
#include "base/Types.h"

namespace noise {
// Noise kind and interpolation weight s(t) of a quality; any other value behaves as
// QUALITY_FAST_LOW.
enum NoiseQuality : XN::Int {
  QUALITY_LOW,          // gradient, s = t
  QUALITY_MEDIUM,       // gradient, s = t^2 (3 - 2t)
  QUALITY_HIGH,         // gradient, s = 10t^3 - 15t^4 + 6t^5
  QUALITY_FAST_LOW,     // value, s = t
  QUALITY_FAST_MEDIUM,  // value, s = t^2 (3 - 2t)
  QUALITY_FAST_HIGH,    // value, s = 10t^3 - 15t^4 + 6t^5
};

// v truncated toward zero and taken modulo 2^32 as a signed 32-bit integer (two's complement
// wrap-around), exact for every finite v; NaN and the infinities give INT32_MIN (0x80000000).
XN::Int TruncateToInt(XN::Dbl v);

// Folds a coordinate at or beyond 2^30 in magnitude back near the origin: with n = v truncated
// (TruncateToInt) and m = n mod 2^30 (0 <= m < 2^30), v >= 2^30 gives 2m - 2^30 and v <= -2^30
// gives 2m + 2^30; the fraction is lost. Smaller coordinates and NaN pass unchanged.
XN::Dbl WrapCoordinate(XN::Dbl v);

// Gradient/value table index (0..255) of a lattice corner: h = 1619x + 31337y + 6971z + 1013seed
// modulo 2^32, index (h ^ (h >> 8)) & 255. Lower dimensions pass 0 for the unused axes.
XN::UInt LatticeHash(XN::Int x, XN::Int y, XN::Int z, XN::Int seed);

// Raw lattice noise (no scale applied). On each axis the lower lattice coordinate c0 is c
// truncated toward zero for c > 0 and that minus 1 for c <= 0, so the fraction c - c0 lies in
// (0, 1]. Gradient corners give g.x (x - xi) + g.y (y - yj) + g.z (z - zk), in one dimension
// x - g.x xi (growing with |x|); value corners give their ValueTable entry. Corners are blended
// with lerp(a, b, w) = a + (b - a) w along x first, then y, then z.
// Lattice coordinates beyond 32 bits (a wrapped coordinate reaches 3 * 2^30) are kept exact and
// hash through their low 32 bits, so the fraction stays in (0, 1] for every |c| < 2^52. NaN
// gives NaN.
XN::Dbl CoherentNoise1D(XN::Dbl x, XN::Int seed, XN::Int quality);
XN::Dbl CoherentNoise2D(XN::Dbl x, XN::Dbl y, XN::Int seed, XN::Int quality);
XN::Dbl CoherentNoise3D(XN::Dbl x, XN::Dbl y, XN::Dbl z, XN::Int seed, XN::Int quality);
}  // namespace noise
