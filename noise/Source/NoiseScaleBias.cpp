/*
 * Stores scale and bias after the base module's data, behind an int; on reading, any int but 0
 * leaves both unchanged.
 */
#include "NoiseScaleBias.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
SourcePlace ScaleBiasModule::Place() { return NOISE_AT("noise/Source/NoiseScaleBias"); }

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
