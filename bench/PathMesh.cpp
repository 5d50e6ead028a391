// Path meshes over Recast and Detour, side by side with the same library calls made directly:
// PathMesh::create on a bumpy 32-unit area against Recast's pipeline and dtCreateNavMeshData on
// the same triangles with the same values; PathWorld::findPath with its straight path across
// three tiles against Detour's nearest-polygon, path and straight-path calls on the same tiles;
// and one obstacle rebuild of a loaded mesh, its LZMA unpack included, in milliseconds.
#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "game/PathMesh.h"
#include "game/PathMeshData.h"
#include "game/PathSettings.h"
#include "game/PathWorld.h"
#include "geometry/Shape.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
constexpr int Res = 32;
constexpr float Margin = 2;  // the area's geometry reaches into its neighbours' borders

// A bumpy area at the cell: (Res + 1)^2 vertices, Res^2 quads facing up.
void BumpyArea(MeshBase &mesh, int cx) {
  const int side = Res + 1;
  mesh.create(side * side, 0, 0, Res * Res, 0);
  for (int z = 0; z < side; z++)
    for (int x = 0; x < side; x++) {
      const float span = 32 + 2 * Margin, px = cx * 32 - Margin + x * span / Res, pz = -Margin + z * span / Res;
      mesh.position[x + z * side] = Vec(px, std::sin(px * 0.5f) * std::cos(pz * 0.4f) * 0.8f, pz);
    }
  for (int z = 0; z < Res; z++)
    for (int x = 0; x < Res; x++) {
      const int v = x + z * side;
      mesh.quadVertices[x + z * Res] = VecI4(v, v + side, v + side + 1, v + 1);
    }
}

void EngineCreate(benchmark::State &state) {
  MeshBase ground;
  BumpyArea(ground, 0);
  PathSettings settings;
  for (auto _ : state) {
    PathMesh mesh;
    if (!mesh.create(ground, VecI2(0, 0), settings)) state.SkipWithError("create failed");
  }
}

// The same calls with the same values, on the same triangles (quads split the same way).
void DirectCreate(benchmark::State &state) {
  MeshBase ground;
  BumpyArea(ground, 0);
  std::vector<int> tris;
  for (int i = 0; i < ground.quadCount; i++) {
    const VecI4 &q = ground.quadVertices[i];
    tris.insert(tris.end(), {q.x, q.y, q.w, q.w, q.y, q.z});
  }
  const int nt = int(tris.size() / 3), n = 96, border = 4;
  const float cs = 32.0f / n, ch = 0.1f;
  std::vector<unsigned char> areas(nt);
  float bmin[3], bmax[3];
  rcCalcBounds(&ground.position[0].x, ground.vertexCount, bmin, bmax);
  bmin[0] = bmin[2] = -border * cs;
  bmax[0] = bmax[2] = 32 + border * cs;
  rcContext ctx(false);
  for (auto _ : state) {
    std::fill(areas.begin(), areas.end(), 1);
    rcMarkWalkableTriangles(&ctx, 45, &ground.position[0].x, ground.vertexCount, tris.data(), nt, areas.data());
    rcHeightfield *solid = rcAllocHeightfield();
    rcCompactHeightfield *chf = rcAllocCompactHeightfield();
    rcCreateHeightfield(&ctx, *solid, n + 2 * border, n + 2 * border, bmin, bmax, cs, ch);
    rcRasterizeTriangles(&ctx, &ground.position[0].x, ground.vertexCount, tris.data(), areas.data(), nt, *solid, 7);
    rcFilterLowHangingWalkableObstacles(&ctx, 7, *solid);
    rcFilterLedgeSpans(&ctx, 20, 7, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, 20, *solid);
    rcBuildCompactHeightfield(&ctx, 20, 7, *solid, *chf);
    rcFreeHeightField(solid);
    rcErodeWalkableArea(&ctx, 1, *chf);
    chf->borderSize = border;
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, border, 64, 400);
    rcContourSet *cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, 1.3f, 36, *cset, RC_CONTOUR_TESS_WALL_EDGES);
    rcPolyMesh *pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, 6, *pm);
    for (int i = 0; i < pm->npolys; i++) pm->flags[i] = pm->areas[i] == 1 ? 1 : 0;
    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyFlags = pm->flags;
    p.polyAreas = pm->areas;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    std::memcpy(p.bmin, pm->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, pm->bmax, sizeof(p.bmax));
    p.walkableHeight = 2;
    p.walkableRadius = 0.33f;
    p.walkableClimb = 0.7f;
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char *data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) state.SkipWithError("dtCreateNavMeshData failed");
    Mems<Byte> kept;  // the engine keeps its tile in its own array too
    kept.setNum(size);
    std::memcpy(kept.data(), data, size_t(size));
    dtFree(data);
    rcFreePolyMesh(pm);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
  }
}

