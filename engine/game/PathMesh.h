#pragma once
// PathMesh: the walkable surface of one world area. It keeps the area's compact heightfield (so
// the navigation tile can be rebuilt when obstacles change) and the navigation tile built from
// it without obstacles (the base tile), plus the tile rebuilt with the obstacles touching the
// area. A path world (game/PathWorld.h) joins the tiles of many meshes into one navigation mesh.
//
// The handle owns its data (created with it, freed with it) and is never copied. One thread at
// a time, together with the path world holding it. Running out of memory stops the program
// with "Out of memory"; a compression that fails stops it with "SetChfCompressed".
//
// "PathMesh" record, little-endian: version (variable-length unsigned, 0); Int32 n and n bytes
// of the base tile (Detour's tile data, this build's 32-bit polygon references); only when
// n > 0, Int32 m and m bytes of the packed heightfield (game/PathHeightfield.h). Loading checks
// the tile (magic, version, its size against its counts, every index it holds) and rebuilds a
// tile that does not fit from the heightfield; the heightfield record itself is checked when it
// is first unpacked, and a bad one empties the mesh.
#include "base/Types.h"
#include "math/Vec2.h"

namespace XN {
class File;
class PathSettings;
struct MeshBase;
struct PathMeshData;
struct Shape;

// What a mesh holds, for tools and tests.
struct PathMeshInfo {
  VecI2 cell;           // the area cell (tile coordinates)
  VecI2 grid;           // heightfield cells in x and z, border included; (0, 0) when not unpacked
  Int spans;            // heightfield spans (0 when not unpacked)
  Int unwalkableSpans;  // of them with area 0
  Int tileBytes, obstacleTileBytes, packedBytes;
  Flt agentRadius, agentHeight, agentClimb;  // from the base tile's header; 0 without a tile
  Bool inWorld;  // the mesh belongs to a path world
};

class PathMesh {
 public:
  PathMesh();
  ~PathMesh();
  PathMesh(const PathMesh &) = delete;
  PathMesh &operator=(const PathMesh &) = delete;

  // Builds the heightfield and the base tile of the area at cell from the mesh's triangles and
  // quads (a face's flag byte is its area id, 1 without flags; faces steeper than the settings'
  // slope get 0). The previous content is deleted first. False when a Recast or Detour step
  // fails, or when the area would hold more than 65536 cells a side. An area without walkable
  // contours succeeds without a tile.
  Bool create(const MeshBase &mesh, const VecI2 &cell, const PathSettings &settings);
  // Builds the obstacle tile from the heightfield with the given shapes (null or count 0: none),
  // with the agent values of the base tile's header; with no shapes the base tile goes back into
  // the world. False without a base tile, when a step fails (the tile then stays out of its
  // world until the next successful build), or when the packed heightfield cannot be read (the
  // mesh is then deleted).
  Bool rebuild(const Shape *shapes, Int count);
  // Packs the heightfield when the mesh has a base tile and nothing packed yet.
  void compressHeightfield();
  // Leaves its world, cell (0, 0), frees everything.
  void del();

  Bool save(File &f) const;  // the file's ok state
  // Deletes first; false (mesh empty) for another version, a short read, or a bad tile without
  // a heightfield to rebuild it from.
  Bool load(File &f);

  PathMeshInfo info() const;
  PathMeshData *data() const { return data_; }  // for the path world

 private:
  PathMeshData *data_;
};
}  // namespace XN
