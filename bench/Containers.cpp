// Cost of element access through operator[] of Mems and Memb, which in the tutorial program
// (the variant these benchmarks link) checks the index, against the same loops over the raw
// elements (the data pointer of Mems, the untyped core of Memb, which never checks). Three
// patterns, each loop in a function of its own as engine code has it:
//  - Sum: every element in index order up to the count;
//  - Walk: a chain of lookups, each index read from the element before (a cycle through all);
//  - Gather: a sum in the order of a table of shuffled indexes.
// The compiler drops the check of Sum (the index is below the count it loops to); the check of
// Gather stays, and with it the loop cannot be vectorised as the raw one is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "memory/Memb.h"
#include "memory/Mems.h"

using namespace XN;

namespace {
constexpr Int ElementCount = 1 << 16;

std::vector<Int> Shuffled() {
  std::vector<Int> order(ElementCount);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  return order;
}

// Element i holds the index that follows i on one cycle through every element.
template <typename C> void FillCycle(C &c) {
  std::vector<Int> order = Shuffled();
  c.setNum(ElementCount);
  for (Int k = 0; k < ElementCount; k++) c[order[k]] = order[(k + 1) % ElementCount];
}

// Element access by index, checked (the container) or raw.
struct MemsRaw {
  const Int *data;
  Int count;
  MemsRaw(const Mems<Int> &m) : data(m.data()), count(m.elms()) {}
  Int elms() const { return count; }
  Int operator[](Int i) const { return data[i]; }
};
struct MembRaw {
  const _Memb &core;
  MembRaw(const Memb<Int> &m) : core(m) {}
  Int elms() const { return core.elms(); }
  Int operator[](Int i) const { return *static_cast<const Int *>(core[i]); }
};

// The three loops, with one signature: Sum and Walk need no order.
template <typename C> [[gnu::noinline]] Long Sum(const C &c, const std::vector<Int> &) {
  Long sum = 0;
  for (Int i = 0; i < c.elms(); i++) sum += c[i];
  return sum;
}
template <typename C> [[gnu::noinline]] Long Walk(const C &c, const std::vector<Int> &) {
  Int i = 0;
  for (Int step = 0; step < ElementCount; step++) i = c[i];
  return i;
}
template <typename C> [[gnu::noinline]] Long Gather(const C &c, const std::vector<Int> &order) {
  Long sum = 0;
  for (Int i : order) sum += c[i];
  return sum;
}

// Access is the container itself (checked) or its raw view.
template <typename Container, typename Access, Long (*Loop)(const Access &, const std::vector<Int> &)>
void BM_Access(benchmark::State &state) {
  Container m;
  FillCycle(m);
  const Access &access = m;
  std::vector<Int> order = Shuffled();
  for (auto _ : state) benchmark::DoNotOptimize(Loop(access, order));
  state.SetItemsProcessed(state.iterations() * ElementCount);
}
}  // namespace

BENCHMARK(BM_Access<Mems<Int>, Mems<Int>, Sum>)->Name("Mems/Sum/checked");
BENCHMARK(BM_Access<Mems<Int>, MemsRaw, Sum>)->Name("Mems/Sum/raw");
BENCHMARK(BM_Access<Mems<Int>, Mems<Int>, Walk>)->Name("Mems/Walk/checked");
BENCHMARK(BM_Access<Mems<Int>, MemsRaw, Walk>)->Name("Mems/Walk/raw");
BENCHMARK(BM_Access<Mems<Int>, Mems<Int>, Gather>)->Name("Mems/Gather/checked");
BENCHMARK(BM_Access<Mems<Int>, MemsRaw, Gather>)->Name("Mems/Gather/raw");
BENCHMARK(BM_Access<Memb<Int>, Memb<Int>, Sum>)->Name("Memb/Sum/checked");
BENCHMARK(BM_Access<Memb<Int>, MembRaw, Sum>)->Name("Memb/Sum/raw");
BENCHMARK(BM_Access<Memb<Int>, Memb<Int>, Walk>)->Name("Memb/Walk/checked");
BENCHMARK(BM_Access<Memb<Int>, MembRaw, Walk>)->Name("Memb/Walk/raw");
BENCHMARK(BM_Access<Memb<Int>, Memb<Int>, Gather>)->Name("Memb/Gather/checked");
BENCHMARK(BM_Access<Memb<Int>, MembRaw, Gather>)->Name("Memb/Gather/raw");
