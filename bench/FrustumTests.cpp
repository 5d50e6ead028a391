// The view frustum's ball and box tests over a million shapes scattered around a perspective
// view, next to a plain loop over the frustum's six world-space planes on the same shapes (a
// shape is outside when it lies entirely beyond one plane). Each iteration runs all shapes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/Frustum.h"
#include "graphics/RenderViewport.h"
#include "math/Random.h"
#include "RandomShapes.h"

using namespace XN;
using XNBench::RandomFlt;
using XNBench::RandomVec;

namespace {
// Count of balls and, separately, of boxes, so one pass makes this many tests of one kind.
constexpr Int FrustumCount = 1000000;

struct FrustumCases {
  FrustumClass frustum;
  std::vector<Ball> balls;
  std::vector<Box> boxes;

  FrustumCases() {
    RenderViewport view;
    view.set(RectI(VecI2(0, 0), VecI2(1920, 1080)), VecI2(1920, 1080), 0.05f, 60, Vec2(0, 1.2f), FOV_Y);
    Matrix cam(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(-3, 1, 2));
    // Runs after view.set, since it reads both the view and its range.
    frustum.setFrom(view, cam, view.range);
    // The fixed seed gives the same shapes on each run. The draws of centre, extent and radius
    // share this generator, so reordering them changes the whole set.
    Random rnd(7, 11);
    for (Int i = 0; i < FrustumCount; i++) {
      Vec c = RandomVec(rnd) * 40, e = RandomVec(rnd);
      balls.emplace_back(std::fabs(RandomFlt(rnd)), c);
      Box b;
      boxes.push_back(b.from(c - e, c + e));
    }
  }
};
// Built on the first call and then shared. The benchmarks call this before their timed loop, which
// keeps construction out of the measurement.
const FrustumCases &FrustumData() {
  static const FrustumCases cases;
  return cases;
}

// Normals point out of the view: a centre 3 beyond a plane rejects a ball of radius 2 but keeps
// one of radius 4. A ball outside near a corner can still pass, as no single plane excludes it.
Bool PlainBall(const FrustumClass &f, const Ball &b) {
  for (const Plane &p : f.planes)
    if (Dot(b.pos - p.pos, p.normal) > b.r) return false;
  return true;
}
Bool PlainBox(const FrustumClass &f, const Box &b) {
  Vec c = (b.min + b.max) * 0.5f, e = (b.max - b.min) * 0.5f;
  // The right side is the box's reach along the normal: planeAbs (0.6, 0.8, 0) with half extents
  // (1, 2, 1) gives 2.2.
  for (Int i = 0; i < 6; i++)
    if (Dot(c - f.planes[i].pos, f.planes[i].normal) > Dot(f.planeAbs[i], e)) return false;
  return true;
}

void FrustumBalls(benchmark::State &state) {
  const FrustumCases &c = FrustumData();
  for (auto _ : state) {
    Int hits = 0;
    for (const Ball &b : c.balls) hits += c.frustum(b);
    // Makes the sum observable, so the compiler cannot drop the tests.
    benchmark::DoNotOptimize(hits);
  }
}
void PlainPlanesBalls(benchmark::State &state) {
  const FrustumCases &c = FrustumData();
  for (auto _ : state) {
    Int hits = 0;
    for (const Ball &b : c.balls) hits += PlainBall(c.frustum, b);
    benchmark::DoNotOptimize(hits);
  }
}
void FrustumBoxes(benchmark::State &state) {
  const FrustumCases &c = FrustumData();
  for (auto _ : state) {
    Int hits = 0;
    for (const Box &b : c.boxes) hits += c.frustum(b);
    benchmark::DoNotOptimize(hits);
  }
}
void PlainPlanesBoxes(benchmark::State &state) {
  const FrustumCases &c = FrustumData();
  for (auto _ : state) {
    Int hits = 0;
    for (const Box &b : c.boxes) hits += PlainBox(c.frustum, b);
    benchmark::DoNotOptimize(hits);
  }
}
}  // namespace

// With a million shapes per iteration, 1 ms reads as 1 ns per shape.
BENCHMARK(FrustumBalls)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPlanesBalls)->Unit(benchmark::kMillisecond);
BENCHMARK(FrustumBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPlanesBoxes)->Unit(benchmark::kMillisecond);
