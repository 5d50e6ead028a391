// Collecting the visible areas of a world of 17 x 17 active areas (mode 2, areas of 32 units)
// for one frame: World::drawPrepare (front to back) and drawPrepareUnsorted against a plain loop
// testing every active area's box (ground to 32 units up) against the same frustum, side by side
// in every iteration. The camera stands in the middle, 10 units up, looking along +z tilted
// slightly to the right, with a 90-degree view reaching 256 units. Counters: ns_sorted,
// ns_unsorted, ns_plain (per frame) and their ratios to the plain loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/RenderViewport.h"
#include "math/VecGeometry.h"
#include "string/Utf8.h"
#include "world/World.h"

namespace {
using namespace XN;
using VisibleClock = std::chrono::steady_clock;

void BM_WorldVisibleAreas(benchmark::State &state) {
  std::string folder = (std::filesystem::temp_directory_path() / "xn_world_XXXXXX").string();
  if (!mkdtemp(folder.data()) || !CreateWorld(FromUTF8((folder + "/World").c_str()), WorldSettings())) {
    state.SkipWithError("the world folder could not be made");
    return;
  }
  const Matrix camera_before = CameraMatrix;
  const Flt range_before = D.view.range;
  {
    WorldClass world;
    world.mode(2);
    world.loadTry(FromUTF8((folder + "/World").c_str()));
    Memc<AreaState> states;
    for (Int y = -8; y <= 8; y++)
      for (Int x = -8; x <= 8; x++) states.add(AreaState{VecI2(x, y), 3});
    world.areaSetState(states, false);
    D.view.range = 256;
    Vec forward(0.2f, -0.1f, 1);
    forward.normalize();
    const Vec right = CrossN(Vec(0, 1, 0), forward);
    CameraMatrix = Matrix(right, Cross(forward, right), forward, Vec(16, 10, 16));
    RenderViewport view;
    view.set(RectI(VecI2(0, 0), VecI2(100, 100)), VecI2(100, 100), 0.5f, 256, Vec2(1.5707964f, 1.5707964f), FOV_XY);
    Frustum.setFrom(view, CameraMatrix, 256);
    Memc<Game::Area *> plain;
    Dbl sorted_ns = 0, unsorted_ns = 0, plain_ns = 0;
    Long frames = 0;
    for (auto _ : state) {
      const auto t0 = VisibleClock::now();
      world.drawPrepare();
      const auto t1 = VisibleClock::now();
      world.drawPrepareUnsorted();
      const auto t2 = VisibleClock::now();
      plain.clear();
      const Flt size = world.areaSize();
      for (Game::Area *a : world.active())
        if (Frustum(Box(Vec(a->xy.x * size, 0, a->xy.y * size), Vec((a->xy.x + 1) * size, size, (a->xy.y + 1) * size)))) plain.add(a);
      const auto t3 = VisibleClock::now();
      benchmark::DoNotOptimize(world.visible().elms() + world.visibleUnsorted().elms() + plain.elms());
      sorted_ns += std::chrono::duration<Dbl, std::nano>(t1 - t0).count();
      unsorted_ns += std::chrono::duration<Dbl, std::nano>(t2 - t1).count();
      plain_ns += std::chrono::duration<Dbl, std::nano>(t3 - t2).count();
      frames++;
    }
    state.counters["ns_sorted"] = sorted_ns / frames;
    state.counters["ns_unsorted"] = unsorted_ns / frames;
    state.counters["ns_plain"] = plain_ns / frames;
    state.counters["sorted_vs_plain"] = sorted_ns / plain_ns;
    state.counters["unsorted_vs_plain"] = unsorted_ns / plain_ns;
    state.counters["areas_sorted"] = world.visible().elms();
    state.counters["areas_plain"] = plain.elms();
    world.del(false);
  }
  CameraMatrix = camera_before;
  D.view.range = range_before;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WorldVisibleAreas)->Unit(benchmark::kMicrosecond)->Repetitions(5);
}  // namespace
