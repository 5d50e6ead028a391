/*
 * Saves and loads the ridged settings and evaluates the noise. The RidgedOctaves constructor works
 * out seed, frequency and amplitude for every octave once; value and row then only read that
 * table. value sums the octaves at one point, and row hands the same table to LaneRow together
 * with value as the function for single points.
 */
#include "NoiseRidgedMulti.h"

#include "NoiseFileForm.h"
#include "NoiseLattice.h"
#include "NoiseLanes.h"
#include "file/File.h"
#include "math/ScalarMath.h"

namespace noise {
using namespace XN;

void RidgedMultiModuleBase::write(File &f) const {
  writeHead(f);
  PutF32(f, mExponent);
  PutF32(f, mOffset);
  PutF32(f, mGain);
  PutF32(f, mScale);
}

void RidgedMultiModuleBase::read(File &f) {
  // When readHead gives false, the four settings keep their present values.
  if (!readHead(f)) return;
  mExponent = GetF32(f);
  mOffset = GetF32(f);
  mGain = GetF32(f);
  mScale = GetF32(f);
}

RidgedOctaves::RidgedOctaves(const RidgedMultiModuleBase &m, Int seed_offset)
    : mOctaves(new OctaveEntry[OctaveTableSize(m.getOctaveCount())]),
      mOctaveCount(OctaveTableSize(m.getOctaveCount())),
      mQuality(m.getQuality()),
      mOffset(m.getOffset()),
      mGain(m.getGain()),
      mScale(OctaveScale(m.getScale(), m.getQuality())) {
  // Unsigned, so a large seed wraps instead of overflowing. The mask below keeps each octave's
  // seed non-negative: a sum of -1 gives 0x7FFFFFFF for octave 0 and 0 for octave 1.
  const UInt seed = UInt(m.getSeed()) + UInt(seed_offset);
  Dbl frequency = m.getFrequency(), m_i = 1.0;
  for (UInt i = 0; i < mOctaveCount; i++) {
    // m_i is the lacunarity to the power i: with lacunarity 2 and exponent 1 the amplitudes are 1,
    // 0.5, 0.25.
    mOctaves[i] = {Int((seed + i) & 0x7FFFFFFFu), frequency, Pow(m_i, -m.getExponent())};
    frequency = frequency * m.getLacunarity();
    m_i = m_i * m.getLacunarity();
  }
  mReach = OctaveReach(mOctaves.get(), mOctaveCount);
}

// The octave loop with the lattice noise of quality Q; NEAR: every octave's coordinates skip the
// wrap and the range tests (lattice::Near), which gives the same bits.
template <Int D, typename Q, bool NEAR> Dbl RidgedOctaves::sum(const Dbl *p) const {
  Dbl sum = 0.0, weight = 1.0;
  for (UInt i = 0; i < mOctaveCount; i++) {
    const OctaveEntry &octave = mOctaves[i];
    Dbl at[D];
    for (Int d = 0; d < D; d++) at[d] = NEAR ? p[d] * octave.frequency : lattice::Wrap(p[d] * octave.frequency);
    // Taking the magnitude folds the noise at zero, so the crossings become crests of height
    // mOffset.
    Dbl signal = mOffset - std::fabs(lattice::Coherent<D, Q, NEAR>(at, octave.seed) * mScale);
    signal = signal * signal * weight;
    sum = sum + octave.amplitude * signal;
    // The weight passes detail on to the next octave and comes from the signal before the
    // amplitude is applied. With offset 1, gain 2 and scaled noise 0.5, the first signal is 0.25
    // and the next octave's weight 0.5.
    weight = mGain * signal;
    if (weight > 1.0) weight = 1.0;
    if (weight < -1.0) weight = -1.0;
  }
  // Shifts the sum so that 0 gives -1 and 1.6 gives 1; nothing is clamped here.
  return sum * 1.25 - 1.0;
}

template <Int D> Dbl RidgedOctaves::value(const Dbl *p) const {
  const bool near = lattice::Near<D>(p, mReach) && ActiveNoisePath() != NoisePath::Reference;
  return lattice::WithQuality(mQuality, [&](auto q) {
    return near ? sum<D, decltype(q), true>(p) : sum<D, decltype(q), false>(p);
  });
}
template <Int D> Bool RidgedOctaves::row(const Dbl *x, const Dbl *rest, RowMask mask, Dbl *out) const {
  const OctaveRow octaves{OctaveRow::RIDGED, mOctaves.get(), mOctaveCount, mQuality, mScale, mReach, mOffset, mGain};
  return LaneRow<D>(D == 2 ? &LaneSet::octaves2D : &LaneSet::octaves3D, octaves, x, rest, mask, out,
                    [&](const Dbl *p) { return value<D>(p); });
}
template Bool RidgedOctaves::row<2>(const Dbl *, const Dbl *, RowMask, Dbl *) const;
template Bool RidgedOctaves::row<3>(const Dbl *, const Dbl *, RowMask, Dbl *) const;
template Dbl RidgedOctaves::value<1>(const Dbl *) const;
template Dbl RidgedOctaves::value<2>(const Dbl *) const;
template Dbl RidgedOctaves::value<3>(const Dbl *) const;
}  // namespace noise
