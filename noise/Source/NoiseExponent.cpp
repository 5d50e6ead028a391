/*
 * Stores the exponent as f32 behind the base module's data and a zero marker; reading any other
 * marker keeps the current exponent.
 */
#include "NoiseExponent.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
ExponentModule::ExponentModule() { mType = MODULE_EXPONENT; }

SourcePlace ExponentModule::Place() { return NOISE_AT("noise/Source/NoiseExponent"); }

void ExponentModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutF32(f, mExponent);
}

void ExponentModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  mExponent = GetF32(f);
}
}  // namespace noise
