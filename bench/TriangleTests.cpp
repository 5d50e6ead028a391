// The distance of a point to a triangle with its nearest-feature code, and a point swept against
// a triangle, over a million random cases; next to them the textbook routines for the same
// questions written here: the closest point on a triangle by Voronoi regions (Ericson, Real-Time
// Collision Detection, 5.1.5) with the same feature code, and the segment-triangle test of
// Moeller and Trumbore. Each iteration runs all cases.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "RandomShapes.h"
#include "geometry/Tri.h"
#include "geometry/TriCuts.h"
#include "geometry/TriDist.h"
#include "math/Random.h"

using namespace XN;
using XNBench::RandomVec;

namespace {
constexpr Int TriCount = 1000000;

struct TriCases {
  std::vector<Tri> tris;
  std::vector<Vec> points, moves;

  TriCases() {
    Random rnd(7, 11);
    for (Int i = 0; i < TriCount; i++) {
      tris.push_back(Tri().set(RandomVec(rnd), RandomVec(rnd), RandomVec(rnd)));
      points.push_back(RandomVec(rnd));
      moves.push_back(RandomVec(rnd) * 2);
    }
  }
};
const TriCases &TriData() {
  static const TriCases cases;
  return cases;
}

// The closest point on triangle abc to p by the Voronoi regions of its corners and edges; the
// distance to it, and the feature code of the engine's numbering.
Flt TextbookDist(const Vec &p, const Vec &a, const Vec &b, const Vec &c, Int &code) {
  Vec ab = b - a, ac = c - a, ap = p - a, closest;
  Flt d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) {
    code = 1;
    return Dist(p, a);
  }
  Vec bp = p - b;
  Flt d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) {
    code = 2;
    return Dist(p, b);
  }
  Flt vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    code = 5;
    return Dist(p, a + ab * (d1 / (d1 - d3)));
  }
  Vec cp = p - c;
  Flt d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) {
    code = 3;
    return Dist(p, c);
  }
  Flt vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    code = 7;
    return Dist(p, a + ac * (d2 / (d2 - d6)));
  }
  Flt va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    code = 6;
    return Dist(p, b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))));
  }
  Flt denom = 1 / (va + vb + vc);
  code = 9;
  closest = a + ab * (vb * denom) + ac * (vc * denom);
  return Dist(p, closest);
}

// The segment from p to p + move against triangle abc (either side): the fraction of the move
// at the hit.
Bool TextbookSweep(const Vec &p, const Vec &move, const Vec &a, const Vec &b, const Vec &c, Flt &frac) {
  Vec e1 = b - a, e2 = c - a, h = Cross(move, e2);
  Flt det = Dot(e1, h);
  if (det == 0) return false;
  Flt inv = 1 / det;
  Vec s = p - a;
  Flt u = Dot(s, h) * inv;
  if (u < 0 || u > 1) return false;
  Vec q = Cross(s, e1);
  Flt v = Dot(move, q) * inv;
  if (v < 0 || u + v > 1) return false;
  Flt t = Dot(e2, q) * inv;
  if (t < 0 || t > 1) return false;
  frac = t;
  return true;
}

void DistPointTri(benchmark::State &state) {
  const TriCases &c = TriData();
  for (auto _ : state) {
    Flt sum = 0;
    Int codes = 0;
    for (Int i = 0; i < TriCount; i++) {
      Int code;
      sum += Dist(c.points[i], c.tris[i], &code);
      codes += code;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(codes);
  }
  state.SetItemsProcessed(state.iterations() * TriCount);
}

void TextbookDistPointTri(benchmark::State &state) {
  const TriCases &c = TriData();
  for (auto _ : state) {
    Flt sum = 0;
    Int codes = 0;
    for (Int i = 0; i < TriCount; i++) {
      Int code;
      const Tri &t = c.tris[i];
      sum += TextbookDist(c.points[i], t.p[0], t.p[1], t.p[2], code);
      codes += code;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(codes);
  }
  state.SetItemsProcessed(state.iterations() * TriCount);
}

void SweepPointTri(benchmark::State &state) {
  const TriCases &c = TriData();
  for (auto _ : state) {
    Flt sum = 0;
    for (Int i = 0; i < TriCount; i++) {
      Flt frac;
      if (Sweep(c.points[i], c.moves[i], c.tris[i], &frac, nullptr, true)) sum += frac;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * TriCount);
}

void TextbookSweepPointTri(benchmark::State &state) {
  const TriCases &c = TriData();
  for (auto _ : state) {
    Flt sum = 0;
    for (Int i = 0; i < TriCount; i++) {
      Flt frac;
      const Tri &t = c.tris[i];
      if (TextbookSweep(c.points[i], c.moves[i], t.p[0], t.p[1], t.p[2], frac)) sum += frac;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * TriCount);
}
}  // namespace

BENCHMARK(DistPointTri)->Unit(benchmark::kMillisecond);
BENCHMARK(TextbookDistPointTri)->Unit(benchmark::kMillisecond);
BENCHMARK(SweepPointTri)->Unit(benchmark::kMillisecond);
BENCHMARK(TextbookSweepPointTri)->Unit(benchmark::kMillisecond);
