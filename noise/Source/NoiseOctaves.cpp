#include "NoiseOctaves.h"

#include "NoiseLattice.h"

namespace noise {
using namespace XN;

void FillOctaves(OctaveEntry *table, UInt count, Dbl frequency, Dbl lacunarity, Dbl persistence, Int seed) {
  Dbl amplitude = 1.0;
  for (UInt i = 0; i < count; i++) {
    table[i] = {Int(UInt(seed) + i), frequency, amplitude};
    frequency = frequency * lacunarity;
    amplitude = amplitude * persistence;
  }
}

Dbl OctaveScale(Dbl scale, Int quality) { return quality > QUALITY_HIGH ? scale * 0.5 : scale; }

namespace {
// Sums the octaves at point p, folding each octave's raw noise into the running value with
// add(value, n * scale, amplitude).
template <Int D, typename Add>
Dbl OctaveSum(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, const Dbl *p, Dbl start, Add add) {
  return lattice::WithQuality(quality, [&](auto q) {
    Dbl value = start;
    for (UInt i = 0; i < count; i++) {
      const OctaveEntry &octave = octaves[i];
      Dbl at[D];
      for (Int d = 0; d < D; d++) at[d] = lattice::Wrap(p[d] * octave.frequency);
      value = add(value, lattice::Coherent<D, decltype(q)>(at, octave.seed) * scale, octave.amplitude);
    }
    return value;
  });
}

constexpr auto PerlinStep = [](Dbl sum, Dbl scaled, Dbl amplitude) { return amplitude * scaled + sum; };
constexpr auto BillowStep = [](Dbl sum, Dbl scaled, Dbl amplitude) {
  return (2.0 * std::fabs(scaled) - 1.0) * amplitude + sum;
};
}  // namespace

template <Int D> Dbl PerlinSum(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, const Dbl *p) {
  return OctaveSum<D>(octaves, count, quality, scale, p, 0.0, PerlinStep);
}
template <Int D> Dbl BillowSum(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, const Dbl *p) {
  return OctaveSum<D>(octaves, count, quality, scale, p, 0.5, BillowStep);
}
template Dbl PerlinSum<1>(const OctaveEntry *, UInt, Int, Dbl, const Dbl *);
template Dbl PerlinSum<2>(const OctaveEntry *, UInt, Int, Dbl, const Dbl *);
template Dbl PerlinSum<3>(const OctaveEntry *, UInt, Int, Dbl, const Dbl *);
template Dbl BillowSum<1>(const OctaveEntry *, UInt, Int, Dbl, const Dbl *);
template Dbl BillowSum<2>(const OctaveEntry *, UInt, Int, Dbl, const Dbl *);
template Dbl BillowSum<3>(const OctaveEntry *, UInt, Int, Dbl, const Dbl *);
}  // namespace noise