// Three areas in a row in a path world.
struct ThreeTiles {
  MeshBase ground[3];
  PathMesh mesh[3];
  PathWorld world;
  ThreeTiles() {
    world.create(32);
    for (int i = 0; i < 3; i++) {
      BumpyArea(ground[i], i);
      mesh[i].create(ground[i], VecI2(i, 0), PathSettings());
      world.setTile(mesh[i], true);
    }
  }
};
const Vec PathStart(4, 0, 16), PathEnd(92, 0, 16);

void EngineFindPath(benchmark::State &state) {
  ThreeTiles tiles;
  Memc<Vec> path;
  for (auto _ : state)
    if (!tiles.world.findPath(PathStart, PathEnd, path)) state.SkipWithError("no path");
  state.counters["points"] = path.elms();
}

void DirectFindPath(benchmark::State &state) {
  ThreeTiles tiles;
  dtNavMesh *nav = dtAllocNavMesh();
  dtNavMeshParams params{};
  params.tileWidth = params.tileHeight = 32;
  params.maxTiles = PathWorldMaxTiles;
  params.maxPolys = PathWorldMaxPolys;
  nav->init(&params);
  for (const PathMesh &m : tiles.mesh) {
    const Mems<Byte> &tile = m.data()->tile_data;
    auto *copy = static_cast<unsigned char *>(dtAlloc(size_t(tile.elms()), DT_ALLOC_PERM));
    std::memcpy(copy, tile.data(), size_t(tile.elms()));
    nav->addTile(copy, tile.elms(), DT_TILE_FREE_DATA, 0, nullptr);
  }
  dtNavMeshQuery *query = dtAllocNavMeshQuery();
  query->init(nav, 4096);
  dtQueryFilter filter;
  filter.setIncludeFlags(3);
  const float extents[3] = {1, 16, 1};
  std::vector<dtPolyRef> polys(PathWorldMaxPath);
  std::vector<float> points(PathWorldMaxPath * 3);
  int count = 0;
  Memc<Vec> out;
  for (auto _ : state) {
    dtPolyRef start = 0, end = 0;
    float s[3], e[3];
    query->findNearestPoly(&PathStart.x, extents, &filter, &start, s);
    query->findNearestPoly(&PathEnd.x, extents, &filter, &end, e);
    int n = 0;
    query->findPath(start, end, &PathStart.x, &PathEnd.x, &filter, polys.data(), &n, PathWorldMaxPath);
    query->findStraightPath(&PathStart.x, &PathEnd.x, polys.data(), n, points.data(), nullptr, nullptr, &count, PathWorldMaxPath);
    out.clear();  // the engine copies the points out too
    for (int i = 0; i < count; i++) out.add(Vec(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["points"] = count;
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(nav);
}

// A mesh loaded from its record, then its first obstacle: the heightfield's LZMA unpack and read,
// the obstacle marking and the tile build.
void ObstacleRebuild(benchmark::State &state) {
  MeshBase ground;
  BumpyArea(ground, 0);
  PathMesh built;
  built.create(ground, VecI2(0, 0), PathSettings());
  File saved;
  saved.writeMem();
  built.save(saved);
  const Shape box(Box(Vec(10, -2, 10), Vec(14, 2, 20)));
  for (auto _ : state) {
    state.PauseTiming();
    PathMesh mesh;
    saved.pos(0);
    mesh.load(saved);
    state.ResumeTiming();
    if (!mesh.rebuild(&box, 1)) state.SkipWithError("rebuild failed");
  }
}
}  // namespace

BENCHMARK(EngineCreate)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectCreate)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFindPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectFindPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(ObstacleRebuild)->Unit(benchmark::kMillisecond);
