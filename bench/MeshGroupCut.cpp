// Cutting a mesh of about a million triangles (a 708 x 708 grid with normals, tangents and
// texture coordinates) along a 16 x 1 x 16 grid into a mesh group (MeshGroup::create: the
// geometry split per cell, parts and meshes made), next to a plain bucketing of the same
// triangles by the cell of their centre over plain arrays (each cell's triangles renumbered onto
// copies of the vertices they use, every vertex array copied), the least work such a cut does.
// MeshGroupCutPaired times both in each iteration, alternating which goes first, and reports
// their times and the ratio cut / bucketing.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchMeshGrid.h"
#include "SideBySide.h"
#include "geometry/CellGrid3D.h"
#include "mesh/MeshGroup.h"

using namespace XN;

namespace {
struct CutScene {
  Mesh mesh;
  CellGrid3D grid;
  CutScene() {
    MeshBase &m = mesh.New().base;
    BenchGrid(m, 708);
    m.quadToTri(2);  // every quad into two triangles
    mesh.setBox();
    grid.set(mesh.box, VecI(16, 1, 16));
  }
};
CutScene &GroupCutScene() {
  static CutScene scene;
  return scene;
}

// One cell's geometry in plain arrays.
struct PlainPiece {
  std::vector<Vec> position, normal, tangent;
  std::vector<Vec2> uv;
  std::vector<VecI> tris;
};

void PlainBuckets(const MeshBase &m, const CellGrid3D &grid, std::vector<PlainPiece> &pieces, std::vector<Int> &remap) {
  Int cells = grid.cells.x * grid.cells.y * grid.cells.z;
  pieces.assign(size_t(cells), PlainPiece());
  std::vector<Int> cell_of(size_t(m.triCount));
  for (Int t = 0; t < m.triCount; t++) {
    const VecI &c = m.triVertices[t];
    VecI cell = grid.cellOf((m.position[c.x] + m.position[c.y] + m.position[c.z]) / 3.0f);
    cell_of[size_t(t)] = (cell.z * grid.cells.y + cell.y) * grid.cells.x + cell.x;
  }
  // The triangles listed by cell (a counting sort), then each cell's vertices gathered.
  std::vector<Int> start(size_t(cells) + 1, 0), order(size_t(m.triCount));
  for (Int c : cell_of) start[size_t(c) + 1]++;
  for (Int c = 0; c < cells; c++) start[size_t(c) + 1] += start[size_t(c)];
  std::vector<Int> at(start.begin(), start.end() - 1);
  for (Int t = 0; t < m.triCount; t++) order[size_t(at[size_t(cell_of[size_t(t)])]++)] = t;
  remap.assign(size_t(m.vertexCount), -1);
  std::vector<Int> used;
  for (Int cell = 0; cell < cells; cell++) {
    PlainPiece &p = pieces[size_t(cell)];
    used.clear();
    for (Int i = start[size_t(cell)]; i < start[size_t(cell) + 1]; i++) {
      VecI tri = m.triVertices[order[size_t(i)]];
      for (Int *v : {&tri.x, &tri.y, &tri.z}) {
        Int &r = remap[size_t(*v)];
        if (r < 0) {
          r = Int(p.position.size());
          used.push_back(*v);
          p.position.push_back(m.position[*v]);
          p.normal.push_back(m.normal[*v]);
          p.tangent.push_back(m.tangent[*v]);
          p.uv.push_back(m.uv0[*v]);
        }
        *v = r;
      }
      p.tris.push_back(tri);
    }
    for (Int v : used) remap[size_t(v)] = -1;
  }
}

void MeshGroupCutPaired(benchmark::State &state) {
  CutScene &s = GroupCutScene();
  std::vector<PlainPiece> pieces;
  std::vector<Int> remap;
  XNBench::SideBySide(
      state,
      [&] {
        MeshGroup group;
        group.create(s.mesh, VecI(16, 1, 16));
        benchmark::DoNotOptimize(group.meshCount());
      },
      [&] {
        PlainBuckets(s.mesh.parts[0].base, s.grid, pieces, remap);
        benchmark::DoNotOptimize(pieces.data());
      },
      "ms_cut", "ms_plain", "cut_vs_plain");
}
BENCHMARK(MeshGroupCutPaired)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace
