#pragma once
// The basic generators: fractal coherent noise as a sum of octaves of lattice noise at growing
// frequencies and falling amplitudes (Perlin), or of every octave folded into rounded shapes
// (Billow). No sources. The parameters are stored as given, without tests; an octave count
// below 0 is outside what the modules take.
#include <memory>

#include "NoiseGen.h"
#include "NoiseModule.h"
#include "NoiseOctaves.h"

namespace noise {
class PerlinModuleBase : public Module {
 public:
  void setFrequency(XN::Dbl v) { mFrequency = v; }
  void setOctaveCount(XN::Int v) { mOctaveCount = v; }
  void setSeed(XN::Int v) { mSeed = v; }
  void setQuality(XN::Int v) { mQuality = v; }
  void setLacunarity(XN::Dbl v) { mLacunarity = v; }
  void setPersistence(XN::Dbl v) { mPersistence = v; }
  void setScale(XN::Dbl v) { mScale = v; }
  XN::Dbl getFrequency() const { return mFrequency; }
  XN::Int getOctaveCount() const { return mOctaveCount; }
  XN::Int getSeed() const { return mSeed; }
  XN::Int getQuality() const { return mQuality; }
  XN::Dbl getLacunarity() const { return mLacunarity; }
  XN::Dbl getPersistence() const { return mPersistence; }
  XN::Dbl getScale() const { return mScale; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  PerlinModuleBase() : Module(0) {}

  XN::Dbl mFrequency = 1.0;
  XN::Int mOctaveCount = 6;
  XN::Int mSeed = 0;
  XN::Int mQuality = QUALITY_MEDIUM;
  XN::Dbl mLacunarity = 2.0;
  XN::Dbl mPersistence = 0.5;
  XN::Dbl mScale = 2.12;
};

// What Perlin and Billow elements copy from their module: the octave table (seeds from the
// module's seed plus the pipeline's seed offset), the quality, and the scale, halved for the
// value-noise qualities.
template <typename BASE> class OctaveElement : public BASE {
 public:
  OctaveElement(const Pipeline<BASE> &pipe, const XN::ULong *, const PerlinModuleBase &m)
      : mOctaves(new OctaveEntry[XN::UInt(m.getOctaveCount())]),
        mOctaveCount(XN::UInt(m.getOctaveCount())),
        mQuality(m.getQuality()),
        mScale(OctaveScale(m.getScale(), m.getQuality())) {
    FillOctaves(mOctaves.get(), mOctaveCount, m.getFrequency(), m.getLacunarity(), m.getPersistence(),
                XN::Int(XN::UInt(m.getSeed()) + XN::UInt(pipe.getSeedOffset())));
  }

 protected:
  std::unique_ptr<OctaveEntry[]> mOctaves;
  XN::UInt mOctaveCount;
  XN::Int mQuality;
  XN::Dbl mScale;
};

template <typename BASE> class PerlinElement : public OctaveElement<BASE> {
 public:
  using OctaveElement<BASE>::OctaveElement;
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    return PerlinSum<BASE::Dimensions>(this->mOctaves.get(), this->mOctaveCount, this->mQuality, this->mScale,
                                       Coordinates(p));
  }
};
template <typename BASE> class BillowElement : public OctaveElement<BASE> {
 public:
  using OctaveElement<BASE>::OctaveElement;
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    return BillowSum<BASE::Dimensions>(this->mOctaves.get(), this->mOctaveCount, this->mQuality, this->mScale,
                                       Coordinates(p));
  }
};
using PerlinElement1D = PerlinElement<PipelineElement1D>;
using PerlinElement2D = PerlinElement<PipelineElement2D>;
using PerlinElement3D = PerlinElement<PipelineElement3D>;
using BillowElement1D = BillowElement<PipelineElement1D>;
using BillowElement2D = BillowElement<PipelineElement2D>;
using BillowElement3D = BillowElement<PipelineElement3D>;

class PerlinModule : public ModuleElements<PerlinModuleBase, PerlinElement1D, PerlinElement2D, PerlinElement3D> {
 public:
  PerlinModule() { mType = MODULE_PERLIN; }
};

class BillowModule : public ModuleElements<PerlinModuleBase, BillowElement1D, BillowElement2D, BillowElement3D> {
 public:
  BillowModule() { mType = MODULE_BILLOW; }
};
}  // namespace noise
