#include "NoiseScalePoint.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
namespace {
constexpr const char *ScalePointFile = "noise\\Source\\NoiseScalePoint";
}

void PointMoveModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutText3(f, mAxes.x, mAxes.y, mAxes.z);
}

void PointMoveModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  GetText3(f, mAxes.x, mAxes.y, mAxes.z);
}

XN::ULong ScalePointModule::createElement3D(Pipeline3D &pipe) {
  return buildElement<ScalePointElement3D>(pipe, NOISE_AT(ScalePointFile), mAxes);
}
XN::ULong ScalePointModule::createElement2D(Pipeline2D &pipe) {
  return buildElement<ScalePointElement2D>(pipe, NOISE_AT(ScalePointFile), mAxes);
}
XN::ULong ScalePointModule::createElement1D(Pipeline1D &pipe) {
  return buildElement<ScalePointElement1D>(pipe, NOISE_AT(ScalePointFile), mAxes);
}
}  // namespace noise
