// Mesh simplification: the tutorial's two calls on a 65 x 65 terrain area (the area mesh with
// Mesh::simplify, then the physics mesh with MeshBase::simplify) and the physics settings on
// heightfields of about ten thousand, a hundred thousand and a million triangles over the same
// extent, side by side with a straightforward quadric edge collapse written here (positions
// only, a binary heap, border vertices locked, stopped at the same triangle count) and
// meshoptimizer's meshopt_simplify to the same size (border locked). Counters: output
// triangles, "max_dist" the largest vertical distance of the output (its vertices, edge
// midpoints and triangle centres) to the input heightfield, and on the heightfields "per_tri"
// the time per input triangle (the cost of a triangle should not grow with the mesh) and
// "per_removed" the time per triangle removed: the output stays at 5-7 thousand triangles, so a
// larger input removes a larger share of its triangles (half at 10k, nearly all at 1M). Ours on
// the heightfields also reports "faults", the page faults a call takes (the memory it touches
// fresh from the system: each fault one page, of 4 KB or, in blocks the heap advises so, 2 MB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <utility>
#include <vector>

#include "math/Constants.h"
#include "mesh/Mesh.h"

using namespace XN;

namespace {
Flt BenchHills(Flt x, Flt z) {
  return 2.0f * std::sin(x * 0.11f + 0.3f) * std::cos(z * 0.07f) + 0.7f * std::sin((x + z) * 0.23f) + 0.15f * std::sin(x * 0.9f - z * 0.6f);
}

// (n + 1)^2 vertices over x, z = 0 .. n * step; two up-facing triangles per cell.
void BenchHeightfield(MeshBase &m, Int n, Flt step) {
  Int side = n + 1;
  m.create(side * side, 0, n * n * 2, 0, 0);
  for (Int z = 0; z < side; z++)
    for (Int x = 0; x < side; x++) m.position[z * side + x] = Vec(x * step, BenchHills(x * step, z * step), z * step);
  Int t = 0;
  for (Int z = 0; z < n; z++)
    for (Int x = 0; x < n; x++) {
      Int v = z * side + x;
      m.triVertices[t++] = VecI(v, v + side, v + 1);
      m.triVertices[t++] = VecI(v + 1, v + side, v + side + 1);
    }
}

// The input is a height function, so the output is compared with it straight below each sample.
Flt MaxDistance(const std::vector<Vec> &pos, const std::vector<Int> &indices) {
  Flt worst = 0;
  auto sample = [&](const Vec &p) { worst = std::max(worst, std::fabs(p.y - BenchHills(p.x, p.z))); };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec &a = pos[size_t(indices[i])], &b = pos[size_t(indices[i + 1])], &c = pos[size_t(indices[i + 2])];
    for (const Vec &p : {a, b, c, (a + b) * 0.5f, (b + c) * 0.5f, (c + a) * 0.5f, (a + b + c) / 3}) sample(p);
  }
  return worst;
}
Flt MaxDistance(const MeshBase &m) {
  std::vector<Vec> pos(m.position, m.position + m.vertexCount);
  std::vector<Int> indices;
  for (Int i = 0; i < m.triCount; i++) indices.insert(indices.end(), {m.triVertices[i].x, m.triVertices[i].y, m.triVertices[i].z});
  return MaxDistance(pos, indices);
}

// The yardstick: greedy quadric edge collapse with a binary heap of edge costs (stale entries
// skipped by per-vertex versions), the collapse position the quadric's minimiser (the
// cheaper end or the midpoint when it is singular), refused when a triangle would flip.
class PlainQuadricCollapse {
 public:
  struct Quadric {
    double q[10] = {};
    void add(const Quadric &o) {
      for (int i = 0; i < 10; i++) q[i] += o.q[i];
    }
    double at(const Vec &p) const {
      double x = p.x, y = p.y, z = p.z;
      return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z + 2 * q[6] * y + q[7] * z * z +
             2 * q[8] * z + q[9];
    }
  };

