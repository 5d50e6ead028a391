#pragma once
// The data behind a PathMesh handle, shared by the path sources of this folder only (the mesh's
// build, file and tile code and the path world). The heightfield is Recast's, allocated by Recast
// (rcAllocCompactHeightfield) so Recast frees it; null when absent.
#include "memory/Mems.h"

struct rcCompactHeightfield;

namespace XN {
class PathWorld;

struct PathMeshData {
  Int x = 0, y = 0;             // the area cell
  PathWorld *world = nullptr;   // the path world the tile belongs to (in its mesh or waiting there)
  Mems<Byte> tile_data;           // the base tile
  Mems<Byte> obstacle_tile_data;  // the tile with the obstacles; empty when none
  Mems<Byte> heightfield_packed;  // the heightfield's packed record, or empty
  rcCompactHeightfield *heightfield = nullptr;

  // The tile the world's mesh should hold: the obstacle tile when there is one, else the base.
  const Mems<Byte> &currentTile() const { return obstacle_tile_data.elms() ? obstacle_tile_data : tile_data; }
};

// Takes the mesh out of its world, cell (0, 0), frees everything (PathMesh::del).
void DeletePathMesh(PathMeshData &data);
// Frees a heightfield (null is fine) and sets the pointer to null.
void FreePathHeightfield(rcCompactHeightfield *&chf);
}  // namespace XN
