// Loading a terrain area from its file against building the same area from noise, side by side
// in each iteration on the calling thread, timed by that thread's processor time (the work,
// whatever the machine's load), on the memory display with the physics object.
//
// BM_AreaLoadAgainstBuild: the build is the streamed world's whole road for one area on the
// tutorial's module file: build (the heights sampled with one row thread, as the world's workers
// sample theirs), stitch (the borders of built neighbours, then the mesh: terrain mesh,
// simplification, buffers) and finish (the physics geometry simplified, cooked, the static
// actor). The load reads the file that area saved (from the page cache): the heightmap, the
// mesh and its buffers, the physics part with its backend mesh made again from the cooked
// stream, and the actor. Counters: build_ms, load_ms per area and ratio = load / build (goal:
// at most 0.5).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchMemoryDisplay.h"
#include "BenchPaths.h"
#include "TerrainArea.h"
#include "ThreadSeconds.h"
#include "TutorialNoise.h"
#include "mesh/Material.h"
#include "physics/Physics.h"

using namespace XN;
using XNBench::ThreadSeconds;

namespace {
Bool LoadAreaFileMaterial(Material &, const Str &, Ptr) { return true; }  // any name loads

void BM_AreaLoadAgainstBuild(benchmark::State &state) {
  NoiseLoadModules(Str((std::string(XNBench::BenchSourceDir()) + "/tests/tutorial/Test.modules").c_str()));
  MemoryDisplay();
  Physics.create(u"Bin/", 0, 0);
  Materials.setLoadUser(LoadAreaFileMaterial, nullptr);
  TerrainAreas.grass = MaterialPtr(u"AreaGrass");
  const std::string folder = std::filesystem::temp_directory_path() / ("xn_bench_area_file_" + std::to_string(getpid()));
  const Str name = Str((folder + "/0, 0").c_str());
  TerrainArea right(VecI2(1, 0)), below(VecI2(0, -1));
  right.build();
  below.build();
  auto build = [&](TerrainArea &area) {
    area.build();
    area.stitch(right.heightmap, below.heightmap);
    area.finish();
  };
  {
    TerrainArea saved(VecI2(0, 0));
    build(saved);
    if (!saved.save(name)) state.SkipWithError("the area file could not be written");
  }
  Dbl built = 0, loaded = 0;
  for (auto _ : state) {
    TerrainArea area(VecI2(0, 0)), from_file(VecI2(0, 0));
    const Dbl start = ThreadSeconds();
    build(area);
    const Dbl middle = ThreadSeconds();
    if (!from_file.load(name)) {
      state.SkipWithError("the area file could not be read");
      break;
    }
    const Dbl end = ThreadSeconds();
    built += middle - start;
    loaded += end - middle;
  }
  const Dbl n = Dbl(state.iterations());
  std::filesystem::remove_all(folder);
  right.unload();
  below.unload();
  TerrainAreas.grass = nullptr;
  Physics.del();
  state.counters["build_ms"] = built / n * 1000;
  state.counters["load_ms"] = loaded / n * 1000;
  state.counters["ratio"] = loaded / built;
}
}  // namespace

BENCHMARK(BM_AreaLoadAgainstBuild)->Unit(benchmark::kMillisecond);
