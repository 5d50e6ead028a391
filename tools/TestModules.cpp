/*
 * Builds a small graph of noise modules, streams it with two gradients and a scale into a memory
 * file, and replaces the file on disk only once that succeeded. Enter links a module to sources
 * that already exist, so TerrainGraph enters sources before their users. The write order in
 * TestModulesStep is the file's layout.
 */
#include "TestModules.h"

#include <initializer_list>

#include "GradientList.h"
#include "NoiseClamp.h"
#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseSelect.h"
#include "NoiseWriter.h"
#include "file/File.h"
#include "file/FileChange.h"
#include "file/FileCopy.h"

using namespace XN;
using namespace noise;

namespace {
constexpr Dbl BandLow = -0.069, BandHigh = 0.014;

// Enters module under its name with its sources linked in slot order; the map owns it.
template <typename M> M &Enter(ModuleMap &map, const char *name, std::initializer_list<Module *> sources = {}) {
  M *module = new M;
  module->mName = name;
  for (Module *source : sources) {
    // The count of names so far is the slot, so the name is added only after linking: the first
    // source gets slot 0.
    module->setSourceModule(module->mSourceNames.elms(), source);
    module->mSourceNames.New() = source->mName;
  }
  ModuleOverload &entry = *map.get(Str(name));
  entry.module = module;
  entry.name = name;
  entry.typeName = TypeNames[module->getType() - 1];
  return *module;
}

void TerrainGraph(ModuleMap &map) {
  auto &mountains = Enter<RidgedMultiModule>(map, "mountains");
  mountains.setFrequency(1.5);
  auto &hills = Enter<BillowModule>(map, "hills");
  hills.setFrequency(3);
  hills.setOctaveCount(4);
  auto &low_hills = Enter<ScaleBiasModule>(map, "lowHills", {&hills});
  low_hills.setScale(0.4);
  low_hills.setBias(-0.3);
  auto &chooser = Enter<PerlinModule>(map, "chooser");
  chooser.setFrequency(0.5);
  chooser.setOctaveCount(3);
  // Slot 2 steers: a chooser value below 0 gives lowHills, one above 0 mountains, blended between
  // -0.125 and 0.125.
  auto &terrain = Enter<SelectModule>(map, "terrain", {&low_hills, &mountains, &chooser});
  terrain.setBounds(0, 1000);
  terrain.setEdgeFalloff(0.125);
  auto &clamped = Enter<ClampModule>(map, "clamped", {&terrain});
  clamped.setBounds(-1, 1);
  auto &test1 = Enter<ScaleBiasModule>(map, "Test1", {&clamped});
  // Scale 0.0415 and bias -0.0275 take -1 to -0.069 and 1 to 0.014, which relies on the clamp
  // before it.
  test1.setScale((BandHigh - BandLow) / 2);
  test1.setBias((BandHigh + BandLow) / 2);
}

Memb<Gradient> GradientOf(std::initializer_list<Gradient> points) {
  Memb<Gradient> list;
  for (const Gradient &point : points) list.New() = point;
  return list;
}
}  // namespace

Bool TestModulesStep(const Str &data) {
  ModuleMap map;
  TerrainGraph(map);
  const Memb<Gradient> colour = GradientOf({{BandLow, Color(52, 96, 38, 255)},
                                           {-0.045, Color(78, 128, 52, 255)},
                                           {-0.01, Color(118, 108, 98, 255)},
                                           {0.004, Color(150, 146, 140, 255)},
                                           {BandHigh, Color(244, 246, 250, 255)}});
  const Memb<Gradient> height = GradientOf({{BandLow, Color(0, 0, 0, 0)}, {BandHigh, Color(255, 255, 255, 255)}});
  CreateFolders(data + u"Modules");  // false when it is there already: the write tells
  File f;
  f.writeMem();
  NoiseWriter(f).write(map);
  GradientList::save(colour, f);
  GradientList::save(height, f);
  f.put(Flt(0.125f));
  // Back to the start, so that the copy takes in everything written above.
  f.pos(0);
  // A failed memory write stops here, before the existing file is touched.
  return f.ok() && SafeOverwrite(f, data + u"Modules/Test.modules", nullptr, nullptr, u"@new", nullptr);
}
