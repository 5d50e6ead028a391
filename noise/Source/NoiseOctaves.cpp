/*
 * Sums octaves of lattice noise into Perlin or billow values, for one point or for a row of
 * points. FillOctaves builds the table of seeds, frequencies and amplitudes, and OctaveReach finds
 * its largest frequency, which the sums take as reach to decide once per point whether the shorter
 * loop will do. The row functions hand the same table to LaneRow, with the point sum as the
 * callback for a single sample.
 */
#include "NoiseOctaves.h"

#include <cmath>

#include "NoiseLanes.h"
#include "NoiseLattice.h"

namespace noise {
using namespace XN;

// Frequency and amplitude are running products: frequency 1, lacunarity 2 and persistence 0.5 give
// the pairs (1, 1), (2, 0.5), (4, 0.25).
void FillOctaves(OctaveEntry *table, UInt count, Dbl frequency, Dbl lacunarity, Dbl persistence, Int seed) {
  Dbl amplitude = 1.0;
  for (UInt i = 0; i < count; i++) {
    // Added as unsigned, so a seed near the largest Int wraps around instead of overflowing, which
    // would be undefined.
    table[i] = {Int(UInt(seed) + i), frequency, amplitude};
    frequency = frequency * lacunarity;
    amplitude = amplitude * persistence;
  }
}

Dbl OctaveScale(Dbl scale, Int quality) { return quality > QUALITY_HIGH ? scale * 0.5 : scale; }

// One infinite or NaN frequency makes the reach infinite, and then no point counts as near: even a
// zero coordinate gives 0 * infinity, a NaN that fails the comparison. An empty table has reach 0.
Dbl OctaveReach(const OctaveEntry *table, UInt count) {
  Dbl reach = 0.0;
  for (UInt i = 0; i < count; i++) {
    Dbl f = std::fabs(table[i].frequency);
    if (!std::isfinite(f)) return INFINITY;
    if (f > reach) reach = f;
  }
  return reach;
}

namespace {
// Sums the octaves at point p with lattice noise of quality Q, folding each octave's raw noise
// into the running value with add(value, n * scale, amplitude). NEAR: the point is near enough
// to the origin for every octave (lattice::Near) to skip the wrap and the range tests, which
// gives the same bits; each loop is a function of its own, so that its running values stay in
// registers.
template <Int D, typename Q, bool NEAR, typename Add>
Dbl OctaveLoop(const OctaveEntry *octaves, UInt count, Dbl scale, const Dbl *p, Dbl start, Add add) {
  Dbl value = start;
  for (UInt i = 0; i < count; i++) {
    const OctaveEntry &octave = octaves[i];
    Dbl at[D];
    // Wrap leaves a product below 2^30 in magnitude alone and maps 2^30 + 5 to 10 - 2^30.
    for (Int d = 0; d < D; d++) at[d] = NEAR ? p[d] * octave.frequency : lattice::Wrap(p[d] * octave.frequency);
    value = add(value, lattice::Coherent<D, Q, NEAR>(at, octave.seed) * scale, octave.amplitude);
  }
  return value;
}

template <Int D, typename Add>
Dbl OctaveSum(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, Dbl reach, const Dbl *p, Dbl start,
              Add add) {
  // The largest frequency stands for every octave: a coordinate of 1000 with reach 64 gives 64000,
  // well below 2^29. The Reference path takes the full loop even for near points.
  const bool near = lattice::Near<D>(p, reach) && ActiveNoisePath() != NoisePath::Reference;
  return lattice::WithQuality(quality, [&](auto q) {
    using Q = decltype(q);
    return near ? OctaveLoop<D, Q, true>(octaves, count, scale, p, start, add)
                : OctaveLoop<D, Q, false>(octaves, count, scale, p, start, add);
  });
}

constexpr auto PerlinStep = [](Dbl sum, Dbl scaled, Dbl amplitude) { return amplitude * scaled + sum; };
// Folds the noise at zero: a scaled sample of 0 gives -1, 0.5 or -0.5 gives 0, and 1 or -1 gives
// 1, each times the amplitude.
constexpr auto BillowStep = [](Dbl sum, Dbl scaled, Dbl amplitude) {
  return (2.0 * std::fabs(scaled) - 1.0) * amplitude + sum;
};
}  // namespace

template <Int D>
Dbl PerlinSum(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, Dbl reach, const Dbl *p) {
  return OctaveSum<D>(octaves, count, quality, scale, reach, p, 0.0, PerlinStep);
}
template <Int D>
Dbl BillowSum(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, Dbl reach, const Dbl *p) {
  // The sum starts at 0.5, so that is the result for an empty table, where Perlin gives 0.
  return OctaveSum<D>(octaves, count, quality, scale, reach, p, 0.5, BillowStep);
}
template <Int D>
Bool PerlinRow(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, Dbl reach, const Dbl *x,
               const Dbl *rest, RowMask mask, Dbl *out) {
  const OctaveRow row{OctaveRow::PERLIN, octaves, count, quality, scale, reach, 0.0, 0.0};
  // Passes the kernel's slot in LaneSet rather than a kernel, since a slot may be empty:
  // LanesScalar fills one of its four.
  return LaneRow<D>(D == 2 ? &LaneSet::octaves2D : &LaneSet::octaves3D, row, x, rest, mask, out,
                    [&](const Dbl *p) { return PerlinSum<D>(octaves, count, quality, scale, reach, p); });
}
template <Int D>
Bool BillowRow(const OctaveEntry *octaves, UInt count, Int quality, Dbl scale, Dbl reach, const Dbl *x,
               const Dbl *rest, RowMask mask, Dbl *out) {
  const OctaveRow row{OctaveRow::BILLOW, octaves, count, quality, scale, reach, 0.0, 0.0};
  return LaneRow<D>(D == 2 ? &LaneSet::octaves2D : &LaneSet::octaves3D, row, x, rest, mask, out,
                    [&](const Dbl *p) { return BillowSum<D>(octaves, count, quality, scale, reach, p); });
}
// The templates are defined in this source file, so a dimension that another unit calls must be
// instantiated here: 2 and 3 for rows, 1 to 3 for points.
template Bool PerlinRow<2>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *, const Dbl *, RowMask, Dbl *);
template Bool PerlinRow<3>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *, const Dbl *, RowMask, Dbl *);
template Bool BillowRow<2>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *, const Dbl *, RowMask, Dbl *);
template Bool BillowRow<3>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *, const Dbl *, RowMask, Dbl *);
template Dbl PerlinSum<1>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *);
template Dbl PerlinSum<2>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *);
template Dbl PerlinSum<3>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *);
template Dbl BillowSum<1>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *);
template Dbl BillowSum<2>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *);
template Dbl BillowSum<3>(const OctaveEntry *, UInt, Int, Dbl, Dbl, const Dbl *);
}  // namespace noise
