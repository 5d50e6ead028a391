#include "NoiseFileForm.h"
#include "NoisePerlin.h"
#include "file/File.h"

namespace noise {
void PerlinModuleBase::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutF32(f, mFrequency);
  f.putInt(mOctaveCount);
  f.putInt(mSeed);
  f.putInt(mQuality);
  PutF32(f, mLacunarity);
  PutF32(f, mPersistence);
  PutF32(f, mScale);
}

void PerlinModuleBase::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  mFrequency = GetF32(f);
  mOctaveCount = f.getInt();
  mSeed = f.getInt();
  mQuality = f.getInt();
  mLacunarity = GetF32(f);
  mPersistence = GetF32(f);
  mScale = GetF32(f);
}
}  // namespace noise
