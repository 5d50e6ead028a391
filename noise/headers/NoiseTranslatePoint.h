#pragma once
// TranslatePoint: the source is evaluated at the point moved by a fixed translation,
// (x + tx, y + ty, z + tz); an element uses the components of its own dimension only. One
// source; the translation starts at 0.
#include "NoiseScalePoint.h"

namespace noise {
class TranslatePointModule : public PointMoveModule {
 public:
  TranslatePointModule() : PointMoveModule(0.0) { mType = MODULE_TRANSLATE_POINT; }

  void setTranslation(XN::Dbl x, XN::Dbl y, XN::Dbl z) { mAxes = XN::VecD(x, y, z); }
  XN::VecD getTranslation() const { return mAxes; }

  XN::ULong createElement3D(Pipeline3D &pipe) override;
  XN::ULong createElement2D(Pipeline2D &pipe) override;
  XN::ULong createElement1D(Pipeline1D &pipe) override;
};

struct TranslateAxis {
  static XN::Dbl Apply(XN::Dbl c, XN::Dbl translation) { return c + translation; }
};
using TranslatePointElement1D = PointMoveElement<PipelineElement1D, TranslateAxis>;
using TranslatePointElement2D = PointMoveElement<PipelineElement2D, TranslateAxis>;
using TranslatePointElement3D = PointMoveElement<PipelineElement3D, TranslateAxis>;
}  // namespace noise