  PlainQuadricCollapse(const MeshBase &m) : pos(m.position, m.position + m.vertexCount), quadric(size_t(m.vertexCount)) {
    vtx_tris.resize(pos.size());
    border.assign(pos.size(), 0);
    version.assign(pos.size(), 0);
    for (Int i = 0; i < m.triCount; i++) {
      tris.push_back(m.triVertices[i]);
      alive.push_back(1);
      const VecI &t = m.triVertices[i];
      Vec n = Cross(pos[size_t(t.x)] - pos[size_t(t.z)], pos[size_t(t.y)] - pos[size_t(t.x)]);
      n.normalize();
      double a = n.x, b = n.y, c = n.z, d = -Dot(n, pos[size_t(t.x)]);
      Quadric q;
      double v[10] = {a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
      std::copy(v, v + 10, q.q);
      for (Int k : {t.x, t.y, t.z}) {
        quadric[size_t(k)].add(q);
        vtx_tris[size_t(k)].push_back(i);
      }
    }
    live = m.triCount;
    // Open edges: used by one triangle only.
    std::vector<std::pair<Int, Int>> edges;
    for (const VecI &t : tris)
      for (int k = 0; k < 3; k++) {
        Int a = (&t.x)[k], b = (&t.x)[(k + 1) % 3];
        edges.emplace_back(std::min(a, b), std::max(a, b));
      }
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size();) {
      size_t j = i;
      while (j < edges.size() && edges[j] == edges[i]) j++;
      if (j - i == 1) border[size_t(edges[i].first)] = border[size_t(edges[i].second)] = 1;
      if (j - i <= 2) push(edges[i].first, edges[i].second);
      i = j;
    }
  }

  void run(Int target) {
    while (live > target && !heap.empty()) {
      Entry e = heap.top();
      heap.pop();
      if (version[size_t(e.a)] != e.va || version[size_t(e.b)] != e.vb) continue;
      if (flips(e.a, e.b, e.p) || flips(e.b, e.a, e.p)) continue;
      collapse(e.a, e.b, e.p);
    }
  }

  void output(std::vector<Int> &indices) const {
    for (size_t i = 0; i < tris.size(); i++)
      if (alive[i]) indices.insert(indices.end(), {tris[i].x, tris[i].y, tris[i].z});
  }

  std::vector<Vec> pos;
  Int live = 0;

 private:
  struct Entry {
    double cost;
    Int a, b, va, vb;
    Vec p;
    bool operator<(const Entry &o) const { return cost > o.cost; }
  };

  void push(Int a, Int b) {
    if (border[size_t(a)] || border[size_t(b)]) return;
    Quadric q = quadric[size_t(a)];
    q.add(quadric[size_t(b)]);
    const double *c = q.q;
    double det = c[0] * (c[4] * c[7] - c[5] * c[5]) - c[1] * (c[1] * c[7] - c[5] * c[2]) + c[2] * (c[1] * c[5] - c[4] * c[2]);
    Vec p;
    if (std::fabs(det) > 1e-12) {
      double rx = -c[3], ry = -c[6], rz = -c[8];
      p = Vec(Flt((rx * (c[4] * c[7] - c[5] * c[5]) - c[1] * (ry * c[7] - c[5] * rz) + c[2] * (ry * c[5] - c[4] * rz)) / det),
              Flt((c[0] * (ry * c[7] - c[5] * rz) - rx * (c[1] * c[7] - c[5] * c[2]) + c[2] * (c[1] * rz - ry * c[2])) / det),
              Flt((c[0] * (c[4] * rz - ry * c[5]) - c[1] * (c[1] * rz - ry * c[2]) + rx * (c[1] * c[5] - c[4] * c[2])) / det));
    } else {
      const Vec options[3] = {pos[size_t(a)], pos[size_t(b)], (pos[size_t(a)] + pos[size_t(b)]) * 0.5f};
      p = options[0];
      for (const Vec &o : options)
        if (q.at(o) < q.at(p)) p = o;
    }
    heap.push({q.at(p), a, b, version[size_t(a)], version[size_t(b)], p});
  }

