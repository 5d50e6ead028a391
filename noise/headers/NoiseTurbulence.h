#pragma once
// Turbulence: the source is evaluated at a point moved by pseudo-random amounts. Each coordinate
// is moved by the value of its own inner Perlin module (sampled at the unmoved point shifted by
// fixed offsets) times the power. The three inner modules belong to this module: they are not
// part of the user's graph and are saved only as the shared octave count, seed, frequency and
// quality. One dimension uses the x module, two x and y, three all three.
#include <utility>

#include "NoisePerlin.h"

namespace noise {
template <typename BASE> class TurbulenceElement;

class TurbulenceModule : public ModuleElements<SlotModule<1>, TurbulenceElement, TurbulenceModule> {
 public:
  // Inner modules with the Perlin defaults, 3 octaves and seeds 0, 1, 2.
  TurbulenceModule();
  // Where a missing source stops the program.
  static SourcePlace Place();

  void setPower(XN::Dbl v) { mPower = v; }
  XN::Dbl getPower() const { return mPower; }
  // Each of these sets all three inner modules; the getters read the x module.
  void setFrequency(XN::Dbl v);
  void setRoughness(XN::Int octaves);
  void setSeed(XN::Int seed);  // seed, seed + 1, seed + 2 (32-bit wrap-around)
  void setQuality(XN::Int v);
  XN::Dbl getFrequency() const { return mXDistort.getFrequency(); }
  XN::Int getRoughness() const { return mXDistort.getOctaveCount(); }
  XN::Int getSeed() const { return mXDistort.getSeed(); }
  XN::Int getQuality() const { return mXDistort.getQuality(); }
  // The inner module of axis 0 (x), 1 (y) or 2 (z).
  const PerlinModule &distort(std::size_t axis) const {
    return axis == 0 ? mXDistort : axis == 1 ? mYDistort : mZDistort;
  }

  // Saves the x module's octave count, seed, frequency and quality; reading gives them to all
  // three again through the setters, so the inner modules agree afterwards.
  void write(XN::File &f) const override;
  void read(XN::File &f) override;

  PerlinModule mXDistort, mYDistort, mZDistort;

 protected:
  XN::Dbl mPower = 1.0;
};

// Where each inner module samples relative to the point: row d for the module of axis d.
inline constexpr XN::Dbl TurbulenceOffsets[3][3] = {
    {12414.0 / 65536, 65124.0 / 65536, 31337.0 / 65536},
    {26519.0 / 65536, 18128.0 / 65536, 60493.0 / 65536},
    {53820.0 / 65536, 11213.0 / 65536, 44845.0 / 65536},
};

template <typename BASE> class TurbulenceElement : public BASE {
  static constexpr XN::Int D = BASE::Dimensions;

 public:
  // Made after the source's element (ids[0]): builds the inner modules' elements of the axes x,
  // y, z up to the dimension, in that order, each a module of its own in the pipeline.
  TurbulenceElement(Pipeline<BASE> &pipe, const XN::ULong *ids, const TurbulenceModule &m)
      : TurbulenceElement(pipe, ids, m, std::make_index_sequence<D>()) {}

  XN::Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override {
    const XN::Dbl *c = Coordinates(p);
    XN::Dbl moved[D];
    for (XN::Int d = 0; d < D; d++) {
      XN::Dbl at[D];
      for (XN::Int k = 0; k < D; k++) at[k] = c[k] + TurbulenceOffsets[d][k];
      moved[d] = c[d] + ValueAt(mDistort[d], at, cache) * mPower;
    }
    return ValueAt(mSource, moved, cache);
  }

 private:
  template <std::size_t... AXES>
  TurbulenceElement(Pipeline<BASE> &pipe, const XN::ULong *ids, const TurbulenceModule &m, std::index_sequence<AXES...>)
      : mPower(m.getPower()),
        mSource(pipe, ids[0]),
        mDistort{ElementSource<BASE>(pipe, ElementIn(m.distort(AXES), pipe))...} {}

  static XN::Dbl ValueAt(const ElementSource<BASE> &s, const XN::Dbl *q, CacheEntry *cache) {
    if constexpr (D == 1) {
      return s.value(q[0], cache);
    } else {
      return s.value(q, cache);
    }
  }

  XN::Dbl mPower;
  ElementSource<BASE> mSource;
  ElementSource<BASE> mDistort[D];
};
using TurbulenceElement1D = TurbulenceElement<PipelineElement1D>;
using TurbulenceElement2D = TurbulenceElement<PipelineElement2D>;
using TurbulenceElement3D = TurbulenceElement<PipelineElement3D>;
}  // namespace noise
