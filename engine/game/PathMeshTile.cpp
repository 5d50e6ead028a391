// The tile build of a path mesh: Recast's regions, contours and polygons over a copy of the
// heightfield with the obstacles marked, then Detour's tile data.
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>
#include <recastnavigation/RecastAlloc.h>

#include <algorithm>
#include <cstring>

#include "services/ErrorExit.h"
#include "game/PathBuild.h"
#include "game/PathHeightfield.h"
#include "game/PathMesh.h"
#include "game/PathMeshData.h"
#include "game/PathObstacleMark.h"
#include "game/PathWorld.h"

namespace XN {
namespace {
// A null source stays null, which keeps a heightfield without distances that way. A count of 0
// still allocates one element, so null from the allocator means out of memory.
template <typename T> T *TileCopyArray(const T *src, Long count) {
  if (!src) return nullptr;
  T *p = static_cast<T *>(rcAlloc(size_t(count > 0 ? count : 1) * sizeof(T), RC_ALLOC_PERM));
  if (!p) ErrorExit(u"Out of memory");
  if (count > 0) std::memcpy(p, src, size_t(count) * sizeof(T));
  return p;
}

// A deep copy that Recast may change and free.
rcCompactHeightfield *CopyHeightfield(const rcCompactHeightfield &src) {
  rcCompactHeightfield *c = rcAllocCompactHeightfield();
  if (!c) ErrorExit(u"Out of memory");
  c->width = src.width;
  c->height = src.height;
  c->spanCount = src.spanCount;
  c->walkableHeight = src.walkableHeight;
  c->walkableClimb = src.walkableClimb;
  c->borderSize = src.borderSize;
  c->maxDistance = src.maxDistance;
  c->maxRegions = src.maxRegions;
  std::memcpy(c->bmin, src.bmin, sizeof(c->bmin));
  std::memcpy(c->bmax, src.bmax, sizeof(c->bmax));
  c->cs = src.cs;
  c->ch = src.ch;
  c->cells = TileCopyArray(src.cells, Long(src.width) * src.height);
  c->spans = TileCopyArray(src.spans, src.spanCount);
  c->dist = TileCopyArray(src.dist, src.spanCount);
  c->areas = TileCopyArray(src.areas, src.spanCount);
  return c;
}

// The Recast objects of one build, freed on every path.
struct TileBuildObjects {
  // Allocated with Recast's allocator throughout, as Recast's own free function releases it.
  rcCompactHeightfield *chf = nullptr;
  rcContourSet *contours = nullptr;
  rcPolyMesh *polys = nullptr;
  Byte *tile = nullptr;
  ~TileBuildObjects() {
    FreePathHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    // Detour allocated the tile, so Detour's free function has to release it, not Recast's.
    dtFree(tile);
  }
};

// Regions, contours, polygons and the tile data; true with data null for a tile without
// contours.
Bool BuildTileData(TileBuildObjects &o, const PathMeshData &d, const PathBuildConfig &config, Flt r, Flt h, Flt climb, Int &size) {
  rcContext ctx(false);
  rcCompactHeightfield &chf = *o.chf;
  // The watershed regions are grown from the distance field, so it comes first. Isolated regions
  // under 64 spans are dropped, and those under 400 are merged into a neighbour where possible.
  if (!rcBuildDistanceField(&ctx, chf) || !rcBuildRegions(&ctx, chf, config.border, 64, 400)) return false;
  o.contours = rcAllocContourSet();
  if (!o.contours) ErrorExit(u"Out of memory");
  // A simplified outline may stray up to 1.3 cells from the raw one; the edge length is in cells
  // too.
  if (!rcBuildContours(&ctx, chf, 1.3f, config.max_edge_len, *o.contours, RC_CONTOUR_TESS_WALL_EDGES)) return false;
  // No contours is a success: the tile pointer stays null, which the caller reads as nothing
  // walkable.
  if (!o.contours->nconts) return true;
  o.polys = rcAllocPolyMesh();
  if (!o.polys) ErrorExit(u"Out of memory");
  rcPolyMesh &pm = *o.polys;
  // Polygons store their vertex indexes in 16 bits, which caps the vertex count.
  if (!rcBuildPolyMesh(&ctx, *o.contours, DT_VERTS_PER_POLYGON, pm) || pm.nverts > 65536) return false;
  // Areas 1 and 2 become flags 1 and 2. Any other area gets 0, and Detour's standard query filter
  // passes no polygon without flags.
  for (Int i = 0; i < pm.npolys; i++) pm.flags[i] = pm.areas[i] == 1 ? 1 : pm.areas[i] == 2 ? 2 : 0;

  dtNavMeshCreateParams p;
  // The fields not set below stay zero, so the tile has no detail mesh and no off-mesh
  // connections.
  std::memset(&p, 0, sizeof(p));
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyFlags = pm.flags;
  p.polyAreas = pm.areas;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.userId = 0;  // the world maps cells to meshes; 32 bits cannot hold the owner's address
  p.tileX = d.x;
  p.tileY = d.y;
  p.tileLayer = 0;
  std::memcpy(p.bmin, pm.bmin, sizeof(p.bmin));
  std::memcpy(p.bmax, pm.bmax, sizeof(p.bmax));
  p.walkableHeight = h;
  p.walkableRadius = r;
  // The stored climb is at least one cell height: 0.1 with ch 0.25 is stored as 0.25, and later
  // rebuilds read that value back.
  p.walkableClimb = std::max(climb, config.ch);
  p.cs = config.cs;
  p.ch = config.ch;
  p.buildBvTree = true;
  return dtCreateNavMeshData(&p, &o.tile, &size);
}
}  // namespace

Bool BuildPathTile(PathMeshData &d, const Shape *shapes, Int count, Flt r, Flt h, Flt climb) {
  PathWorld *world = d.world;
  // The tile leaves the world before either buffer changes, and goes back only on the successful
  // paths that have a tile. A failed build therefore leaves the mesh out of the world.
  if (world) world->takeOut(d);
  d.obstacle_tile_data.del();
  if (!shapes) count = 0;
  // Without shapes an existing base tile is simply given back, with no Recast work.
  if (count <= 0 && d.tile_data.elms()) return !world || world->giveBack(d);

  if (!d.heightfield && d.heightfield_packed.elms()) {
    d.heightfield = UnpackPathHeightfield(d.heightfield_packed);
    if (!d.heightfield) {
      DeletePathMesh(d);
      return false;
    }
    // From here the unpacked heightfield is the one kept; compressHeightfield can pack it again.
    d.heightfield_packed.del();
  }
  if (!d.heightfield) return false;

  const PathBuildConfig config = MakePathBuildConfig(d.heightfield->cs, d.heightfield->ch, r, h, climb);
  TileBuildObjects o;
  // The build writes areas, distances and regions into its heightfield. Working on a copy keeps
  // the original free of obstacles for the next rebuild.
  o.chf = CopyHeightfield(*d.heightfield);
  rcContext ctx(false);
  // Runs from the last shape to the first, so shape 0 is marked last.
  for (Int i = count; i-- > 0;) MarkPathObstacle(ctx, *o.chf, shapes[i], r, h);
  Int size = 0;
  if (!BuildTileData(o, d, config, r, h, climb, size)) return false;
  // This also happens when obstacles cover the whole area; the base tile then stays in the data
  // but is not given back to the world.
  if (!o.tile) return true;  // nothing walkable: no tile in the world
  Mems<Byte> &dest = count > 0 ? d.obstacle_tile_data : d.tile_data;
  dest.setNum(size);
  std::memcpy(dest.data(), o.tile, size_t(size));
  return !world || world->giveBack(d);
}

Bool PathTileAgent(const PathMeshData &d, Flt &radius, Flt &height, Flt &climb) {
  if (d.tile_data.elms() < Int(sizeof(dtMeshHeader))) return false;
  dtMeshHeader header;
  // Copied out because a byte buffer need not be aligned for the header struct.
  std::memcpy(&header, d.tile_data.data(), sizeof(header));
  radius = header.walkableRadius;
  height = header.walkableHeight;
  climb = header.walkableClimb;
  return true;
}
}  // namespace XN