  bool flips(Int v, Int other, const Vec &p) const {
    for (Int t : vtx_tris[size_t(v)]) {
      if (!alive[size_t(t)]) continue;
      const VecI &f = tris[size_t(t)];
      if (f.x == other || f.y == other || f.z == other) continue;
      Vec c[3] = {pos[size_t(f.x)], pos[size_t(f.y)], pos[size_t(f.z)]};
      Vec before = Cross(c[0] - c[2], c[1] - c[0]);
      c[f.x == v ? 0 : f.y == v ? 1 : 2] = p;
      Vec after = Cross(c[0] - c[2], c[1] - c[0]);
      if (Dot(before, after) <= 0) return true;
    }
    return false;
  }

  void collapse(Int a, Int b, const Vec &p) {
    pos[size_t(a)] = p;
    quadric[size_t(a)].add(quadric[size_t(b)]);
    for (Int t : vtx_tris[size_t(b)]) {
      if (!alive[size_t(t)]) continue;
      VecI &f = tris[size_t(t)];
      if (f.x == a || f.y == a || f.z == a) {
        alive[size_t(t)] = 0;
        live--;
        continue;
      }
      for (Int *c : {&f.x, &f.y, &f.z})
        if (*c == b) *c = a;
      vtx_tris[size_t(a)].push_back(t);
    }
    vtx_tris[size_t(b)].clear();
    version[size_t(a)]++;
    version[size_t(b)] = -1;
    std::vector<Int> near;
    for (Int t : vtx_tris[size_t(a)])
      if (alive[size_t(t)])
        for (Int c : {tris[size_t(t)].x, tris[size_t(t)].y, tris[size_t(t)].z})
          if (c != a) near.push_back(c);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (Int c : near) push(a, c);
  }

  std::vector<Quadric> quadric;
  std::vector<VecI> tris;
  std::vector<char> alive, border;
  std::vector<Int> version;
  std::vector<std::vector<Int>> vtx_tris;
  std::priority_queue<Entry> heap;
};

const Flt AreaStep = 1;

void SimplifyPhysics(MeshBase &m) { m.simplify(1, 0.05f, 1, 1, 1, PI, true, 0, SIMPLIFY_PLANE_MAX); }

// The area mesh as the tutorial's area build thins it, then the mesh it hands to physics.
Int TutorialCalls(const MeshBase &area, MeshBase &physics) {
  Mesh mesh;
  mesh.create(1);
  mesh.parts[0].base.create(area, 0xFFFFFFFF);
  mesh.simplify(1, 0.05f, 1, 0.03f, 0.08f, PI, true, 0, SIMPLIFY_PLANE_MAX);
  physics.create(mesh.parts[0].base, 0xFFFFFFFF);
  SimplifyPhysics(physics);
  return physics.triCount;
}

void BM_TutorialCalls(benchmark::State &state) {
  MeshBase area, physics;
  BenchHeightfield(area, 64, AreaStep);
  for (auto _ : state) benchmark::DoNotOptimize(TutorialCalls(area, physics));
  state.counters["tris"] = physics.triCount;
  state.counters["max_dist"] = MaxDistance(physics);
}
BENCHMARK(BM_TutorialCalls)->Unit(benchmark::kMillisecond);

// The output size of our simplifier, the target of the other two; found once per input size.
// The memory it freed goes back to the system, so that what the others take is as fresh as
// what ours takes at each run (else they would find pages ours had touched).
Int TargetTris(const MeshBase &input, Bool both_calls) {
  static std::map<std::pair<Int, Bool>, Int> found;
  auto [at, added] = found.try_emplace({input.triCount, both_calls}, 0);
  if (added) {
    MeshBase out;
    if (both_calls) {
      at->second = TutorialCalls(input, out);
    } else {
      out.create(input, 0xFFFFFFFF);
      SimplifyPhysics(out);
      at->second = out.triCount;
    }
  }
  malloc_trim(0);
  return at->second;
}

