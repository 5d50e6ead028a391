#pragma once
// ScalePoint: the source is evaluated at the point scaled axis by axis, (x sx, y sy, z sz); an
// element uses the scales of its own dimension only. One source; the scales start at 1.
#include "NoiseModule.h"
#include "math/Vec.h"

namespace noise {
// The base of ScalePoint and TranslatePoint: one source, and one number per axis that moves the
// point before the source is evaluated. A graph file holds the three numbers as one text.
class PointMoveModule : public SlotModule<1> {
 public:
  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  explicit PointMoveModule(XN::Dbl start) : mAxes(start, start, start) {}

  XN::VecD mAxes;
};

class ScalePointModule : public PointMoveModule {
 public:
  ScalePointModule() : PointMoveModule(1.0) { mType = MODULE_SCALE_POINT; }

  void setScale(XN::Dbl x, XN::Dbl y, XN::Dbl z) { mAxes = XN::VecD(x, y, z); }
  XN::VecD getScale() const { return mAxes; }

  XN::ULong createElement3D(Pipeline3D &pipe) override;
  XN::ULong createElement2D(Pipeline2D &pipe) override;
  XN::ULong createElement1D(Pipeline1D &pipe) override;
};

// An element that evaluates its source at its point moved axis by axis: coordinate d becomes
// MOVE::Apply(coordinate, k[d]), with the first components of k kept when the element is built.
template <typename BASE, typename MOVE> class PointMoveElement : public BASE {
  static constexpr XN::Int D = BASE::Dimensions;

 public:
  PointMoveElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const XN::VecD &k) : mSource(pipe, ids[0]) {
    const XN::Dbl all[3] = {k.x, k.y, k.z};
    for (XN::Int d = 0; d < D; d++) mK[d] = all[d];
  }
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override {
    const XN::Dbl *c = Coordinates(p);
    XN::Dbl moved[D];
    for (XN::Int d = 0; d < D; d++) moved[d] = MOVE::Apply(c[d], mK[d]);
    if constexpr (D == 1) {
      return mSource.value(moved[0], cache);
    } else {
      return mSource.value(moved, cache);
    }
  }

 private:
  ElementSource<BASE> mSource;
  XN::Dbl mK[D];
};

struct ScaleAxis {
  static XN::Dbl Apply(XN::Dbl c, XN::Dbl scale) { return c * scale; }
};
using ScalePointElement1D = PointMoveElement<PipelineElement1D, ScaleAxis>;
using ScalePointElement2D = PointMoveElement<PipelineElement2D, ScaleAxis>;
using ScalePointElement3D = PointMoveElement<PipelineElement3D, ScaleAxis>;
}  // namespace noise
