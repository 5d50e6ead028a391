// Cost of spreading one call over the processor's threads: ParallelCall, which starts and
// ends its temporary threads on every call, against ThreadPool::process, whose workers sleep
// between jobs. The work per index is a single store, so the figures are dispatch cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "thread/ParallelCall.h"
#include "thread/ThreadPool.h"
#include "platform/CPU.h"

using namespace XN;

namespace {
void Touch(Int i, Ptr user, Int thread_index) { static_cast<Int *>(user)[i] = thread_index; }

void BM_ParallelCall(benchmark::State &state) {
  Int elms = Int(state.range(0));
  std::vector<Int> data(elms);
  for (auto _ : state) ParallelCall(elms, Touch, data.data(), Int(Cpu.threads));
  state.SetItemsProcessed(state.iterations() * elms);
}

void BM_ThreadPoolProcess(benchmark::State &state) {
  Int elms = Int(state.range(0));
  std::vector<Int> data(elms);
  ThreadPool pool;
  pool.create(false, Int(Cpu.threads) - 1);  // with the caller: one thread per processor
  for (auto _ : state) pool.process(elms, Touch, data.data());
  state.SetItemsProcessed(state.iterations() * elms);
}
}  // namespace

BENCHMARK(BM_ParallelCall)->Arg(64)->Arg(65536)->UseRealTime();
BENCHMARK(BM_ThreadPoolProcess)->Arg(64)->Arg(65536)->UseRealTime();