void RunPlain(benchmark::State &state, Int n, Flt step, Bool both_calls) {
  MeshBase input;
  BenchHeightfield(input, n, step);
  Int target = TargetTris(input, both_calls);
  std::vector<Int> indices;
  for (auto _ : state) {
    PlainQuadricCollapse q(input);
    q.run(target);
    indices.clear();
    q.output(indices);
    state.PauseTiming();
    state.counters["tris"] = Flt(indices.size() / 3);
    state.counters["max_dist"] = MaxDistance(q.pos, indices);
    state.ResumeTiming();
  }
}

void RunMeshopt(benchmark::State &state, Int n, Flt step, Bool both_calls) {
  MeshBase input;
  BenchHeightfield(input, n, step);
  Int target = TargetTris(input, both_calls);
  std::vector<unsigned int> src(size_t(input.triCount) * 3), dest(src.size());
  for (Int i = 0; i < input.triCount; i++)
    for (Int k = 0; k < 3; k++) src[size_t(i) * 3 + size_t(k)] = unsigned((&input.triVertices[i].x)[k]);
  size_t count = 0;
  for (auto _ : state)
    count = meshopt_simplify(dest.data(), src.data(), src.size(), &input.position[0].x, size_t(input.vertexCount), sizeof(Vec), size_t(target) * 3,
                             1e30f, meshopt_SimplifyLockBorder, nullptr);
  std::vector<Vec> pos(input.position, input.position + input.vertexCount);
  std::vector<Int> indices(dest.begin(), dest.begin() + std::ptrdiff_t(count));
  state.counters["tris"] = Flt(count / 3);
  state.counters["max_dist"] = MaxDistance(pos, indices);
}

void BM_TutorialCallsPlainQuadric(benchmark::State &state) { RunPlain(state, 64, AreaStep, true); }
BENCHMARK(BM_TutorialCallsPlainQuadric)->Unit(benchmark::kMillisecond);
void BM_TutorialCallsMeshopt(benchmark::State &state) { RunMeshopt(state, 64, AreaStep, true); }
BENCHMARK(BM_TutorialCallsMeshopt)->Unit(benchmark::kMillisecond);

// Heightfields of n x n cells over the area's extent: 71, 224 and 707 give 10,082, 100,352 and
// 999,698 triangles.
void HeightfieldArgs(benchmark::internal::Benchmark *b) { b->Arg(71)->Arg(224)->Arg(707)->Unit(benchmark::kMillisecond); }
Flt HeightfieldStep(Int n) { return 64.0f / Flt(n); }
// Reads the output size from the "tris" counter, which each run sets.
void PerTriangle(benchmark::State &state, Int n) {
  const Dbl input = 2.0 * n * n, removed = input - state.counters["tris"];
  state.counters["per_tri"] = benchmark::Counter(input, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_removed"] = benchmark::Counter(removed, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Heightfield(benchmark::State &state) {
  Int n = Int(state.range(0));
  MeshBase input, out;
  BenchHeightfield(input, n, HeightfieldStep(n));
  malloc_trim(0);  // as for the other two
  auto faults = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Dbl(usage.ru_minflt + usage.ru_majflt);
  };
  const Dbl faults_before = faults();
  for (auto _ : state) {
    out.create(input, 0xFFFFFFFF);
    SimplifyPhysics(out);
  }
  state.counters["faults"] = benchmark::Counter(faults() - faults_before, benchmark::Counter::kAvgIterations);
  state.counters["tris"] = out.triCount;
  state.counters["max_dist"] = MaxDistance(out);
  PerTriangle(state, n);
}
BENCHMARK(BM_Heightfield)->Apply(HeightfieldArgs);
void BM_HeightfieldPlainQuadric(benchmark::State &state) {
  Int n = Int(state.range(0));
  RunPlain(state, n, HeightfieldStep(n), false);
  PerTriangle(state, n);
}
BENCHMARK(BM_HeightfieldPlainQuadric)->Apply(HeightfieldArgs);
void BM_HeightfieldMeshopt(benchmark::State &state) {
  Int n = Int(state.range(0));
  RunMeshopt(state, n, HeightfieldStep(n), false);
  PerTriangle(state, n);
}
BENCHMARK(BM_HeightfieldMeshopt)->Apply(HeightfieldArgs);
}  // namespace
