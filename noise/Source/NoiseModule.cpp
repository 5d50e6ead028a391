#include "NoiseModule.h"

#include <cstdint>
#include <vector>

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

// The modules a cycle search has reached: addresses in a power-of-two table with open
// addressing, grown at half load, so that a look-up allocates nothing.
class ReachedModules {
 public:
  // True when m is new (it is kept from now on); false when it was reached before.
  bool add(const Module *m) {
    if (2 * (mCount + 1) > mSlots.size()) grow();
    for (std::size_t i = spot(m);; i = (i + 1) & (mSlots.size() - 1)) {
      if (mSlots[i] == m) return false;
      if (!mSlots[i]) {
        mSlots[i] = m;
        mCount++;
        return true;
      }
    }
  }

 private:
  std::size_t spot(const Module *m) const {  // Fibonacci hashing of the address
    return std::size_t((std::uint64_t(std::uintptr_t(m)) * 0x9E3779B97F4A7C15ull) >> (64 - mBits));
  }
  void grow() {
    std::vector<const Module *> old(std::size_t(1) << ++mBits, nullptr);
    old.swap(mSlots);
    mCount = 0;
    for (const Module *m : old)
      if (m) add(m);
  }

  std::vector<const Module *> mSlots;
  std::size_t mCount = 0;
  int mBits = 5;
};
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
  // Depth first, remembering every module seen: a graph whose modules share sources has
  // exponentially many paths, but each module's slots are compared only once.
  std::vector<const Module *> open{this};
  ReachedModules seen;
  seen.add(this);
  while (!open.empty()) {
    const Module *m = open.back();
    open.pop_back();
    for (XN::UInt i = 0; i < m->mSourceCount; i++) {
      const Module *source = m->mSources[i];
      if (source == target) return true;
      if (source && seen.add(source)) open.push_back(source);
    }
  }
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
  XN::Int names = GetCount(f, 1, NOISE_AT("noise/Source/NoiseModule"));
  for (XN::Int i = 0; i < names; i++) f.getStr(mSourceNames.New());
}
}  // namespace noise
