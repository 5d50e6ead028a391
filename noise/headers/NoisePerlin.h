#pragma once
// The basic generators: fractal coherent noise as a sum of octaves of lattice noise at growing
// frequencies and falling amplitudes (Perlin), or of every octave folded into rounded shapes
// (Billow). No sources.
#include <memory>

#include "NoiseFractal.h"
#include "NoiseOctaves.h"

namespace noise {
class PerlinModuleBase : public FractalModuleBase {
 public:
  void setPersistence(XN::Dbl v) { mPersistence = v; }
  XN::Dbl getPersistence() const { return mPersistence; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Dbl mPersistence = 0.5;  // amplitude factor from one octave to the next
};

// What Perlin and Billow elements copy from their module: the octave table (seeds from the
// module's seed plus the pipeline's seed offset) and its reach, the quality, and the scale,
// halved for the value-noise qualities.
template <typename BASE> class OctaveElement : public BASE {
 public:
  OctaveElement(const Pipeline<BASE> &pipe, const XN::ULong *, const PerlinModuleBase &m)
      : mOctaves(new OctaveEntry[OctaveTableSize(m.getOctaveCount())]),
        mOctaveCount(OctaveTableSize(m.getOctaveCount())),
        mQuality(m.getQuality()),
        mScale(OctaveScale(m.getScale(), m.getQuality())) {
    FillOctaves(mOctaves.get(), mOctaveCount, m.getFrequency(), m.getLacunarity(), m.getPersistence(),
                XN::Int(XN::UInt(m.getSeed()) + XN::UInt(pipe.getSeedOffset())));
    mReach = OctaveReach(mOctaves.get(), mOctaveCount);
  }

 protected:
  std::unique_ptr<OctaveEntry[]> mOctaves;
  XN::UInt mOctaveCount;
  XN::Int mQuality;
  XN::Dbl mScale;
  XN::Dbl mReach;
};

template <typename BASE> class PerlinElement : public OctaveElement<BASE> {
 public:
  using OctaveElement<BASE>::OctaveElement;
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    return PerlinSum<BASE::Dimensions>(this->mOctaves.get(), this->mOctaveCount, this->mQuality, this->mScale,
                                       this->mReach, Coordinates(p));
  }
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override {
    if constexpr (BASE::Dimensions > 1) {
      if (PerlinRow<BASE::Dimensions>(this->mOctaves.get(), this->mOctaveCount, this->mQuality, this->mScale,
                                      this->mReach, x, rest, mask, out))
        return;
    }
    BASE::getRow(x, rest, mask, out, cache);  // point by point
  }
};
template <typename BASE> class BillowElement : public OctaveElement<BASE> {
 public:
  using OctaveElement<BASE>::OctaveElement;
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    return BillowSum<BASE::Dimensions>(this->mOctaves.get(), this->mOctaveCount, this->mQuality, this->mScale,
                                       this->mReach, Coordinates(p));
  }
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override {
    if constexpr (BASE::Dimensions > 1) {
      if (BillowRow<BASE::Dimensions>(this->mOctaves.get(), this->mOctaveCount, this->mQuality, this->mScale,
                                      this->mReach, x, rest, mask, out))
        return;
    }
    BASE::getRow(x, rest, mask, out, cache);  // point by point
  }
};
using PerlinElement1D = PerlinElement<PipelineElement1D>;
using PerlinElement2D = PerlinElement<PipelineElement2D>;
using PerlinElement3D = PerlinElement<PipelineElement3D>;
using BillowElement1D = BillowElement<PipelineElement1D>;
using BillowElement2D = BillowElement<PipelineElement2D>;
using BillowElement3D = BillowElement<PipelineElement3D>;

class PerlinModule : public ModuleElements<PerlinModuleBase, PerlinElement> {
 public:
  PerlinModule() { mType = MODULE_PERLIN; }
};

class BillowModule : public ModuleElements<PerlinModuleBase, BillowElement> {
 public:
  BillowModule() { mType = MODULE_BILLOW; }
};
}  // namespace noise
