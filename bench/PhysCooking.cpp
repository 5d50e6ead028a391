// Cooking, side by side with Bullet called directly on the same data:
// - the terrain grid of one area (65 x 65 = 4,225 vertices, 8,192 triangles):
//   PhysPart::createMesh (index data, stream, parse, btBvhTriangleMeshShape with its tree)
//   against a btTriangleIndexVertexArray and btBvhTriangleMeshShape over the same arrays;
// - a hull of 256 vertices: our stream written, parsed and its btConvexHullShape made,
//   against the btConvexHullShape made from the same hull points;
// - the hull of 1,000 points on a sphere: MeshBase::createConvex (budget 256, and without one)
//   against btConvexHullComputer::compute on the same points.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <vector>

#include "BenchMeshGrid.h"
#include "mesh/HullPolygons.h"
#include "physics/CookedStream.h"
#include "physics/PhysPart.h"
#include "physics/PhysStreams.h"
#include "physics/Physics.h"
#include "physics/backend/CookedMeshes.h"

using namespace XN;

namespace {
struct CookingData {
  MeshBase grid;
  std::vector<Vec> positions;
  std::vector<UShort> indices;  // the quads split as createMesh splits them
  std::vector<Vec> sphere;      // 1,000 points
  MeshBase hull;                // their hull under the budget
  Memc<CookedPolygon> polygons;
  Memc<Byte> corners;
  CookingData() {
    BenchGrid(grid, 65);
    positions.assign(grid.position, grid.position + grid.vertexCount);
    for (Int q = 0; q < grid.quadCount; q++) {
      const VecI4 &v = grid.quadVertices[q];
      for (Int i : {v.x, v.y, v.w, v.w, v.y, v.z}) indices.push_back(UShort(i));
    }
    for (Int i = 0; i < 1000; i++) {
      Flt z = 1 - (i + 0.5f) / 500, r = std::sqrt(1 - z * z), a = i * 2.3999632f;
      sphere.push_back(Vec(r * std::cos(a), r * std::sin(a), z));
    }
    hull.createConvex(sphere.data(), 1000, 256);
    Memc<HullPolygon> list;
    Memc<Int> loops;
    HullPolygons(hull, list, loops);
    for (const HullPolygon &p : list) {
      polygons.New() = {p.normal, p.d, UShort(corners.elms()), Byte(p.count), 0};
      for (Int k = 0; k < p.count; k++) corners.New() = Byte(loops[p.first + k]);
    }
  }
};
CookingData &Data() {
  static CookingData data;
  return data;
}

void BM_CreateMesh(benchmark::State &state) {
  Physics.create(u"Bin/", 0, 0);
  PhysPart part;
  for (auto _ : state) {
    part.createMesh(Data().grid);
    benchmark::DoNotOptimize(part.mesh);
  }
  part.del();
  Physics.del();
}

void BM_BulletMeshDirect(benchmark::State &state) {
  CookingData &d = Data();
  for (auto _ : state) {
    btIndexedMesh mesh;
    mesh.m_numTriangles = Int(d.indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char *>(d.indices.data());
    mesh.m_triangleIndexStride = 6;
    mesh.m_numVertices = Int(d.positions.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char *>(d.positions.data());
    mesh.m_vertexStride = 12;
    auto *array = new btTriangleIndexVertexArray;
    array->addIndexedMesh(mesh, PHY_SHORT);
    auto *shape = new btBvhTriangleMeshShape(array, true, true);
    benchmark::DoNotOptimize(shape);
    delete shape;
    delete array;
  }
}

void BM_HullStreamParseShape(benchmark::State &state) {
  CookingData &d = Data();
  for (auto _ : state) {
    OutputStream out;
    WriteCookedHull(d.hull.position, d.hull.vertexCount, d.polygons.data(), d.polygons.elms(), d.corners.data(), d.corners.elms(), out);
    InputStream in(out.data, out.size);
    Backend::ConvexMesh *mesh = Backend::ConvexMesh::Create(in);
    benchmark::DoNotOptimize(mesh);
    mesh->release();
  }
}

void BM_BulletHullDirect(benchmark::State &state) {
  CookingData &d = Data();
  for (auto _ : state) {
    auto *shape = new btConvexHullShape(&d.hull.position->x, d.hull.vertexCount, sizeof(Vec));
    benchmark::DoNotOptimize(shape);
    delete shape;
  }
}

void BM_HullOfPoints(benchmark::State &state) {
  CookingData &d = Data();
  MeshBase hull;
  for (auto _ : state) {
    hull.createConvex(d.sphere.data(), 1000, Int(state.range(0)));
    benchmark::DoNotOptimize(hull.vertexCount);
  }
  state.counters["vertices"] = hull.vertexCount;
}

void BM_BulletHullComputer(benchmark::State &state) {
  CookingData &d = Data();
  btConvexHullComputer computer;
  for (auto _ : state) {
    computer.compute(&d.sphere[0].x, sizeof(Vec), 1000, 0, 0);
    benchmark::DoNotOptimize(computer.vertices.size());
  }
  state.counters["vertices"] = computer.vertices.size();
}
}  // namespace

BENCHMARK(BM_CreateMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletMeshDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HullStreamParseShape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletHullDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HullOfPoints)->Arg(256)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletHullComputer)->Unit(benchmark::kMicrosecond);
