/*
 * Saves and loads the settings that fractal modules share; readHead must take them in the order
 * writeHead puts them.
 */
#include "NoiseFractal.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
void FractalModuleBase::writeHead(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutF32(f, mFrequency);
  f.putInt(mOctaveCount);
  f.putInt(mSeed);
  f.putInt(mQuality);
  PutF32(f, mLacunarity);
}

// False means the marker was not zero: the settings are unchanged and nothing behind it was read.
XN::Bool FractalModuleBase::readHead(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return false;
  mFrequency = GetF32(f);
  mOctaveCount = f.getInt();
  mSeed = f.getInt();
  mQuality = f.getInt();
  mLacunarity = GetF32(f);
  return true;
}
}  // namespace noise
