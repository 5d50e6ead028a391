/*
 * Gives plain functions over the lattice templates: number conversion, hashing and coherent noise
 * in one to three dimensions.
 */
#include "NoiseGen.h"

#include <climits>

#include "NoiseLattice.h"

namespace noise {
using namespace XN;

Int TruncateToInt(Dbl v) {
  // The lower bound is one below INT_MIN because -2147483648.5 still truncates to INT_MIN.
  if (v > -2147483649.0 && v < 2147483648.0) return Int(v);  // the truncation fits 32 bits
  if (!std::isfinite(v)) return INT_MIN;
  // Beyond the Int range the low 32 bits are kept: 4294967301.0 leaves 5.
  Dbl low = std::fmod(std::trunc(v), 4294967296.0);  // exact, |low| < 2^32
  return Int(UInt(Long(low)));
}

Dbl WrapCoordinate(Dbl v) { return lattice::Wrap(v); }

UInt LatticeHash(Int x, Int y, Int z, Int seed) {
  using lattice::HashAxis;
  // Unsigned arithmetic lets the products wrap, where signed overflow would be undefined.
  return lattice::HashIndex(UInt(x) * HashAxis[0] + UInt(y) * HashAxis[1] + UInt(z) * HashAxis[2] +
                            UInt(seed) * lattice::HashSeed);
}

Dbl CoherentNoise1D(Dbl x, Int seed, Int quality) {
  const Dbl p[1] = {x};
  // WithQuality turns the run-time quality into a type, which picks the Coherent instance.
  return lattice::WithQuality(quality, [&](auto q) { return lattice::Coherent<1, decltype(q)>(p, seed); });
}

Dbl CoherentNoise2D(Dbl x, Dbl y, Int seed, Int quality) {
  const Dbl p[2] = {x, y};
  return lattice::WithQuality(quality, [&](auto q) { return lattice::Coherent<2, decltype(q)>(p, seed); });
}

Dbl CoherentNoise3D(Dbl x, Dbl y, Dbl z, Int seed, Int quality) {
  const Dbl p[3] = {x, y, z};
  return lattice::WithQuality(quality, [&](auto q) { return lattice::Coherent<3, decltype(q)>(p, seed); });
}
}  // namespace noise
