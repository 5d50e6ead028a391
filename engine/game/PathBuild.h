#pragma once
// The steps shared by building a path mesh's heightfield (PathMeshCreate.cpp), its tiles
// (PathMeshTile.cpp) and its file form (PathMeshFile.cpp). Path sources of this folder only.
#include "base/Types.h"

namespace XN {
struct PathMeshData;
struct Shape;

// Recast's walkable values in cells for a cell size cs and height ch.
struct PathBuildConfig {
  Flt cs, ch;
  Int walkable_radius;  // ceil(agent radius / cs)
  Int walkable_height;  // ceil(agent height / ch)
  Int walkable_climb;   // floor(max climb / ch)
  Int border;           // walkable radius + 3
  Int max_edge_len;     // (int)(12 / cs)
};
PathBuildConfig MakePathBuildConfig(Flt cs, Flt ch, Flt agent_radius, Flt agent_height, Flt max_climb);

// The tile build from the mesh's heightfield with the obstacles (taken last to first) and the
// agent values: the tile leaves its world, the obstacle tile is emptied; without obstacles and
// with a base tile that tile goes back at once; otherwise the packed heightfield is unpacked when
// needed (a failure deletes the mesh), the obstacles are marked into a copy, and the tile is
// built into the base tile (no obstacles) or the obstacle tile and given back to the world.
Bool BuildPathTile(PathMeshData &data, const Shape *shapes, Int count, Flt agent_radius, Flt agent_height, Flt max_climb);

// The agent values of the tile data's header; false when there is no header.
Bool PathTileAgent(const PathMeshData &data, Flt &radius, Flt &height, Flt &climb);

// Whether tile data can go to Detour as it is: the header's magic and version, its size equal to
// the size its counts give with this build's structures, at most PathWorldMaxPolys polygons,
// no off-mesh connections, agent values finite and not negative, and every index inside the
// tile (polygon corners and neighbours, detail meshes and triangles, bounding-volume nodes).
Bool PathTileFits(const Byte *data, Int size);
}  // namespace XN
