// Filling an outline of edges (MeshBase::edgesToTris: ear clipping sharpest corner first, inside
// tests limited by a cell grid) against the polygon triangulation (Triangulate) of the same star
// outline of 100, 1,000 and 10,000 corners, timed side by side in every iteration (alternating
// which goes first). Reports ms_fill, ms_triangulate and fill_vs_triangulate (fill time over
// triangulation time; the goal is at most 4 at 10,000 corners), and the triangles each made.
#include <benchmark/benchmark.h>

#include <cmath>

#include "SideBySide.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"
#include "mesh/Triangulate.h"

using namespace XN;

namespace {
// A star: corners alternately at radius 1 and 0.6, counter-clockwise; the edges run around it
// with the shape on their left (side bit value 1).
void StarOutline(Int n, Memc<Vec> &poly, MeshBase &edges) {
  edges.create(n, n, 0, 0, EDGE_FLAG);
  for (Int i = 0; i < n; i++) {
    const Dbl a = 6.283185307179586 * i / n, r = (i & 1) ? 0.6 : 1.0;
    poly.add(edges.position[i] = Vec(Flt(r * std::cos(a)), Flt(r * std::sin(a)), 0));
    edges.edgeVertices[i] = VecI2(i, (i + 1) % n);
    edges.edgeFlag[i] = 1;
  }
}

void BM_EdgeLoopFillVsTriangulate(benchmark::State &state) {
  Memc<Vec> poly;
  MeshBase outline, polygon;
  StarOutline(Int(state.range(0)), poly, outline);
  XNBench::SideBySide(
      state,
      [&] {
        outline.edgesToTris(false);
        benchmark::DoNotOptimize(outline.triCount);
      },
      [&] {
        Triangulate(poly, polygon, false);
        benchmark::DoNotOptimize(polygon.triCount);
      },
      "ms_fill", "ms_triangulate", "fill_vs_triangulate");
  state.counters["fill_triangles"] = outline.triCount;
  state.counters["triangulate_triangles"] = polygon.triCount;
}
BENCHMARK(BM_EdgeLoopFillVsTriangulate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace
