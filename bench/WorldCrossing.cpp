// One cell crossing of a streamed world: World::update on the main thread as the viewer crosses
// from cell (0, 0) to (1, 0) and back (mode 0, range 100, areas of 32 units, a generated world of
// 17 x 17 area files), the loader thread reading the data-only areas; against reading the bytes
// of the same newly needed area files alone on one thread. The loader is waited for, untimed,
// before each side. Counters: ms_crossing (the main thread's update), ms_read (the bytes alone),
// crossing_vs_read (their ratio).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "physics/Physics.h"
#include "support/WorldFolder.h"
#include "world/World.h"

namespace {
using namespace XN;
using BenchClock = std::chrono::steady_clock;

constexpr Int WorldCrossingHalf = 8;

Bool WorldCrossingHasFile(const VecI2 &c) { return std::abs(c.x) <= WorldCrossingHalf && std::abs(c.y) <= WorldCrossingHalf; }

// Waits until no area the centre wants as data is still unread.
void WorldCrossingSettle(WorldClass &world) {
  for (;;) {
    Bool waiting = false;
    {
      SyncLocker locker(world.lock());
      const VecI2 c = world.centre();
      const Int r = world.rangeAreas() + 2;
      for (Int y = c.y - r; y <= c.y + r && !waiting; y++)
        for (Int x = c.x - r; x <= c.x + r && !waiting; x++) {
          const Game::Area *a = world.area(VecI2(x, y));
          waiting = world.targetState(VecI2(x, y)) == 1 && a && a->state == 0;
        }
    }
    if (!waiting) return;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void BM_WorldCellCrossing(benchmark::State &state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "xn_world_XXXXXX").string();
  if (!mkdtemp(pattern.data()) || !XNTest::WriteWorldFolder(pattern + "/World", WorldCrossingHalf) || !Physics.createTry(u"Bin/", 0, 0)) {
    state.SkipWithError("the world folder or the physics could not be made");
    return;
  }
  Dbl ms_update = 0, ms_read = 0;
  Long files = 0;
  {
    WorldClass world;
    world.loadTry(FromUTF8((pattern + "/World").c_str()));
    world.update(Vec2(16, 16));
    WorldCrossingSettle(world);
    Int step = 0;
    std::vector<Str> needed;
    for (auto _ : state) {
      const Vec2 pos(step++ & 1 ? 16 : 16 + 33, 16);
      const VecI2 new_centre(pos.x >= 32 ? 1 : 0, 0);
      // The area files the crossing newly needs: cells of the new square not needed before.
      needed.clear();
      const Int r = world.rangeAreas() + 2;
      for (Int y = new_centre.y - r; y <= new_centre.y + r; y++)
        for (Int x = new_centre.x - r; x <= new_centre.x + r; x++) {
          const VecI2 cell(x, y);
          const Game::Area *a = world.area(cell);
          const Int d2 = (x - new_centre.x) * (x - new_centre.x) + (y - new_centre.y) * (y - new_centre.y);
          if (WorldCrossingHasFile(cell) && d2 <= world.cacheD2() && (!a || a->state == 0)) needed.push_back(world.areaFile(cell));
        }
      BenchClock::time_point t0 = BenchClock::now();
      world.update(pos);
      ms_update += std::chrono::duration<Dbl, std::milli>(BenchClock::now() - t0).count();
      WorldCrossingSettle(world);
      t0 = BenchClock::now();
      for (const Str &name : needed) {
        File f;
        if (!f.read(name)) continue;
        std::vector<Byte> bytes(size_t(f.size()));
        f.get(bytes.data(), Int(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
      }
      ms_read += std::chrono::duration<Dbl, std::milli>(BenchClock::now() - t0).count();
      files += Long(needed.size());
    }
    world.del(false);
  }
  Physics.del();
  std::filesystem::remove_all(pattern);
  const Dbl n = Dbl(state.iterations());
  state.counters["ms_crossing"] = ms_update / n;
  state.counters["ms_read"] = ms_read / n;
  state.counters["files"] = Dbl(files) / n;
  state.counters["crossing_vs_read"] = ms_read > 0 ? ms_update / ms_read : 0;
}
BENCHMARK(BM_WorldCellCrossing)->Iterations(40)->Unit(benchmark::kMillisecond);
}  // namespace
