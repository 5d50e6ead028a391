// MeshOverlay::createWorld cutting a 10 x 10 x 10 box out of a 65 x 65 terrain mesh of hills
// (64 x 64 cells of two triangles, one unit apart) placed by a matrix: the whole cut, from the
// triangles to the overlay's buffer. Times are per cut, in milliseconds.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchMemoryDisplay.h"
#include "game/MeshOverlay.h"
#include "mesh/Mesh.h"

using namespace XN;

namespace {
constexpr Int OverlayBenchRes = 65;

void OverlayBenchTerrain(Mesh &mesh) {
  const Int n = OverlayBenchRes, cells = n - 1;
  MeshBase grid(n * n, 0, cells * cells * 2, 0, VERTEX_POSITION | TRI_VERTICES);
  for (Int y = 0; y < n; y++)
    for (Int x = 0; x < n; x++) grid.position[x + y * n] = Vec(Flt(x), std::sin(Flt(x) * 0.2f) * std::cos(Flt(y) * 0.15f) * 3, Flt(y));
  Int t = 0;
  for (Int y = 0; y < cells; y++)
    for (Int x = 0; x < cells; x++) {
      const Int a = x + y * n;
      grid.triVertices[t++] = VecI(a, a + n, a + 1);
      grid.triVertices[t++] = VecI(a + 1, a + n, a + n + 1);
    }
  mesh.create(0);
  mesh.add(grid);
  mesh.setBox();
}

void MeshOverlayCutTerrain(benchmark::State &state) {
  MemoryDisplay();
  Mesh terrain;
  OverlayBenchTerrain(terrain);
  const Matrix placed(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(100, 0, 200));
  const Matrix box(Vec(5, 0, 0), Vec(0, 5, 0), Vec(0, 0, 5), Vec(132, 0, 232));
  MeshOverlay overlay;
  for (auto _ : state) {
    if (!overlay.createWorld(terrain, nullptr, box, &placed)) state.SkipWithError("nothing cut");
    benchmark::DoNotOptimize(overlay.lods());
  }
  state.counters["triangles"] = overlay.lods() ? overlay.lod(0).render.triCount : 0;
}
BENCHMARK(MeshOverlayCutTerrain)->Unit(benchmark::kMillisecond);
}  // namespace
