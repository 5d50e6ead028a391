#include "TutorialNoise.h"

#include "GradientList.h"
#include "NoiseReader.h"
#include "services/Log.h"
#include "file/File.h"
#include "string/TextCompare.h"

using namespace XN;

namespace {
// Every name but "None" (in any case) may have an entry.
Bool NoiseModuleAllowed(noise::ModuleOverload &, const Str &name, Ptr) { return Compare(name, u"None", false) != 0; }

// What a module file that is missing or cannot be read leaves: no modules, no gradient points,
// the scale 0.
void NoiseUnload() {
  NoiseModuleMap.deleteModules();
  NoiseColorGradient.clear();
  NoiseHeightGradient.clear();
  NoisePlaneScale = 0;
}

void LogNotLoaded(const Str &name, const Str &reason) { LogLine(Str(u"Module file \"") + name + u"\" not loaded: " + reason); }
}  // namespace

noise::ModuleMap NoiseModuleMap(64, NoiseModuleAllowed);
Memb<noise::Gradient> NoiseColorGradient(32);
Memb<noise::Gradient> NoiseHeightGradient(32);
Flt NoisePlaneScale = 0.125f;

void NoiseLoadModules(Str name) {
  NoiseUnload();
  File f;
  if (!f.read(name)) return;
  // The graph is walked before it is read: the reader stops the program on a damaged one.
  Str damage;
  if (!noise::NoiseReader::check(f, damage)) return LogNotLoaded(name, damage);
  noise::NoiseReader(f, NoiseModuleMap);
  Flt scale = 0;
  if (noise::GradientList::load(NoiseColorGradient, f) && noise::GradientList::load(NoiseHeightGradient, f) && f.get(scale)) {
    NoisePlaneScale = scale;
    return;
  }
  NoiseUnload();
  LogNotLoaded(name, u"Gradients or plane scale cut short");
}

Memc<Str> NoiseModuleNames() {
  Memc<Str> names;
  NoiseModuleMap.lock();
  for (Int i = 0; i < NoiseModuleMap.elms(); i++) names.New() = NoiseModuleMap[i]->name;
  NoiseModuleMap.unlock();
  return names;
}
