// Parameter look-up up a base chain: findParam of 50 names on an object whose parameters are
// spread over itself, its base and the base's base (three objects of about 17 parameters each),
// next to a binary search of one sorted array holding all of them. Each iteration looks up all
// 50 names.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/Object.h"
#include "memory/Sort.h"
#include "string/TextCompare.h"

using namespace XN;

namespace {
constexpr Int LookedUpNames = 50;

struct Chain {
  Object root, base, top;
  std::vector<Str> names;
  Memc<Param> merged;

  Chain() {
    Object *levels[3] = {&top, &base, &root};
    for (Int i = 0; i < LookedUpNames; i++) {
      Param p;
      p.name = Str(("param_" + std::to_string(i * 7919 % 1000)).c_str());
      p.type = PARAM_INT;
      p.value.i = i;
      levels[i % 3]->params.add(p);
      merged.add(p);
      names.push_back(p.name);
    }
    for (Object *o : levels) o->params.sort(ParamCompare);
    merged.sort(ParamCompare);
    base.base(&root);
    top.base(&base);
  }
};

Int NameCompare(const Param &p, const Str &name) { return Compare(p.name, name); }

void BM_FindParamChain(benchmark::State &state) {
  Chain chain;
  for (auto _ : state)
    for (const Str &name : chain.names) benchmark::DoNotOptimize(chain.top.findParam(name));
}
BENCHMARK(BM_FindParamChain);

void BM_FindParamMergedArray(benchmark::State &state) {
  Chain chain;
  for (auto _ : state)
    for (const Str &name : chain.names) {
      Int index;
      benchmark::DoNotOptimize(chain.merged.binarySearch(&name, index, NameCompare) ? &chain.merged[index] : nullptr);
    }
}
BENCHMARK(BM_FindParamMergedArray);
}  // namespace
