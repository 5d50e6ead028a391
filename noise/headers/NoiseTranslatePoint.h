#pragma once
// TranslatePoint: the source is evaluated at the point moved by a fixed translation,
// (x + tx, y + ty, z + tz); an element uses the components of its own dimension only. One
// source; the translation starts at 0.
#include "NoisePointMove.h"

namespace noise {
struct TranslateAxis {
  static XN::Dbl Apply(XN::Dbl c, XN::Dbl translation) { return c + translation; }
};
template <typename BASE> using TranslatePointElement = PointMoveElement<BASE, TranslateAxis>;
using TranslatePointElement1D = TranslatePointElement<PipelineElement1D>;
using TranslatePointElement2D = TranslatePointElement<PipelineElement2D>;
using TranslatePointElement3D = TranslatePointElement<PipelineElement3D>;

class TranslatePointModule : public ModuleElements<PointMoveModule, TranslatePointElement, TranslatePointModule> {
 public:
  TranslatePointModule() { mType = MODULE_TRANSLATE_POINT; }
  // Where a missing source stops the program.
  static SourcePlace Place();

  void setTranslation(XN::Dbl x, XN::Dbl y, XN::Dbl z) { mAxes = XN::VecD(x, y, z); }
  XN::VecD getTranslation() const { return mAxes; }
};
}  // namespace noise
