/*
 * Keeps three distortion noises, one per axis, in step: the setters give them the same frequency,
 * octave count and quality, but consecutive seeds. Because of that, the file needs the settings of
 * the x noise alone, and read restores the other two through the setters.
 */
#include "NoiseTurbulence.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
TurbulenceModule::TurbulenceModule() {
  mType = MODULE_TURBULENCE;
  setRoughness(3);
  setSeed(0);
}

void TurbulenceModule::setFrequency(XN::Dbl v) {
  mXDistort.setFrequency(v);
  mYDistort.setFrequency(v);
  mZDistort.setFrequency(v);
}

void TurbulenceModule::setRoughness(XN::Int octaves) {
  mXDistort.setOctaveCount(octaves);
  mYDistort.setOctaveCount(octaves);
  mZDistort.setOctaveCount(octaves);
}

void TurbulenceModule::setSeed(XN::Int seed) {
  mXDistort.setSeed(seed);
  // Distinct seeds keep the axes from getting the same noise; the unsigned sum wraps at the
  // largest seed instead of overflowing.
  mYDistort.setSeed(XN::Int(XN::UInt(seed) + 1u));
  mZDistort.setSeed(XN::Int(XN::UInt(seed) + 2u));
}

void TurbulenceModule::setQuality(XN::Int v) {
  mXDistort.setQuality(v);
  mYDistort.setQuality(v);
  mZDistort.setQuality(v);
}

SourcePlace TurbulenceModule::Place() { return NOISE_AT("noise/Source/NoiseTurbulence"); }

void TurbulenceModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutF32(f, mPower);
  f.putInt(mXDistort.getOctaveCount());
  f.putInt(mXDistort.getSeed());
  PutF32(f, mXDistort.getFrequency());
  f.putInt(mXDistort.getQuality());
}

void TurbulenceModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  mPower = GetF32(f);
  setRoughness(f.getInt());
  setSeed(f.getInt());
  setFrequency(GetF32(f));
  setQuality(f.getInt());
}
}  // namespace noise
