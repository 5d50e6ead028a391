// The GUI demo's layout (tools/GuiDemoLayout.h: the demo's nine windows, 94 objects of 17
// kinds): loaded from its "GOBJ" bytes in memory (GuiObjs::load: the objects made, read and
// linked) next to the same objects built in code through the widgets'
// own calls (GuiDemoLayout), each side's objects deleted again within its time. Both run in
// every iteration, alternating which goes first, so a change of the machine's load favours
// neither. Counters: us_load and us_code (microseconds a layout), load_vs_code (load / code;
// the goal is below 2).
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchMemoryDisplay.h"
#include "GuiDemoLayout.h"
#include "file/File.h"
#include "memory/Mems.h"

using namespace XN;

namespace {
// The layout's file as the data tool writes it, without a skin (like both sides here).
Mems<Byte> DemoLayoutBytes() {
  GuiObjLists lists;
  GuiDemoLayout(lists);
  GuiObjs objs;
  objs.create(lists);
  File f;
  f.writeMem();
  objs.save(f, Str());
  Mems<Byte> bytes;
  bytes.setNum(Int(f.size()));
  f.pos(0);
  f.get(bytes.data(), bytes.elms());
  return bytes;
}

void BM_GuiDemoLayoutLoadVsCode(benchmark::State &state) {
  MemoryDisplay();
  const Mems<Byte> bytes = DemoLayoutBytes();
  using Clock = std::chrono::steady_clock;
  Dbl us[2] = {};
  Int i = 0, failed = 0;
  for (auto _ : state) {
    for (Int side : {i & 1, 1 - (i & 1)}) {
      const Clock::time_point t0 = Clock::now();
      if (side) {
        GuiObjLists lists;
        GuiDemoLayout(lists);
        benchmark::DoNotOptimize(lists.windows.elms());
      } else {
        File f(bytes.data(), bytes.elms());
        GuiObjs objs;
        failed += !objs.load(f, Str());
        benchmark::DoNotOptimize(objs.objs.elms());
      }
      us[side] += std::chrono::duration<Dbl, std::micro>(Clock::now() - t0).count();
    }
    i++;
  }
  if (failed) state.SkipWithError("the layout did not load");
  state.counters["us_load"] = us[0] / Dbl(state.iterations());
  state.counters["us_code"] = us[1] / Dbl(state.iterations());
  state.counters["load_vs_code"] = us[1] > 0 ? us[0] / us[1] : 0;
}
BENCHMARK(BM_GuiDemoLayoutLoadVsCode);
}  // namespace
