// Overlap of tagged shapes through the pair table, next to calling the pair functions directly on
// the same cases: 200000 pairs of each of box-box, box-ball, ball-ball, ball-capsule,
// capsule-capsule, point-box and oriented box-ball, in that order in both runs. Each iteration
// runs all cases.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/BallCuts.h"
#include "geometry/BoxCuts.h"
#include "geometry/CapsuleCuts.h"
#include "geometry/ShapeCuts.h"
#include "math/Random.h"
#include "RandomShapes.h"

using namespace XN;
using XNBench::RandomBox;
using XNBench::RandomFlt;
using XNBench::RandomVec;

namespace {
// Builds seven groups of random shape pairs and counts their overlaps in two ways. CutCases draws
// the shapes into typed vectors, then copies them group by group into two lists of tagged shapes,
// where equal indices form a pair. CutData builds this set once and both benchmarks read it, one
// through the tagged lists and the other through the typed vectors. The hit count goes to
// DoNotOptimize so that the overlap tests can't be dropped as unused.
constexpr Int PerPair = 200000;

// Scales and shifts the random number into the radius: 0.5 gives 1.25.
Ball RandomBall(Random &rnd) { return Ball(RandomFlt(rnd) * 0.5f + 1, RandomVec(rnd)); }
Capsule RandomCapsule(Random &rnd) {
  Capsule c;
  return c.from(RandomFlt(rnd) * 0.2f + 0.5f, RandomVec(rnd), RandomVec(rnd));
}
// The axis is brought to unit length before it goes to setRotate, and the position is assigned
// after the rotation so that it stands whatever setRotate writes.
OBox RandomOBox(Random &rnd) {
  Vec axis = RandomVec(rnd);
  axis.normalize();
  OBox o{RandomBox(rnd), Matrix()};
  o.matrix.setRotate(axis, RandomFlt(rnd));
  o.matrix.pos = RandomVec(rnd);
  return o;
}

struct CutCases {
  std::vector<Box> box_a, box_b, box_c;
  std::vector<Ball> ball_a, ball_b, ball_c, ball_d, ball_e;
  std::vector<Capsule> capsule_a, capsule_b, capsule_c;
  std::vector<Vec> point;
  std::vector<OBox> obox;
  std::vector<Shape> shapes_a, shapes_b;  // the same pairs as shapes, in the same order

  CutCases() {
    // Fixed arguments and a fixed order of draws keep the shapes the same from run to run; adding
    // or moving a draw below changes the shapes that follow.
    Random rnd(3, 17);
    for (Int i = 0; i < PerPair; i++) {
      box_a.push_back(RandomBox(rnd));
      box_b.push_back(RandomBox(rnd));
      box_c.push_back(RandomBox(rnd));
      ball_a.push_back(RandomBall(rnd));
      ball_b.push_back(RandomBall(rnd));
      ball_c.push_back(RandomBall(rnd));
      ball_d.push_back(RandomBall(rnd));
      ball_e.push_back(RandomBall(rnd));
      capsule_a.push_back(RandomCapsule(rnd));
      capsule_b.push_back(RandomCapsule(rnd));
      capsule_c.push_back(RandomCapsule(rnd));
      point.push_back(RandomVec(rnd));
      obox.push_back(RandomOBox(rnd));
    }
    // Appends PerPair pairs, so both vectors must hold at least that many elements. The two lists
    // grow together, which keeps index i of one matched with index i of the other.
    auto add = [this](const auto &a, const auto &b) {
      for (Int i = 0; i < PerPair; i++) {
        shapes_a.emplace_back(a[i]);
        shapes_b.emplace_back(b[i]);
      }
    };
    // The order of these calls must stay that of the loops in CutsPairFunctions. Box-box takes
    // indices 0 to 199999, box-ball starts at 200000, and the seven groups make 1400000 pairs.
    add(box_a, box_b);
    add(box_c, ball_a);
    add(ball_b, ball_c);
    add(ball_d, capsule_a);
    add(capsule_b, capsule_c);
    // Uses box_a a second time, as the direct point-box loop does.
    add(point, box_a);
    add(obox, ball_e);
  }
};
// The first call builds the set. Both benchmarks call this before their timed loop, so the
// building isn't measured.
const CutCases &CutData() {
  static const CutCases cases;
  return cases;
}

void CutsShapeShape(benchmark::State &state) {
  const CutCases &c = CutData();
  for (auto _ : state) {
    Int hits = 0;
    // The kinds of the two shapes are known only at run time here, while the direct loops have
    // their overload of Cuts chosen at compile time.
    for (std::size_t i = 0; i < c.shapes_a.size(); i++) hits += Cuts(c.shapes_a[i], c.shapes_b[i]);
    benchmark::DoNotOptimize(hits);
  }
}
void CutsPairFunctions(benchmark::State &state) {
  const CutCases &c = CutData();
  for (auto _ : state) {
    Int hits = 0;
    for (Int i = 0; i < PerPair; i++) hits += Cuts(c.box_a[i], c.box_b[i]);
    for (Int i = 0; i < PerPair; i++) hits += Cuts(c.box_c[i], c.ball_a[i]);
    for (Int i = 0; i < PerPair; i++) hits += Cuts(c.ball_b[i], c.ball_c[i]);
    for (Int i = 0; i < PerPair; i++) hits += Cuts(c.ball_d[i], c.capsule_a[i]);
    for (Int i = 0; i < PerPair; i++) hits += Cuts(c.capsule_b[i], c.capsule_c[i]);
    for (Int i = 0; i < PerPair; i++) hits += Cuts(c.point[i], c.box_a[i]);
    for (Int i = 0; i < PerPair; i++) hits += Cuts(c.obox[i], c.ball_e[i]);
    benchmark::DoNotOptimize(hits);
  }
}
}  // namespace

BENCHMARK(CutsShapeShape)->Unit(benchmark::kMillisecond);
BENCHMARK(CutsPairFunctions)->Unit(benchmark::kMillisecond);
