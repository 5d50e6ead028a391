#include "NoiseModule.h"

#include "NoiseFileForm.h"

#include "application/SystemMessageBox.h"
#include "file/File.h"

namespace noise {
const char *const TypeNames[ModuleTypes] = {
    "Perlin", "Billow",      "Add",      "Absolute",   "Blend",      "Checkerboard", "Clamp",     "Constant",
    "Curve",  "Exponent",    "Invert",   "Max",        "Min",        "Mul",          "Power",     "Ridgedmulti",
    "ScaleBias", "Select",   "ScalePoint", "Turbulence", "Terrace",  "TranslatePoint", "Voronoi",
};

namespace {
XN::Bool Refuse(const char *text) {
  XN::SystemMessageBox(XN::Str("Param"), XN::Str(text), false);
  return false;
}
}  // namespace

Module::Module(XN::UInt source_count) : mSourceCount(source_count) {
  if (source_count) mSources = new Module *[source_count]();
}

Module::~Module() { delete[] mSources; }

XN::ULong Module::createElement3D(Pipeline3D &) const { return 0; }
XN::ULong Module::createElement2D(Pipeline2D &) const { return 0; }
XN::ULong Module::createElement1D(Pipeline1D &) const { return 0; }

Module *Module::getSourceModule(XN::UInt index) const {
  if (index >= mSourceCount) {
    Refuse("Error out of range");
    return nullptr;
  }
  return mSources[index];
}

XN::Bool Module::setSourceModule(XN::UInt index, Module *module) {
  if (index >= mSourceCount) return Refuse("Error out of range");
  if (!module) return Refuse("Module is NULL, illegal operation");
  if (module == this) return Refuse("Module == this, illegal operation");
  if (module->walkTree(this)) return Refuse("Module can't walk tree, illegal operation");
  mSources[index] = module;
  return true;
}

XN::Bool Module::walkTree(const Module *target) const {
  for (XN::UInt i = 0; i < mSourceCount; i++)
    if (mSources[i] == target) return true;
  for (XN::UInt i = 0; i < mSourceCount; i++)
    if (mSources[i] && mSources[i]->walkTree(target)) return true;
  return false;
}

void Module::write(XN::File &f) const {
  f.putInt(0);
  f.putStr(mName);
  f.putInt(mSourceNames.elms());
  for (XN::Int i = 0; i < mSourceNames.elms(); i++) f.putStr(mSourceNames[i]);
}

void Module::read(XN::File &f) {
  if (f.getInt() != 0) return;
  f.getStr(mName);
  XN::Int names = GetCount(f, 1, NOISE_AT("noise\\Source\\NoiseModule"));
  for (XN::Int i = 0; i < names; i++) f.getStr(mSourceNames.New());
}
}  // namespace noise
