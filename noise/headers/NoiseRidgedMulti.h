#pragma once
// Ridged multifractal noise: a sum of coherent-noise octaves in which each octave's signal is
// folded into a ridge (offset minus the absolute scaled noise, squared) and weighted by the
// previous octave's signal, so that ridges grow sharp where earlier octaves were high. No
// sources.
#include <memory>

#include "NoiseFractal.h"
#include "NoiseOctaves.h"

namespace noise {
class RidgedMultiModuleBase : public FractalModuleBase {
 public:
  void setExponent(XN::Dbl v) { mExponent = v; }
  void setOffset(XN::Dbl v) { mOffset = v; }
  void setGain(XN::Dbl v) { mGain = v; }
  XN::Dbl getExponent() const { return mExponent; }
  XN::Dbl getOffset() const { return mOffset; }
  XN::Dbl getGain() const { return mGain; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Dbl mExponent = 1.0;  // octave i is weighted by (lacunarity^i)^-exponent
  XN::Dbl mOffset = 1.0;    // ridge: offset - |noise * scale|
  XN::Dbl mGain = 2.0;      // weight of an octave's signal on the next octave
};

// What a ridged element copies from its module when it is built: per octave the seed (the
// module's seed plus the pipeline's seed offset plus the octave index, with bit 31 cleared),
// the frequency and the spectral weight, all by repeated multiplication of the lacunarity; and
// the quality, offset, gain and the scale, halved for the value-noise qualities.
class RidgedOctaves {
 public:
  RidgedOctaves(const RidgedMultiModuleBase &m, XN::Int seed_offset);

  // The value at the point p of D coordinates: -1.0 without octaves.
  template <XN::Int D> XN::Dbl value(const XN::Dbl *p) const;
  // The values at the samples of mask of a row, D = 2 or 3, as PipelineElement2D::getRow
  // gives them, computed in the lanes of the active path (NoisePaths.h); false, with nothing
  // written, when the path has no lanes.
  template <XN::Int D> XN::Bool row(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out) const;

 private:
  template <XN::Int D, typename Q, bool NEAR> XN::Dbl sum(const XN::Dbl *p) const;

  std::unique_ptr<OctaveEntry[]> mOctaves;  // amplitude holds the spectral weight
  XN::UInt mOctaveCount;
  XN::Int mQuality;
  XN::Dbl mOffset, mGain, mScale;
  XN::Dbl mReach;  // OctaveReach of the table
};

template <typename BASE> class RidgedMultiElement : public BASE {
 public:
  RidgedMultiElement(const Pipeline<BASE> &pipe, const XN::ULong *, const RidgedMultiModuleBase &m)
      : mOctaves(m, pipe.getSeedOffset()) {}
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    return mOctaves.template value<BASE::Dimensions>(Coordinates(p));
  }
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override {
    if constexpr (BASE::Dimensions > 1) {
      if (mOctaves.template row<BASE::Dimensions>(x, rest, mask, out)) return;
    }
    BASE::getRow(x, rest, mask, out, cache);  // point by point
  }

 private:
  RidgedOctaves mOctaves;
};
using RidgedMultiElement1D = RidgedMultiElement<PipelineElement1D>;
using RidgedMultiElement2D = RidgedMultiElement<PipelineElement2D>;
using RidgedMultiElement3D = RidgedMultiElement<PipelineElement3D>;

class RidgedMultiModule : public ModuleElements<RidgedMultiModuleBase, RidgedMultiElement> {
 public:
  RidgedMultiModule() { mType = MODULE_RIDGED_MULTI; }
};
}  // namespace noise
