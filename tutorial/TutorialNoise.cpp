#include "TutorialNoise.h"

#include "GradientList.h"
#include "NoiseReader.h"
#include "file/File.h"
#include "string/TextCompare.h"

using namespace XN;

namespace {
// Every name but "None" (in any case) may have an entry.
Bool NoiseModuleAllowed(noise::ModuleOverload &, const Str &name, Ptr) { return Compare(name, u"None", false) != 0; }
}  // namespace

noise::ModuleMap NoiseModuleMap(64, NoiseModuleAllowed);
Memb<noise::Gradient> NoiseColorGradient(32);
Memb<noise::Gradient> NoiseHeightGradient(32);
Flt NoisePlaneScale = 0.125f;

void NoiseLoadModules(Str name) {
  NoiseModuleMap.deleteModules();
  File f;
  if (f.read(name)) noise::NoiseReader(f, NoiseModuleMap);
  // A file that did not open reads as zeros with its ok flag clear: both lists end empty and
  // the scale 0.
  noise::GradientList::load(NoiseColorGradient, f);
  noise::GradientList::load(NoiseHeightGradient, f);
  Flt scale = 0;
  f.get(scale);
  NoisePlaneScale = scale;
}

Memc<Str> NoiseModuleNames() {
  Memc<Str> names;
  NoiseModuleMap.lock();
  for (Int i = 0; i < NoiseModuleMap.elms(); i++) names.New() = NoiseModuleMap[i]->name;
  NoiseModuleMap.unlock();
  return names;
}
