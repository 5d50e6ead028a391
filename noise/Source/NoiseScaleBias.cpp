#include "NoiseScaleBias.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
namespace {
constexpr const char *ScaleBiasFile = "noise\\Source\\NoiseScaleBias";
}

XN::ULong ScaleBiasModule::createElement3D(Pipeline3D &pipe) {
  return buildElement<ScaleBiasElement3D>(pipe, NOISE_AT(ScaleBiasFile), *this);
}
XN::ULong ScaleBiasModule::createElement2D(Pipeline2D &pipe) {
  return buildElement<ScaleBiasElement2D>(pipe, NOISE_AT(ScaleBiasFile), *this);
}
XN::ULong ScaleBiasModule::createElement1D(Pipeline1D &pipe) {
  return buildElement<ScaleBiasElement1D>(pipe, NOISE_AT(ScaleBiasFile), *this);
}

void ScaleBiasModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutF32(f, mScale);
  PutF32(f, mBias);
}

void ScaleBiasModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  mScale = GetF32(f);
  mBias = GetF32(f);
}
}  // namespace noise
