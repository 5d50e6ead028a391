#pragma once
// ScalePoint: the source is evaluated at the point scaled axis by axis, (x sx, y sy, z sz); an
// element uses the scales of its own dimension only. One source; the scales start at 1.
#include "NoisePointMove.h"

namespace noise {
struct ScaleAxis {
  static XN::Dbl Apply(XN::Dbl c, XN::Dbl scale) { return c * scale; }
};
template <typename BASE> using ScalePointElement = PointMoveElement<BASE, ScaleAxis>;
using ScalePointElement1D = ScalePointElement<PipelineElement1D>;
using ScalePointElement2D = ScalePointElement<PipelineElement2D>;
using ScalePointElement3D = ScalePointElement<PipelineElement3D>;

class ScalePointModule : public ModuleElements<PointMoveModule, ScalePointElement, ScalePointModule> {
 public:
  ScalePointModule() {
    mType = MODULE_SCALE_POINT;
    mAxes = XN::VecD(1, 1, 1);
  }
  // Where a missing source stops the program.
  static SourcePlace Place();

  void setScale(XN::Dbl x, XN::Dbl y, XN::Dbl z) { mAxes = XN::VecD(x, y, z); }
  XN::VecD getScale() const { return mAxes; }
};
}  // namespace noise
