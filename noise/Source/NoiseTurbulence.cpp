#include "NoiseTurbulence.h"

#include "NoiseFileForm.h"
#include "file/File.h"

namespace noise {
namespace {
XN::ULong CreateIn(Module &m, Pipeline1D &pipe) { return m.createElement1D(pipe); }
XN::ULong CreateIn(Module &m, Pipeline2D &pipe) { return m.createElement2D(pipe); }
XN::ULong CreateIn(Module &m, Pipeline3D &pipe) { return m.createElement3D(pipe); }
}  // namespace

TurbulenceModule::TurbulenceModule() : Module(1) {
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
  mYDistort.setSeed(XN::Int(XN::UInt(seed) + 1u));
  mZDistort.setSeed(XN::Int(XN::UInt(seed) + 2u));
}

void TurbulenceModule::setQuality(XN::Int v) {
  mXDistort.setQuality(v);
  mYDistort.setQuality(v);
  mZDistort.setQuality(v);
}

template <typename ELEMENT, typename PIPE> XN::ULong TurbulenceModule::build(PIPE &pipe) {
  Module *source = getSourceModule(0);
  if (!source) Fatal("Module(unknown)", NOISE_AT("noise\\Source\\NoiseTurbulence"));
  XN::ULong ids[4] = {CreateIn(*source, pipe)};
  PerlinModule *distort[3] = {&mXDistort, &mYDistort, &mZDistort};
  for (XN::Int d = 0; d < ELEMENT::Dimensions; d++) ids[1 + d] = CreateIn(*distort[d], pipe);
  return pipe.addElement(this, new ELEMENT(pipe, ids, mPower));
}

XN::ULong TurbulenceModule::createElement3D(Pipeline3D &pipe) { return build<TurbulenceElement3D>(pipe); }
XN::ULong TurbulenceModule::createElement2D(Pipeline2D &pipe) { return build<TurbulenceElement2D>(pipe); }
XN::ULong TurbulenceModule::createElement1D(Pipeline1D &pipe) { return build<TurbulenceElement1D>(pipe); }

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
