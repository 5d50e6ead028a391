// Mesh adjacency lists against a plain reference over the same arrays, on a grid of n x n
// vertices cut into two triangles a cell (about 100k and 1M triangles): MeshBase::linkVtxFace
// against a compressed-row build of the faces around each vertex; linkEdgeFace (the mesh's edges
// made beforehand) against that build and a scan of each edge's first end's row; linkedFaces
// from triangle 0 against the same build and a breadth-first search over the faces.
// Each reports "peak_MiB": how far one untimed run raises the process's peak resident memory
// (the heap's free pages returned and the peak reset to the current size first).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "BenchPeakMemory.h"
#include "memory/GroupIndex.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
// The grid mesh of about `triangles` triangles, with its edge list, made once per size.
MeshBase &LinkBenchMesh(Int triangles) {
  static std::map<Int, MeshBase> meshes;
  MeshBase &m = meshes[triangles];
  if (!m.triCount) {
    const Int n = 1 + Int(std::lround(std::sqrt(triangles / 2.0)));
    m.create(n * n, 0, 2 * (n - 1) * (n - 1), 0, 0);
    for (Int i = 0; i < n * n; i++) m.position[i] = Vec(Flt(i % n), 0, Flt(i / n));
    for (Int y = 0; y + 1 < n; y++)
      for (Int x = 0; x + 1 < n; x++) {
        const Int v = y * n + x, t = 2 * (y * (n - 1) + x);
        m.triVertices[t] = VecI(v, v + 1, v + n + 1);
        m.triVertices[t + 1] = VecI(v, v + n + 1, v + n);
      }
    m.setAdjacencies(false, true);
  }
  return m;
}

// The faces around each vertex as compressed rows: row v is faces[start[v]] to faces[start[v + 1]].
struct LinkBenchRows {
  std::vector<Int> start, faces;

  void build(const MeshBase &m) {
    start.assign(size_t(m.vertexCount) + 1, 0);
    for (Int t = 0; t < m.triCount; t++)
      for (Int c : {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z}) start[size_t(c) + 1]++;
    for (size_t v = 1; v < start.size(); v++) start[v] += start[v - 1];
    faces.resize(size_t(start.back()));
    std::vector<Int> fill(start.begin(), start.end() - 1);
    for (Int t = 0; t < m.triCount; t++)
      for (Int c : {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z}) faces[size_t(fill[size_t(c)]++)] = t;
  }
};

// Every edge's face running from its first end to its second and the one running back.
void LinkBenchPlainEdgeFaces(const MeshBase &m, std::vector<VecI2> &out) {
  LinkBenchRows rows;
  rows.build(m);
  out.resize(size_t(m.edgeCount));
  for (Int e = 0; e < m.edgeCount; e++) {
    const Int a = m.edgeVertices[e].x, b = m.edgeVertices[e].y;
    VecI2 found(-1, -1);
    for (Int i = rows.start[size_t(a)]; i < rows.start[size_t(a) + 1]; i++) {
      const Int t = rows.faces[size_t(i)], *v = &m.triVertices[t].x;
      for (Int s = 0; s < 3; s++) {
        if (v[s] == a && v[(s + 1) % 3] == b) found.x = t;
        if (v[s] == b && v[(s + 1) % 3] == a) found.y = t;
      }
    }
    out[size_t(e)] = found;
  }
}

// The faces reached from face through shared vertices, in breadth-first order.
void LinkBenchPlainFlood(const MeshBase &m, Int face, std::vector<Int> &out) {
  LinkBenchRows rows;
  rows.build(m);
  std::vector<Byte> seen(size_t(m.triCount), 0);
  out.assign(1, face);
  seen[size_t(face)] = 1;
  for (size_t i = 0; i < out.size(); i++)
    for (Int c : {m.triVertices[out[i]].x, m.triVertices[out[i]].y, m.triVertices[out[i]].z})
      for (Int j = rows.start[size_t(c)]; j < rows.start[size_t(c) + 1]; j++)
        if (!seen[size_t(rows.faces[size_t(j)])]) {
          seen[size_t(rows.faces[size_t(j)])] = 1;
          out.push_back(rows.faces[size_t(j)]);
        }
}

void BM_MeshLinkVtxFace(benchmark::State &state) {
  const MeshBase &m = LinkBenchMesh(Int(state.range(0)));
  for (auto _ : state) {
    GroupIndex around;
    m.linkVtxFace(around);
    benchmark::DoNotOptimize(around.elm_list);
  }
  state.counters["peak_MiB"] = BenchPeakMiB([&] {
    GroupIndex around;
    m.linkVtxFace(around);
  });
}

void BM_MeshLinkVtxFacePlain(benchmark::State &state) {
  const MeshBase &m = LinkBenchMesh(Int(state.range(0)));
  for (auto _ : state) {
    LinkBenchRows rows;
    rows.build(m);
    benchmark::DoNotOptimize(rows.faces.data());
  }
  state.counters["peak_MiB"] = BenchPeakMiB([&] {
    LinkBenchRows rows;
    rows.build(m);
  });
}

void BM_MeshLinkEdgeFaces(benchmark::State &state) {
  MeshBase &m = LinkBenchMesh(Int(state.range(0)));
  for (auto _ : state) {
    m.linkEdgeFace();
    benchmark::DoNotOptimize(m.edgeFaces);
  }
  state.counters["peak_MiB"] = BenchPeakMiB([&] { m.linkEdgeFace(); });
}

void BM_MeshLinkEdgeFacesPlain(benchmark::State &state) {
  const MeshBase &m = LinkBenchMesh(Int(state.range(0)));
  std::vector<VecI2> out;
  for (auto _ : state) {
    LinkBenchPlainEdgeFaces(m, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["peak_MiB"] = BenchPeakMiB([&] {
    std::vector<VecI2> fresh;
    LinkBenchPlainEdgeFaces(m, fresh);
  });
}

void BM_MeshLinkedFaces(benchmark::State &state) {
  const MeshBase &m = LinkBenchMesh(Int(state.range(0)));
  Memc<Int> faces;
  for (auto _ : state) {
    m.linkedFaces(0, faces);
    benchmark::DoNotOptimize(faces.data());
  }
  if (faces.elms() != m.triCount) state.SkipWithError("not every face reached");
  state.counters["peak_MiB"] = BenchPeakMiB([&] {
    Memc<Int> fresh;
    m.linkedFaces(0, fresh);
  });
}

void BM_MeshLinkedFacesPlain(benchmark::State &state) {
  const MeshBase &m = LinkBenchMesh(Int(state.range(0)));
  std::vector<Int> faces;
  for (auto _ : state) {
    LinkBenchPlainFlood(m, 0, faces);
    benchmark::DoNotOptimize(faces.data());
  }
  if (Int(faces.size()) != m.triCount) state.SkipWithError("not every face reached");
  state.counters["peak_MiB"] = BenchPeakMiB([&] {
    std::vector<Int> fresh;
    LinkBenchPlainFlood(m, 0, fresh);
  });
}
}  // namespace

BENCHMARK(BM_MeshLinkVtxFace)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshLinkVtxFacePlain)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshLinkEdgeFaces)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshLinkEdgeFacesPlain)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshLinkedFaces)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshLinkedFacesPlain)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
