// The tutorial's noise entry points and terrain areas on the tutorial's own module file (the
// data tool's "Test1", written into a temporary folder and loaded with NoiseLoadModules).
//
// BM_Generate2DAgainstPlane: NoiseGenerate2D of a 65 x 65 area and, in the same iteration, the
// plane builder alone on the same module and bounds (both on every processor thread); wall
// times. Counters: generate_ms, plane_ms per area, ratio = generate / plane (goal: within 1.5).
// BM_Generate3DAgainstLoop: NoiseGenerate3D of 64 x 64 x 64 with carving and, in the same
// iteration, a plain loop over the same element making the same samples and writes into a byte
// array; the calling thread's processor time. Counters: generate_ms, loop_ms, ratio (goal:
// within 1.1).
// BM_AreaSteps: one area per iteration on the memory display, every step on the calling thread
// and timed by that thread's processor time (the work, whatever the machine's load), against the
// plane builder making the same area's plane there with one row thread, as the world's workers
// sample theirs: build; stitch (the border copies from built neighbours); finish, step by step:
// the terrain mesh from the heights (normals and occlusion, four levels, read back as CPU
// geometry), its simplification, its buffers' vertex and index data, the physics geometry (the
// first level merged and simplified), the cooking (the worker's part), then the techniques and
// the static actor (the main thread's part). Counters: plane_ms; build_ms, stitch_ms, finish_ms
// and each as a multiple of plane_ms (build_x, stitch_x, finish_x); main_ms, the main thread's
// part of finish; the finish steps' shares of finish (share_mesh, share_simplify,
// share_vertex_data, share_phys_simplify, share_cook, share_techniques, share_actor) and
// simplified_share, the two simplifications' together.
// BM_WorldCellCrossing: a fresh TerrainWorld (radius 3) updated at a cell's middle (the first
// frame: 45 areas built, 37 handed to the workers to be finished), its workers waited for and
// the finished areas completed; then the update that crosses into the next cell, step by step
// (7 built; the cached areas' borders stitched; 7 unloaded and deleted; the 7 newly active areas
// handed to the workers), against the plane builder alone making the 7 new areas' planes on the
// world's threads (those of its build step), each plane with one
// row thread as the areas sample theirs (the median of 5 runs, each crossing's own); then the
// finishing workers waited for and the 7 areas completed. Counters: first_ms (the first update),
// first_shown_ms (from its start until the 37 areas are finished and completed, ready to draw),
// cross_ms (the crossing update), planes_ms, ratio = cross / planes (goal: within 8; first_ms
// under 250 on two processor threads), shown_ms (from the crossing's start until its 7 areas are
// ready to draw), complete_ms (the main thread's part of that: techniques and actors of the 7),
// and each step's share of the crossing (build, stitch, finish, unload; the list moves make the
// rest); also cross_cpu_ms, planes_cpu_ms and their cpu_ratio, and shown_cpu_ms: the processor
// time of all the process's threads (the work, whatever the load).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchMemoryDisplay.h"
#include "NoiseBuilders.h"
#include "TerrainArea.h"
#include "TerrainWorld.h"
#include "TestModules.h"
#include "ThreadSeconds.h"
#include "TutorialNoise.h"
#include "image/Image.h"
#include "mesh/MeshBase.h"
#include "mesh/Material.h"
#include "physics/Physics.h"
#include "platform/CPU.h"
#include "thread/ParallelCall.h"

using namespace XN;
using XNBench::ThreadSeconds;

