// Overlap of two axis-aligned boxes and the bounds of an oriented box over a million random
// cases, next to Bullet's TestAabbAgainstAabb2 and btTransformAabb on the same cases (converted
// to Bullet's types beforehand). Each iteration runs all cases.
#include <benchmark/benchmark.h>

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransform.h>

#include <vector>

#include "geometry/Box.h"
#include "geometry/BoxCuts.h"
#include "math/Angles.h"
#include "math/Matrix.h"
#include "math/Random.h"
#include "RandomShapes.h"

using namespace XN;
using XNBench::RandomBox;
using XNBench::RandomFlt;
using XNBench::RandomVec;

namespace {
constexpr Int BoxCount = 1000000;

btVector3 Bt(const Vec &v) { return btVector3(v.x, v.y, v.z); }

// Element i of every vector belongs to case i, so all the vectors must grow together, once per
// pass of the constructor's loop.
struct BoxCases {
  std::vector<Box> a, b;
  std::vector<OBox> oboxes;
  std::vector<btVector3> bt_a_min, bt_a_max, bt_b_min, bt_b_max, bt_local_min, bt_local_max;
  std::vector<btTransform> bt_frames;

  BoxCases() {
    // One generator feeds all the draws in sequence, so adding, removing or reordering a draw
    // changes the cases after it, for both sides alike.
    Random rnd(5, 13);
    for (Int i = 0; i < BoxCount; i++) {
      a.push_back(RandomBox(rnd));
      b.push_back(RandomBox(rnd));
      OBox o;
      o.box = RandomBox(rnd);
      o.matrix.setRotate(NormalizedCopy(RandomVec(rnd)), RandomFlt(rnd) * 2);
      o.matrix.pos = RandomVec(rnd);
      oboxes.push_back(o);
      bt_a_min.push_back(Bt(a[i].min));
      bt_a_max.push_back(Bt(a[i].max));
      bt_b_min.push_back(Bt(b[i].min));
      bt_b_max.push_back(Bt(b[i].max));
      bt_local_min.push_back(Bt(o.box.min));
      bt_local_max.push_back(Bt(o.box.max));
      // Bullet's basis is column-major against ours: its rows are our columns.
      const Matrix &m = o.matrix;
      // btMatrix3x3 takes its nine values row by row. With this order the local point (1, 0, 0)
      // maps to (m.x.x, m.x.y, m.x.z) + m.pos, our x axis plus the position; passing the axes as
      // rows would give the inverse rotation.
      bt_frames.emplace_back(btMatrix3x3(m.x.x, m.y.x, m.z.x, m.x.y, m.y.y, m.z.y, m.x.z, m.y.z, m.z.z), Bt(m.pos));
    }
  }
};
// Built on the first call and then shared. Each benchmark calls this before its loop, which keeps
// the building out of the timings.
const BoxCases &BoxData() {
  static const BoxCases cases;
  return cases;
}

void CutsBoxBox(benchmark::State &state) {
  const BoxCases &c = BoxData();
  for (auto _ : state) {
    Int hits = 0;
    // Summing the results makes every call count towards a value that DoNotOptimize keeps, so the
    // compiler cannot drop the tests.
    for (Int i = 0; i < BoxCount; i++) hits += Cuts(c.a[i], c.b[i]);
    benchmark::DoNotOptimize(hits);
  }
}
void BulletTestAabbAgainstAabb2(benchmark::State &state) {
  const BoxCases &c = BoxData();
  for (auto _ : state) {
    Int hits = 0;
    for (Int i = 0; i < BoxCount; i++) hits += TestAabbAgainstAabb2(c.bt_a_min[i], c.bt_a_max[i], c.bt_b_min[i], c.bt_b_max[i]);
    benchmark::DoNotOptimize(hits);
  }
}
void BoundsOfOBox(benchmark::State &state) {
  const BoxCases &c = BoxData();
  for (auto _ : state) {
    Flt sum = 0;
    Box b;
    for (Int i = 0; i < BoxCount; i++) sum += b.from(c.oboxes[i]).max.x;
    benchmark::DoNotOptimize(sum);
  }
}
void BulletTransformAabb(benchmark::State &state) {
  const BoxCases &c = BoxData();
  for (auto _ : state) {
    btScalar sum = 0;
    btVector3 min, max;
    for (Int i = 0; i < BoxCount; i++) {
      // The margin of 0 leaves the bounds unenlarged; min and max are outputs, overwritten for
      // each case.
      btTransformAabb(c.bt_local_min[i], c.bt_local_max[i], 0, c.bt_frames[i], min, max);
      sum += max.x();
    }
    benchmark::DoNotOptimize(sum);
  }
}
}  // namespace

// With a million cases per iteration, a reported millisecond equals one nanosecond per case.
BENCHMARK(CutsBoxBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BulletTestAabbAgainstAabb2)->Unit(benchmark::kMillisecond);
BENCHMARK(BoundsOfOBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BulletTransformAabb)->Unit(benchmark::kMillisecond);
