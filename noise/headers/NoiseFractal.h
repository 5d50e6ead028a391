#pragma once
// What the fractal generators (Perlin, Billow, RidgedMulti) share: the parameters of their
// octave tables and the raw-noise scale, and the part of their graph-file payload that holds
// them: the payload version, then frequency, octave count, seed, quality and lacunarity; each
// type writes its own fields after those and the scale last. No sources; the parameters are
// stored as given, without tests.
#include "NoiseGen.h"
#include "NoiseModule.h"

namespace noise {
class FractalModuleBase : public Module {
 public:
  void setFrequency(XN::Dbl v) { mFrequency = v; }
  void setOctaveCount(XN::Int v) { mOctaveCount = v; }
  void setSeed(XN::Int v) { mSeed = v; }
  void setQuality(XN::Int v) { mQuality = v; }
  void setLacunarity(XN::Dbl v) { mLacunarity = v; }
  void setScale(XN::Dbl v) { mScale = v; }
  XN::Dbl getFrequency() const { return mFrequency; }
  XN::Int getOctaveCount() const { return mOctaveCount; }
  XN::Int getSeed() const { return mSeed; }
  XN::Int getQuality() const { return mQuality; }
  XN::Dbl getLacunarity() const { return mLacunarity; }
  XN::Dbl getScale() const { return mScale; }

 protected:
  FractalModuleBase() : Module(0) {}

  // The common part, the payload version 0 and the five shared parameters.
  void writeHead(XN::File &f) const;
  // The same read back; false when the payload version is not 0 (the payload ends there).
  XN::Bool readHead(XN::File &f);

  XN::Dbl mFrequency = 1.0;
  XN::Int mOctaveCount = 6;
  XN::Int mSeed = 0;
  XN::Int mQuality = QUALITY_MEDIUM;
  XN::Dbl mLacunarity = 2.0;
  XN::Dbl mScale = 2.12;
};
}  // namespace noise
