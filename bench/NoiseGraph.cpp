// Loading and building a deep graph whose modules share their sources: a chain of 1,000
// Addition modules, each taking the one before in both slots, over a constant (2^1000 paths
// from the top down). BM_ChainLoad reads the ".modules" image into a module map (creating and
// linking every module, each link searched for cycles); BM_ChainBuild builds the top module's
// 2-D element into a fresh pipeline. Both are expected to take milliseconds: every module is
// looked at once per link and once per build, however many paths lead to it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "NoiseAddition.h"
#include "NoiseConstant.h"
#include "NoiseModuleMap.h"
#include "NoiseReader.h"
#include "NoiseWriter.h"
#include "file/File.h"

using namespace XN;
using namespace noise;

namespace {
constexpr Int Depth = 1000;

Str ChainName(Int i) { return Str(("Sum" + std::to_string(10000 + i)).c_str()); }

// Puts a module into the map under its name.
Module &Put(ModuleMap &map, Module *m, const Str &name) {
  m->mName = name;
  ModuleOverload *entry = map.get(name);
  entry->module = m;
  entry->name = name;
  entry->typeName = TypeNames[m->getType() - 1];
  return *m;
}

// The chain as ".modules" bytes.
const std::vector<Byte> &ChainFile() {
  static const std::vector<Byte> bytes = [] {
    ModuleMap map;
    Put(map, new ConstantModule, ChainName(0));
    for (Int i = 1; i <= Depth; i++) {
      Module &sum = Put(map, new AdditionModule, ChainName(i));
      sum.mSourceNames.New() = ChainName(i - 1);
      sum.mSourceNames.New() = ChainName(i - 1);
    }
    File f;
    f.writeMem();
    NoiseWriter(f).write(map);
    return std::vector<Byte>(f.memData(), f.memData() + f.size());
  }();
  return bytes;
}

void BM_ChainLoad(benchmark::State &state) {
  const std::vector<Byte> &bytes = ChainFile();
  for (auto _ : state) {
    ModuleMap map;
    File f(bytes.data(), Int(bytes.size()));
    NoiseReader(f, map);
    benchmark::DoNotOptimize(map.elms());
  }
  state.SetItemsProcessed(state.iterations() * (Depth + 1));
}

void BM_ChainBuild(benchmark::State &state) {
  const std::vector<Byte> &bytes = ChainFile();
  ModuleMap map;
  File f(bytes.data(), Int(bytes.size()));
  NoiseReader(f, map);
  const Module &top = *map.find(ChainName(Depth))->module;
  for (auto _ : state) {
    Pipeline2D pipe;
    benchmark::DoNotOptimize(top.createElement2D(pipe));
  }
  state.SetItemsProcessed(state.iterations() * (Depth + 1));
}
}  // namespace

BENCHMARK(BM_ChainLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainBuild)->Unit(benchmark::kMillisecond);
