// Face refinement against plain implementations of the same rules over plain arrays, written
// here, side by side: MeshBase::mergeCoplanarFaces on a flat grid of 256 x 256 quads (positions
// only; every row of quads merges into one, then rows into larger quads), against a quad-only
// merge (the only rule a quad grid meets) with its own adjacency found through sorted sides; and
// MeshBase::subdivide of a grid of 317 x 317 quads (100,489) over a gentle wave, against a plain
// subdivision of quads by the same face point, edge point and vertex rules. Items are input
// quads; "faces" reports the output's face count. Each iteration starts from a fresh copy, made
// outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/EdgeDist.h"
#include "geometry/Tri.h"
#include "mesh/MeshBase.h"

namespace {
using namespace XN;

constexpr Int RefineMergeSide = 257;      // vertices per side: 256 x 256 quads
constexpr Int RefineSubdivideSide = 318;  // 317 x 317 quads
constexpr Flt RefineEps = 3.5e-5f;

void RefineGrid(MeshBase &m, Int n, Bool wave) {
  m.create(n * n, 0, 0, (n - 1) * (n - 1), 0);
  for (Int i = 0; i < n * n; i++) {
    Flt x = Flt(i % n), y = Flt(i / n);
    m.position[i] = Vec(x, wave ? std::sin(x * 0.1f) * std::cos(y * 0.1f) : 0, y);
  }
  for (Int y = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) m.quadVertices[y * (n - 1) + x] = VecI4(y * n + x, (y + 1) * n + x, (y + 1) * n + x + 1, y * n + x + 1);
}

const MeshBase &RefineInput(Bool merge) {
  static MeshBase flat, wave;
  MeshBase &m = merge ? flat : wave;
  if (!m.vertexCount) RefineGrid(m, merge ? RefineMergeSide : RefineSubdivideSide, !merge);
  return m;
}

using RefineQuad = std::array<Int, 4>;

// The plain mesh: positions and quads.
struct RefineMesh {
  std::vector<Vec> pos;
  std::vector<RefineQuad> quads;
  explicit RefineMesh(const MeshBase &m) : pos(m.position, m.position + m.vertexCount) {
    for (Int q = 0; q < m.quadCount; q++) quads.push_back({m.quadVertices[q].x, m.quadVertices[q].y, m.quadVertices[q].z, m.quadVertices[q].w});
  }
};

// Side s of quad q runs from corner s to s + 1; sides are paired with the side running the
// other way through a sort of (smaller end, larger end, side code). adj[q][s] is the quad across
// (-1 for none); edge_of (when given) numbers the pairs and the open sides in sorted order.
void RefineSides(const RefineMesh &m, std::vector<RefineQuad> &adj, std::vector<RefineQuad> *edge_of, std::vector<std::array<Int, 2>> *edges) {
  struct Side {
    Int lo, hi, code;
  };
  std::vector<Side> sides;
  sides.reserve(m.quads.size() * 4);
  for (size_t q = 0; q < m.quads.size(); q++)
    for (Int s = 0; s < 4; s++) {
      Int a = m.quads[q][size_t(s)], b = m.quads[q][size_t((s + 1) % 4)];
      sides.push_back({std::min(a, b), std::max(a, b), Int(q) * 4 + s});
    }
  std::sort(sides.begin(), sides.end(), [](const Side &a, const Side &b) { return a.lo != b.lo ? a.lo < b.lo : a.hi != b.hi ? a.hi < b.hi : a.code < b.code; });
  adj.assign(m.quads.size(), {-1, -1, -1, -1});
  if (edge_of) edge_of->assign(m.quads.size(), {-1, -1, -1, -1});
  for (size_t i = 0; i < sides.size();) {
    size_t j = i + 1;
    while (j < sides.size() && sides[j].lo == sides[i].lo && sides[j].hi == sides[i].hi) j++;
    const Side &a = sides[i];
    Bool pair = j - i == 2;
    if (pair) {
      const Side &b = sides[i + 1];
      adj[size_t(a.code / 4)][size_t(a.code % 4)] = b.code / 4;
      adj[size_t(b.code / 4)][size_t(b.code % 4)] = a.code / 4;
    }
    if (edge_of)
      for (size_t k = i; k < (pair ? j : i + 1); k++) {
        (*edge_of)[size_t(sides[k].code / 4)][size_t(sides[k].code % 4)] = Int(edges->size());
        if (k == i) {
          const RefineQuad &q = m.quads[size_t(a.code / 4)];
          edges->push_back({q[size_t(a.code % 4)], q[size_t((a.code % 4 + 1) % 4)]});
        }
      }
    i = pair ? j : i + 1;
  }
}

// The quad merge: each quad in order takes in the quads across its sides, from side 3 down,
// while their normals agree within face_cos and the two side corners lie on the merged quad's
// straight sides; the merged quads drop out and the unused vertices go.
void RefineMerge(RefineMesh &m, Flt face_cos) {
  std::vector<RefineQuad> adj;
  RefineSides(m, adj, nullptr, nullptr);
  size_t n = m.quads.size();
  std::vector<Vec> normal(n);
  for (size_t q = 0; q < n; q++) normal[q] = GetNormal(m.pos[size_t(m.quads[q][0])], m.pos[size_t(m.quads[q][1])], m.pos[size_t(m.quads[q][3])]);
  std::vector<char> keep(n, 1);
  auto on = [&](Int x, Int a, Int b) { return DistPointEdge(m.pos[size_t(x)], m.pos[size_t(a)], m.pos[size_t(b)]) <= RefineEps; };
  for (size_t l = 0; l < n; l++)
    for (Int f = 3; keep[l] && f >= 0; f--) {
      RefineQuad &y = m.quads[l];
      Int nb = adj[l][size_t(f)];
      if (nb < 0 || size_t(nb) == l || !keep[size_t(nb)] || Dot(normal[l], normal[size_t(nb)]) < face_cos) continue;
      const RefineQuad &c = m.quads[size_t(nb)];
      Int y0 = y[size_t(f)], y1 = y[size_t((f + 1) % 4)], y2 = y[size_t((f + 2) % 4)], y3 = y[size_t((f + 3) % 4)], i = -1;
      for (Int k = 0; k < 4 && i < 0; k++)
        if (adj[size_t(nb)][size_t(k)] == Int(l) && c[size_t((k + 1) % 4)] == y0 && c[size_t(k)] == y1) i = k;
      if (i < 0) continue;
      Int n2 = c[size_t((i + 2) % 4)], n3 = c[size_t((i + 3) % 4)];
      if (!on(y0, y3, n2) || !on(y1, y2, n3)) continue;
      y[size_t(f)] = n2, y[size_t((f + 1) % 4)] = n3;
      adj[l][size_t(f)] = adj[size_t(nb)][size_t((i + 2) % 4)];
      for (Int k = 0; k < 4; k++) {
        Int z = adj[size_t(nb)][size_t(k)];
        if (z < 0 || size_t(z) == l) continue;
        for (Int &s : adj[size_t(z)])
          if (s == nb) s = Int(l);
      }
      keep[size_t(nb)] = 0;
      f = 4;
    }
  std::vector<RefineQuad> kept;
  std::vector<Int> remap(m.pos.size(), -1);
  for (size_t q = 0; q < n; q++)
    if (keep[q]) {
      kept.push_back(m.quads[q]);
      for (Int v : m.quads[q]) remap[size_t(v)] = 0;
    }
  std::vector<Vec> pos;
  for (size_t v = 0; v < m.pos.size(); v++)
    if (!remap[v]) remap[v] = Int(pos.size()), pos.push_back(m.pos[v]);
  for (RefineQuad &q : kept)
    for (Int &v : q) v = remap[size_t(v)];
  m.pos.swap(pos);
  m.quads.swap(kept);
}

// The plain subdivision of quads: old vertices, one face point per quad, one edge point per
// edge; corners by the closed-fan and open-fan rules.
void RefineSubdivide(RefineMesh &m) {
  std::vector<RefineQuad> adj, edge_of;
  std::vector<std::array<Int, 2>> edges;
  RefineSides(m, adj, &edge_of, &edges);
  size_t V = m.pos.size(), Q = m.quads.size(), E = edges.size();
  std::vector<Vec> pos(V + Q + E), faces(V, Vec(0, 0, 0)), inner(V, Vec(0, 0, 0)), border(V, Vec(0, 0, 0));
  std::vector<Int> face_count(V, 0), inner_count(V, 0), border_count(V, 0);
  std::copy(m.pos.begin(), m.pos.end(), pos.begin());
  for (size_t q = 0; q < Q; q++) {
    const RefineQuad &c = m.quads[q];
    Vec f = (m.pos[size_t(c[0])] + m.pos[size_t(c[1])] + m.pos[size_t(c[2])] + m.pos[size_t(c[3])]) * 0.25f;
    pos[V + q] = f;
    for (Int v : c) faces[size_t(v)] = faces[size_t(v)] + f, face_count[size_t(v)]++;
  }
  // The quads on each edge: the first side met, then the other.
  std::vector<std::array<Int, 2>> edge_faces(E, {-1, -1});
  for (size_t q = 0; q < Q; q++)
    for (Int s = 0; s < 4; s++) {
      std::array<Int, 2> &ef = edge_faces[size_t(edge_of[q][size_t(s)])];
      ef[ef[0] < 0 ? 0 : 1] = Int(q);
    }
  for (size_t e = 0; e < E; e++) {
    Int a = edges[e][0], b = edges[e][1];
    Vec mid = (m.pos[size_t(a)] + m.pos[size_t(b)]) * 0.5f;
    Bool open = edge_faces[e][1] < 0;
    for (Int v : {a, b})
      if (open)
        border[size_t(v)] = border[size_t(v)] + mid, border_count[size_t(v)]++;
      else
        inner[size_t(v)] = inner[size_t(v)] + mid, inner_count[size_t(v)]++;
    pos[V + Q + e] = open ? mid : (mid + (pos[V + size_t(edge_faces[e][0])] + pos[V + size_t(edge_faces[e][1])]) * 0.5f) * 0.5f;
  }
  for (size_t v = 0; v < V; v++) {
    Int n = inner_count[v];
    if (n > 0 && n == face_count[v] && !border_count[v])
      pos[v] = ((faces[v] + inner[v] * 2) / Flt(n) + pos[v] * Flt(n - 3)) / Flt(n);
    else if (border_count[v] == 2 && n == face_count[v] - 1)
      pos[v] = (pos[v] + border[v] * 0.5f) * 0.5f;
  }
  std::vector<RefineQuad> quads(Q * 4);
  for (size_t q = 0; q < Q; q++) {
    const RefineQuad &c = m.quads[q];
    Int f = Int(V + q), e[4];
    for (Int s = 0; s < 4; s++) e[s] = Int(V + Q) + edge_of[q][size_t(s)];
    for (Int k = 0; k < 4; k++) quads[q * 4 + size_t(k)] = {c[size_t(k)], e[k], f, e[(k + 3) % 4]};
  }
  m.pos.swap(pos);
  m.quads.swap(quads);
}

// One benchmark: each iteration copies the input outside the timing (make) and runs the step on
// the copy (run, which gives the output's face count).
template <typename Make, typename Run> void RefineTimed(benchmark::State &state, Bool merge, Make make, Run run) {
  const MeshBase &input = RefineInput(merge);
  Int faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto m = make(input);
    state.ResumeTiming();
    faces = run(m);
    benchmark::DoNotOptimize(faces);
  }
  state.SetItemsProcessed(state.iterations() * input.quadCount);
  state.counters["faces"] = faces;
}
std::unique_ptr<MeshBase> RefineCopy(const MeshBase &input) { return std::make_unique<MeshBase>(input, 0xFFFFFFFF); }
std::unique_ptr<RefineMesh> RefinePlainCopy(const MeshBase &input) { return std::make_unique<RefineMesh>(input); }

void MeshMergeCoplanarGrid(benchmark::State &state) {
  RefineTimed(state, true, RefineCopy, [](std::unique_ptr<MeshBase> &m) { return m->mergeCoplanarFaces(0.99f, -1, false, -1).quadCount; });
}
BENCHMARK(MeshMergeCoplanarGrid)->Unit(benchmark::kMillisecond);

void MeshMergeCoplanarGridPlain(benchmark::State &state) {
  RefineTimed(state, true, RefinePlainCopy, [](std::unique_ptr<RefineMesh> &m) {
    RefineMerge(*m, 0.99f);
    return Int(m->quads.size());
  });
}
BENCHMARK(MeshMergeCoplanarGridPlain)->Unit(benchmark::kMillisecond);

void MeshSubdivideQuads(benchmark::State &state) {
  RefineTimed(state, false, RefineCopy, [](std::unique_ptr<MeshBase> &m) { return m->subdivide().quadCount; });
}
BENCHMARK(MeshSubdivideQuads)->Unit(benchmark::kMillisecond);

void MeshSubdivideQuadsPlain(benchmark::State &state) {
  RefineTimed(state, false, RefinePlainCopy, [](std::unique_ptr<RefineMesh> &m) {
    RefineSubdivide(*m);
    return Int(m->quads.size());
  });
}
BENCHMARK(MeshSubdivideQuadsPlain)->Unit(benchmark::kMillisecond);
}  // namespace
