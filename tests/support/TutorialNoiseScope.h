#pragma once
// What the tutorial's tests share: the tutorial's noise globals given back to their state
// before any load at the end of a scope, modules put straight into its module map, and
// ".modules" files made from a map, two gradients and a scale.
#include <initializer_list>

#include "GradientList.h"
#include "NoiseModuleMap.h"
#include "NoiseWriter.h"
#include "TutorialNoise.h"
#include "file/File.h"
#include "support/Bytes.h"

namespace XNTest {
// No modules, no gradient points and the scale 0.125, when the scope begins and when it ends.
struct TutorialNoiseScope {
  TutorialNoiseScope() { Reset(); }
  ~TutorialNoiseScope() { Reset(); }
  TutorialNoiseScope(const TutorialNoiseScope &) = delete;
  TutorialNoiseScope &operator=(const TutorialNoiseScope &) = delete;
  static void Reset() {
    NoiseModuleMap.deleteModules();
    NoiseColorGradient.clear();
    NoiseHeightGradient.clear();
    NoisePlaneScale = 0.125f;
  }
};

// Puts module into map under name, as a reader would (the map owns it from then on).
template <typename M> M &PutModule(noise::ModuleMap &map, const char *name, M *module) {
  module->mName = name;
  noise::ModuleOverload *entry = map.get(XN::Str(name));
  entry->module = module;
  entry->name = name;
  if (module->getType() >= 1 && module->getType() <= noise::ModuleTypes) entry->typeName = noise::TypeNames[module->getType() - 1];
  return *module;
}

// Links sources into module's slots in order, keeping its source names in step.
inline void LinkSources(noise::Module &module, std::initializer_list<noise::Module *> sources) {
  XN::UInt slot = 0;
  for (noise::Module *s : sources) {
    module.setSourceModule(slot++, s);
    module.mSourceNames.New() = s->mName;
  }
}

inline XN::Memb<noise::Gradient> GradientOf(std::initializer_list<noise::Gradient> points) {
  XN::Memb<noise::Gradient> list;
  for (const noise::Gradient &g : points) list.New() = g;
  return list;
}

// A ".modules" file: map's graph, the colour and height gradients, the scale.
inline Bytes ModulesFile(const noise::ModuleMap &map, const XN::Memb<noise::Gradient> &colour,
                         const XN::Memb<noise::Gradient> &height, XN::Flt scale) {
  XN::File f;
  f.writeMem();
  noise::NoiseWriter(f).write(map);
  noise::GradientList::save(colour, f);
  noise::GradientList::save(height, f);
  f.put(scale);
  const XN::Byte *data = f.memData();
  return Bytes(data, data + f.size());
}
}  // namespace XNTest
