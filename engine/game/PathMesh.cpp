/*
 * Holds the parts of the mesh handle that need little work of their own: lifetime, obstacle
 * rebuilds, packing and a summary. They act on the data block the handle owns, and the building
 * itself is left to the tile code.
 */
#include "game/PathMesh.h"

#include <recastnavigation/Recast.h>

#include "game/PathBuild.h"
#include "game/PathHeightfield.h"
#include "game/PathMeshData.h"
#include "game/PathWorld.h"

namespace XN {
void DeletePathMesh(PathMeshData &d) {
  // The world lets go first, while the cell and the tile buffers are still intact.
  if (d.world) d.world->forget(d);
  d.x = d.y = 0;
  d.tile_data.del();
  d.obstacle_tile_data.del();
  d.heightfield_packed.del();
  FreePathHeightfield(d.heightfield);
}

PathMesh::PathMesh() : data_(new PathMeshData) {}
PathMesh::~PathMesh() {
  del();
  delete data_;
}

void PathMesh::del() { DeletePathMesh(*data_); }

Bool PathMesh::rebuild(const Shape *shapes, Int count) {
  Flt r, h, climb;
  // The agent values come from the base tile's header, so the obstacle tile is built for the same
  // walker as the base tile.
  if (!PathTileAgent(*data_, r, h, climb)) return false;
  return BuildPathTile(*data_, shapes, count, r, h, climb);
}

void PathMesh::compressHeightfield() {
  PathMeshData &d = *data_;
  // The unpacked heightfield stays in place beside the packed copy.
  if (d.tile_data.elms() && !d.heightfield_packed.elms() && d.heightfield) SetChfCompressed(*d.heightfield, d.heightfield_packed);
}

PathMeshInfo PathMesh::info() const {
  const PathMeshData &d = *data_;
  PathMeshInfo info{};
  info.cell = VecI2(d.x, d.y);
  info.grid = VecI2(0, 0);
  if (const rcCompactHeightfield *chf = d.heightfield) {
    info.grid = VecI2(chf->width, chf->height);
    info.spans = chf->spanCount;
    for (Int i = 0; i < chf->spanCount; i++) info.unwalkableSpans += chf->areas[i] == RC_NULL_AREA;
  }
  info.tileBytes = d.tile_data.elms();
  info.obstacleTileBytes = d.obstacle_tile_data.elms();
  info.packedBytes = d.heightfield_packed.elms();
  PathTileAgent(d, info.agentRadius, info.agentHeight, info.agentClimb);
  info.inWorld = d.world != nullptr;
  return info;
}
}  // namespace XN
