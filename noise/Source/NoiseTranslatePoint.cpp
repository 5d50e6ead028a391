#include "NoiseTranslatePoint.h"

namespace noise {
namespace {
constexpr const char *TranslatePointFile = "noise\\Source\\NoiseTranslatePoint";
}

XN::ULong TranslatePointModule::createElement3D(Pipeline3D &pipe) {
  return buildElement<TranslatePointElement3D>(pipe, NOISE_AT(TranslatePointFile), mAxes);
}
XN::ULong TranslatePointModule::createElement2D(Pipeline2D &pipe) {
  return buildElement<TranslatePointElement2D>(pipe, NOISE_AT(TranslatePointFile), mAxes);
}
XN::ULong TranslatePointModule::createElement1D(Pipeline1D &pipe) {
  return buildElement<TranslatePointElement1D>(pipe, NOISE_AT(TranslatePointFile), mAxes);
}
}  // namespace noise
