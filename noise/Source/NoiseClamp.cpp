/*
 * Stores both bounds as one text after the base module's data and a zero marker; any other marker
 * leaves the bounds as they were.
 */
#include "NoiseClamp.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
ClampModule::ClampModule() { mType = MODULE_CLAMP; }

SourcePlace ClampModule::Place() { return NOISE_AT("noise/Source/NoiseClamp"); }

void ClampModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutText2(f, mLowerBound, mUpperBound);
}

void ClampModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  GetText2(f, mLowerBound, mUpperBound);
}
}  // namespace noise
