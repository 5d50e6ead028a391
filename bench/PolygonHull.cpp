// The convex hull of 100,000 random points, next to std::sort of the same points by x then y in
// the same run: the hull is one sort and a linear pass, so it should stay within about twice the
// sort. And ear clipping of star-shaped polygons of 10 to 10,000 corners, reported per n squared
// (the clipping tests every remaining corner against every candidate ear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/PolyClip.h"
#include "math/Random.h"
#include "mesh/MeshBase.h"
#include "mesh/Triangulate.h"

using namespace XN;

namespace {
constexpr Int HullPoints = 100000;

const std::vector<Vec> &HullInput() {
  static const std::vector<Vec> points = [] {
    std::vector<Vec> p;
    Random rnd(3, 5);
    for (Int i = 0; i < HullPoints; i++) p.push_back(Vec(Flt(rnd.next() / 4294967296.0), Flt(rnd.next() / 4294967296.0), 0));
    return p;
  }();
  return points;
}

void BM_ConvexHull2D(benchmark::State &state) {
  const std::vector<Vec> &points = HullInput();
  Memc<Vec> hull;
  for (auto _ : state) {
    ConvexHull2D(hull, points.data(), Int(points.size()));
    benchmark::DoNotOptimize(hull.elms());
  }
}
BENCHMARK(BM_ConvexHull2D)->Unit(benchmark::kMillisecond);

void BM_StdSortPoints(benchmark::State &state) {
  const std::vector<Vec> &points = HullInput();
  std::vector<Vec> work;
  for (auto _ : state) {
    work = points;
    std::sort(work.begin(), work.end(), [](const Vec &a, const Vec &b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_StdSortPoints)->Unit(benchmark::kMillisecond);

// A star: corners alternately at radius 1 and 0.6, counter-clockwise.
void BM_EarClipping(benchmark::State &state) {
  Int n = Int(state.range(0));
  Memc<Vec> poly;
  for (Int i = 0; i < n; i++) {
    Dbl a = 6.283185307179586 * i / n, r = (i & 1) ? 0.6 : 1.0;
    poly.add(Vec(Flt(r * std::cos(a)), Flt(r * std::sin(a)), 0));
  }
  MeshBase mesh;
  for (auto _ : state) {
    Triangulate(poly, mesh, false);
    benchmark::DoNotOptimize(mesh.triCount);
  }
  state.counters["per_n2"] = benchmark::Counter(Dbl(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["triangles"] = mesh.triCount;
}
BENCHMARK(BM_EarClipping)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace
