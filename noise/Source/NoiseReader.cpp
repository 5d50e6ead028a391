#include "NoiseReader.h"

#include "NoiseAbsolute.h"
#include "NoiseAddition.h"
#include "NoiseBlend.h"
#include "NoiseCheckerboard.h"
#include "NoiseClamp.h"
#include "NoiseConstant.h"
#include "NoiseCurve.h"
#include "NoiseExponent.h"
#include "NoiseFileForm.h"
#include "NoiseInvert.h"
#include "NoiseMaximum.h"
#include "NoiseMinimum.h"
#include "NoiseMultiply.h"
#include "NoisePerlin.h"
#include "NoisePower.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseScalePoint.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseTranslatePoint.h"
#include "NoiseTurbulence.h"
#include "NoiseVoronoi.h"
#include "services/ErrorExit.h"
#include "file/File.h"

namespace noise {
namespace {
constexpr const char *ReaderFile = "noise/Source/NoiseReader";

// A new module of the type with its defaults; null for an id that is no type.
Module *CreateModule(XN::UInt type) {
  switch (type) {
    case MODULE_PERLIN: return new PerlinModule;
    case MODULE_BILLOW: return new BillowModule;
    case MODULE_ADDITION: return new AdditionModule;
    case MODULE_ABSOLUTE: return new AbsoluteModule;
    case MODULE_BLEND: return new BlendModule;
    case MODULE_CHECKERBOARD: return new CheckerboardModule;
    case MODULE_CLAMP: return new ClampModule;
    case MODULE_CONSTANT: return new ConstantModule;
    case MODULE_CURVE: return new CurveModule;
    case MODULE_EXPONENT: return new ExponentModule;
    case MODULE_INVERT: return new InvertModule;
    case MODULE_MAXIMUM: return new MaximumModule;
    case MODULE_MINIMUM: return new MinimumModule;
    case MODULE_MULTIPLY: return new MultiplyModule;
    case MODULE_POWER: return new PowerModule;
    case MODULE_RIDGED_MULTI: return new RidgedMultiModule;
    case MODULE_SCALE_BIAS: return new ScaleBiasModule;
    case MODULE_SELECT: return new SelectModule;
    case MODULE_SCALE_POINT: return new ScalePointModule;
    case MODULE_TURBULENCE: return new TurbulenceModule;
    case MODULE_TERRACE: return new TerraceModule;
    case MODULE_TRANSLATE_POINT: return new TranslatePointModule;
    case MODULE_VORONOI: return new VoronoiModule;
    default: return nullptr;
  }
}
}  // namespace

NoiseReader::NoiseReader(XN::File &f, ModuleMap &modules) : mFile(f) {
  if (f.getByte() != GraphFileVersion) Fatal("Input file has wrong version", NOISE_AT(ReaderFile));
  XN::Int count = GetCount(f, MinRecordBytes, NOISE_AT(ReaderFile));
  for (XN::Int i = 0; i < count; i++) {
    readModule(modules);
    if (!f.ok()) Fatal("Input file is damaged", NOISE_AT(ReaderFile));
  }
  modules.lock();
  for (XN::Int i = 0; i < modules.elms(); i++) linkModule(*modules[i], modules);
  modules.unlock();
}

void NoiseReader::readModule(ModuleMap &modules) {
  XN::UInt type = XN::UInt(mFile.getInt()) & 0xFFFF;
  Module *module = CreateModule(type);
  if (!module) Fatal("Invalid module type ID", NOISE_AT(ReaderFile));
  if (module->getType() != type) Fatal("", NOISE_AT(ReaderFile));
  module->read(mFile);
  ModuleOverload &entry = *modules.get(module->mName);
  for (XN::Int i = 0; entry.module && i < mCreated.elms(); i++)
    if (mCreated[i] == entry.module) {
      delete entry.module;
      mCreated.remove(i);
      break;
    }
  mCreated.add(module);
  entry.module = module;
  entry.name = module->mName;
  entry.typeName = TypeNames[type - 1];
}

void NoiseReader::linkModule(ModuleOverload &entry, ModuleMap &modules) {
  if (entry.name.length() < MinNameLength) XN::ErrorExit("ERROR LOADING MODULE");
  Module *module = entry.module;
  if (!module) return;
  for (XN::Int i = 0; i < module->mSourceNames.elms(); i++)
    if (const ModuleOverload *source = modules.find(module->mSourceNames[i])) module->setSourceModule(XN::UInt(i), source->module);
  if (auto *selector = dynamic_cast<TripleSourceModuleBase *>(module))
    if (const ModuleOverload *control = modules.find(selector->mControlModuleName)) module->setSourceModule(2, control->module);
}
}  // namespace noise
