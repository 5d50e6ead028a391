/*
 * An element copies scale and bias from its module when it is built and applies them to its
 * source's value, by point or by row, so later setter calls don't reach elements already built.
 */
#pragma once
// ScaleBias: maps its source's value linearly, value * scale + bias. One source; the defaults
// (scale 1, bias 0) give the source unchanged.
#include "NoiseModule.h"

namespace noise {
template <typename BASE> class ScaleBiasElement;

class ScaleBiasModule : public ModuleElements<SlotModule<1>, ScaleBiasElement, ScaleBiasModule> {
 public:
  ScaleBiasModule() { mType = MODULE_SCALE_BIAS; }
  // Where a missing source stops the program.
  static SourcePlace Place();

  void setScale(XN::Dbl v) { mScale = v; }
  void setBias(XN::Dbl v) { mBias = v; }
  XN::Dbl getScale() const { return mScale; }
  XN::Dbl getBias() const { return mBias; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Dbl mScale = 1.0;
  XN::Dbl mBias = 0.0;
};

template <typename BASE> class ScaleBiasElement : public BASE {
 public:
  ScaleBiasElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const ScaleBiasModule &m)
      : mSource(pipe, ids[0]), mScale(m.getScale()), mBias(m.getBias()) {}
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override {
    // With scale 2 and bias -1, a source value of 0.75 gives 0.5. getRow must keep this same
    // arithmetic, since both forms have to give identical values.
    return mSource.value(p, cache) * mScale + mBias;
  }
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override {
    const XN::Dbl *values = mSource.row(x, rest, mask, cache);
    // Only the samples in mask are written: out can be this element's cached row, where other
    // samples may already hold values computed for another caller.
    ForRowSamples(mask, [&](XN::Int i) { out[i] = values[i] * mScale + mBias; });
  }

 private:
  ElementSource<BASE> mSource;
  XN::Dbl mScale, mBias;
};
using ScaleBiasElement1D = ScaleBiasElement<PipelineElement1D>;
using ScaleBiasElement2D = ScaleBiasElement<PipelineElement2D>;
using ScaleBiasElement3D = ScaleBiasElement<PipelineElement3D>;
}  // namespace noise