namespace {
constexpr Int AreaSide = 65, VolumeSide = 64;

// Loads the data tool's module file once for the program.
void LoadTestModules() {
  static const bool loaded = [] {
    const std::string folder = std::filesystem::temp_directory_path() / ("xn_bench_tutorial_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const Str data = Str((folder + "/").c_str());
    const bool written = TestModulesStep(data);
    if (written) NoiseLoadModules(data + u"Modules/Test.modules");
    std::filesystem::remove_all(folder);
    return written;
  }();
  if (!loaded) std::abort();
}

Dbl WallSeconds() { return std::chrono::duration<Dbl>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
Dbl ProcessSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return Dbl(t.tv_sec) + Dbl(t.tv_nsec) * 1e-9;
}
// The plane builder alone over the area cell as NoiseGenerate2D sets it up.
struct AreaPlane {
  std::vector<Dbl> values = std::vector<Dbl>(size_t(AreaSide) * AreaSide);
  noise::PlaneBuilder2D builder;
  // One row thread: the plane sampled on the thread that builds it, as the areas sample theirs.
  explicit AreaPlane(const VecI2 &cell, Int threads = 1) {
    const Dbl s = NoisePlaneScale;
    builder.mDest = values.data();
    builder.mSize = VecI(AreaSide, AreaSide, 1);
    builder.mModule = NoiseModuleMap.find(Str("Test1"))->module;
    builder.mLowerBound = Vec2(Flt(cell.x * s), Flt(-(cell.y + 1) * s));
    builder.mUpperBound = Vec2(Flt((cell.x + 1) * s), Flt(-cell.y * s));
    builder.mThreads = threads;
  }
  Dbl seconds() {
    const Dbl start = WallSeconds();
    builder.build();
    return WallSeconds() - start;
  }
  Dbl threadSeconds() {
    const Dbl start = ThreadSeconds();
    builder.build();
    return ThreadSeconds() - start;
  }
};

void BM_Generate2DAgainstPlane(benchmark::State &state) {
  LoadTestModules();
  Image heights(AreaSide, AreaSide, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  AreaPlane plane(VecI2(3, -2), 0);
  Dbl generate = 0, alone = 0;
  for (auto _ : state) {
    const Dbl start = WallSeconds();
    NoiseGenerate2D(VecI2(3, -2), heights, Str("Test1"));
    generate += WallSeconds() - start;
    alone += plane.seconds();
  }
  const Dbl n = Dbl(state.iterations());
  state.counters["generate_ms"] = generate / n * 1000;
  state.counters["plane_ms"] = alone / n * 1000;
  state.counters["ratio"] = generate / alone;
}

// The samples and writes of NoiseGenerate3D with carving, written out over a byte array.
void PlainVolume(const noise::Pipeline3D &pipe, ULong id, noise::CacheEntry *cache, std::vector<Byte> &voxels) {
  const noise::PipelineElement3D *element = pipe.getElement(id);
  const Int side = VolumeSide;
  const Dbl a = Flt(side * 12.048192771084336), b = Flt(side * 0.83);
  for (Int x = 0; x < side; x++)
    for (Int z = 0; z < side; z++) {
      const Dbl p[3] = {x * (1.0 / side), 1.0, z * (1.0 / side)};
      const Dbl n = std::trunc(Dbl(static_cast<long double>(noise::getElementValue3D(element, id, p, cache)) * a + static_cast<long double>(b)));
      Byte *column = voxels.data() + (size_t(z) * side * side + x) * 4;
      for (Int y = 0; y < side && y < n; y++) column[size_t(y) * side * 4] = y > n - 6 ? 2 : y < n - 8 ? 1 : 3;
      for (Int y = 0; y < side; y++) {
        const Dbl q[3] = {p[0], y * (1.0 / side), p[2]};
        if (noise::getElementValue3D(element, id, q, cache) > 0.8 && column[size_t(y) * side * 4] != 4) column[size_t(y) * side * 4] = 4;
      }
    }
}

void BM_Generate3DAgainstLoop(benchmark::State &state) {
  LoadTestModules();
  Image volume(VolumeSide, VolumeSide, VolumeSide, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  std::vector<Byte> voxels(size_t(VolumeSide) * VolumeSide * VolumeSide * 4);
  noise::Pipeline3D pipe;
  const ULong id = NoiseModuleMap.find(Str("Test1"))->module->createElement3D(pipe);
  noise::CacheHolder cache(pipe.createCache());
  Dbl generate = 0, loop = 0;
  for (auto _ : state) {
    const Dbl start = ThreadSeconds();
    NoiseGenerate3D(VecI(0, 0, 0), volume, Str("Test1"), true);
    const Dbl middle = ThreadSeconds();
    PlainVolume(pipe, id, cache.get(), voxels);
    loop += ThreadSeconds() - middle;
    generate += middle - start;
    benchmark::DoNotOptimize(voxels.data());
  }
  const Dbl n = Dbl(state.iterations());
  state.counters["generate_ms"] = generate / n * 1000;
  state.counters["loop_ms"] = loop / n * 1000;
  state.counters["ratio"] = generate / loop;
}

Bool LoadAreaMaterial(Material &, const Str &, Ptr) { return true; }  // any name loads

void BM_AreaSteps(benchmark::State &state) {
  LoadTestModules();
  MemoryDisplay();
  Physics.create(u"Bin/", 0, 0);
  Materials.setLoadUser(LoadAreaMaterial, nullptr);
  TerrainAreas.grass = MaterialPtr(u"AreaGrass");
  TerrainArea right(VecI2(1, 0)), below(VecI2(0, -1));
  right.build();
  below.build();
  AreaPlane plane(VecI2(0, 0));
  enum { BUILD, STITCH, MESH, SIMPLIFY, VERTEX_DATA, PHYS_SIMPLIFY, COOK, TECHNIQUES, ACTOR, STEPS };
  Dbl spent[STEPS] = {}, alone = 0;
  for (auto _ : state) {
    TerrainArea area(VecI2(0, 0));
    MeshBase geometry;
    // Each step in finish's order, timed on its own.
    auto step = [&](Int index, auto &&call) {
      const Dbl start = ThreadSeconds();
      call();
      spent[index] += ThreadSeconds() - start;
    };
    step(BUILD, [&] { area.build(); });
    step(STITCH, [&] { area.copyBorders(right.heightmap, below.heightmap); });
    step(MESH, [&] { area.terrainMesh(); });
    step(SIMPLIFY, [&] { area.simplifyMesh(); });
    step(VERTEX_DATA, [&] { area.makeVertexData(); });
    step(PHYS_SIMPLIFY, [&] { area.physicsGeometry(geometry); });
    step(COOK, [&] { area.cookPhysics(geometry); });
    step(TECHNIQUES, [&] { area.chooseTechniques(); });
    step(ACTOR, [&] { area.makeActor(); });
    alone += plane.threadSeconds();
    area.unload();
  }
  const Dbl n = Dbl(state.iterations());
  TerrainAreas.grass = nullptr;
  right.unload();
  below.unload();
  Physics.del();
  Dbl finish = 0;
  for (Int i = MESH; i < STEPS; i++) finish += spent[i];
  state.counters["plane_ms"] = alone / n * 1000;
  state.counters["build_ms"] = spent[BUILD] / n * 1000;
  state.counters["stitch_ms"] = spent[STITCH] / n * 1000;
  state.counters["finish_ms"] = finish / n * 1000;
  state.counters["build_x"] = spent[BUILD] / alone;
  state.counters["stitch_x"] = spent[STITCH] / alone;
  state.counters["finish_x"] = finish / alone;
  state.counters["main_ms"] = (spent[TECHNIQUES] + spent[ACTOR]) / n * 1000;
  state.counters["share_mesh"] = spent[MESH] / finish;
  state.counters["share_simplify"] = spent[SIMPLIFY] / finish;
  state.counters["share_vertex_data"] = spent[VERTEX_DATA] / finish;
  state.counters["share_phys_simplify"] = spent[PHYS_SIMPLIFY] / finish;
  state.counters["share_cook"] = spent[COOK] / finish;
  state.counters["share_techniques"] = spent[TECHNIQUES] / finish;
  state.counters["share_actor"] = spent[ACTOR] / finish;
  state.counters["simplified_share"] = (spent[SIMPLIFY] + spent[PHYS_SIMPLIFY]) / finish;
}

void BuildPlane(Ptr plane, Ptr, Int) { static_cast<AreaPlane *>(plane)->builder.build(); }

void BM_WorldCellCrossing(benchmark::State &state) {
  LoadTestModules();
  MemoryDisplay();
  D.viewRange(400);
  Physics.create(u"Bin/", 0, 0);
  Dbl first = 0, first_shown = 0, cross = 0, planes = 0, build = 0, stitch = 0, finish = 0, unload = 0, cross_cpu = 0, planes_cpu = 0;
  Dbl shown = 0, shown_cpu = 0, complete = 0;
  for (auto _ : state) {
    TerrainWorld world;
    world.init();
    Dbl t = WallSeconds();
    world.update(Vec2(32, 32));
    first += WallSeconds() - t;
    world.waitFinished();
    first_shown += WallSeconds() - t;

    // The crossing update's steps, timed one by one.
    const Dbl cross_start = ProcessSeconds();
    Dbl cpu = cross_start;
    t = WallSeconds();
    const Dbl crossing = t;
    world.publishFinished();
    world.cell = world.cellOf(Vec2(96, 32));
    world.queueAreas();
    std::vector<AreaPlane *> fresh;
    for (Int i = 0; i < world.cached.elms(); i++)
      if (world.cached[i]->state == 0) fresh.push_back(new AreaPlane(world.cached[i]->cell));
    world.demote();
    Dbl s = WallSeconds();
    world.buildCached();
    Dbl e = WallSeconds();
    build += e - s;
    world.stitchCached();
    s = WallSeconds();
    stitch += s - e;
    world.promoteOrUnload();
    e = WallSeconds();
    world.unloadFar();
    s = WallSeconds();
    unload += s - e;
    world.removeUnloaded();
    e = WallSeconds();
    world.finishActive();
    s = WallSeconds();
    finish += s - e;
    world.dirty = false;
    cross += s - t;
    cross_cpu += ProcessSeconds() - cpu;

    // Until the crossing's areas are ready to draw: the workers, then the main thread's part.
    world.workers.wait();
    e = WallSeconds();
    const Int completed = world.publishFinished();
    s = WallSeconds();
    complete += s - e;
    shown += s - crossing;
    shown_cpu += ProcessSeconds() - cross_start;

    // The planes on the threads the world's steps use.
    Dbl runs[5], runs_cpu[5];
    for (Int r = 0; r < 5; r++) {
      cpu = ProcessSeconds();
      t = WallSeconds();
      ParallelCall(fresh.data(), Int(fresh.size()), Int(sizeof(AreaPlane *)), BuildPlane, nullptr, Int(Cpu.threads) - 1, true);
      runs[r] = WallSeconds() - t;
      runs_cpu[r] = ProcessSeconds() - cpu;
    }
    std::sort(std::begin(runs), std::end(runs));
    std::sort(std::begin(runs_cpu), std::end(runs_cpu));
    planes += runs[2];
    planes_cpu += runs_cpu[2];
    for (AreaPlane *p : fresh) delete p;
    if (fresh.size() != 7 || completed != 7 || world.active.elms() != 37 || world.cached.elms() != 8) std::abort();
  }
  Physics.del();
  const Dbl n = Dbl(state.iterations());
  state.counters["first_ms"] = first / n * 1000;
  state.counters["first_shown_ms"] = first_shown / n * 1000;
  state.counters["shown_ms"] = shown / n * 1000;
  state.counters["shown_cpu_ms"] = shown_cpu / n * 1000;
  state.counters["complete_ms"] = complete / n * 1000;
  state.counters["cross_ms"] = cross / n * 1000;
  state.counters["planes_ms"] = planes / n * 1000;
  state.counters["ratio"] = cross / planes;
  state.counters["cross_cpu_ms"] = cross_cpu / n * 1000;
  state.counters["planes_cpu_ms"] = planes_cpu / n * 1000;
  state.counters["cpu_ratio"] = cross_cpu / planes_cpu;
  state.counters["share_build"] = build / cross;
  state.counters["share_stitch"] = stitch / cross;
  state.counters["share_finish"] = finish / cross;
  state.counters["share_unload"] = unload / cross;
}
}  // namespace

BENCHMARK(BM_Generate2DAgainstPlane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate3DAgainstLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldCellCrossing)->Unit(benchmark::kMillisecond)->Iterations(3);
