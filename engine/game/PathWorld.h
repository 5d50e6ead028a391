#pragma once
// PathWorld: one Detour navigation mesh over the tiles of the loaded areas' path meshes, with the
// path queries over it and the obstacles that cut holes into the tiles they touch. Obstacle
// changes only mark tiles; update rebuilds them, and every query and draw runs update first.
//
// The world does not own the path meshes whose tiles it holds: a mesh leaves its world when it
// is deleted or rebuilt, and the world's del tells every mesh it holds that it has no world.
// Tile data stays owned by the meshes. Detour's tile header keeps 0 as its user id (32 bits
// cannot hold a pointer): the world maps each cell to its mesh itself.
//
// Detour as packaged uses 32-bit polygon references and needs 10 salt bits, so the mesh holds
// at most PathWorldMaxTiles tiles of at most PathWorldMaxPolys polygons (11 + 11 + 10 bits); a
// tile that cannot be added makes setTile (or the rebuild) give false.
//
// No lock of its own: one thread at a time (the world manager's business). Running out of
// memory stops the program with "Out of Memory". draw runs on the main thread.
#include <map>

#include "geometry/Shape.h"
#include "math/Color.h"
#include "memory/Memc.h"
#include "memory/Memx.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace XN {
class PathMesh;
struct PathMeshData;

constexpr Int PathWorldMaxTiles = 2048, PathWorldMaxPolys = 2048, PathWorldMaxPath = 2048;

class PathWorld {
 public:
  PathWorld() = default;
  ~PathWorld() { del(); }
  PathWorld(const PathWorld &) = delete;
  PathWorld &operator=(const PathWorld &) = delete;

  // del, then an empty navigation mesh of tiles tile_size a side (origin 0) with its query
  // object (4096 search nodes); false when Detour refuses to initialise either.
  Bool create(Flt tile_size);
  void del();

  Flt tileSize() const { return tile_size_; }
  Flt agentRadius() const { return agent_radius_; }  // of the first tile added; 0 before
  Flt agentHeight() const { return agent_height_; }
  Int tiles() const;        // tiles in the navigation mesh
  Int rebuilds() const { return rebuilds_; }  // tiles rebuilt by update since create

  // Makes the mesh the tile of its cell: the mesh there before loses its world; giving the same
  // mesh again changes nothing. With rebuild_obstacles the mesh's obstacle tile is first rebuilt
  // with the obstacles touching it. True also for a mesh without a tile; false without a
  // navigation mesh, when the tile header's cell differs from the mesh's cell, or when Detour
  // refuses the tile.
  Bool setTile(PathMesh &mesh, Bool rebuild_obstacles);
  // Empties the cell: its mesh loses its world. True when there is a navigation mesh.
  Bool clearTile(const VecI2 &cell);
  PathMeshData *tileAt(const VecI2 &cell) const;  // null when no mesh holds the cell

  void update();  // rebuilds the marked tiles, last marked first

  // Queries: false with neutral outputs without a navigation mesh or when Detour finds nothing.
  // The filter index is taken modulo 4: 0 no polygons, 1 area 1, 2 area 2, 3 both.
  //
  // The corridor from the polygon nearest start (within 1, 16, 1) to the one nearest end (within
  // end_extents; with allow_partial over every walkable polygon), then its corner points, at most
  // max_points of them (1..2048, else 2048). A search that stops short fails, or with
  // allow_partial ends at the point of the last polygon reached closest to end. path is cleared
  // first.
  Bool findPath(const Vec &start, const Vec &end, Memc<Vec> &path, Int max_points = 0, Int filter = 3, Bool allow_partial = false,
                const Vec &end_extents = Vec(1, 16, 1));
  // The nearest point on a polygon within extents; false with out = point when there is none.
  Bool nearest(const Vec &point, const Vec &extents, Vec &out, Int filter = 3);
  // The nearest wall within max_distance of the polygon under point (searched within that
  // distance): true with its distance, point and normal (from the wall to point); else 0, zero
  // vectors and false.
  Bool wallDistance(const Vec &point, Flt max_distance, Flt &distance, Vec &hit_point, Vec &hit_normal, Int filter = 3);
  // A ray along the surface from start (its polygon within 1, 16, 1) towards end: a wall at
  // fraction t <= 1 gives true with t, start + (end - start) * t and the wall's normal; else 1,
  // end, a zero normal and false.
  Bool ray(const Vec &start, const Vec &end, Flt &fraction, Vec &hit_point, Vec &hit_normal, Int filter = 3);

  // Debug drawing, main thread: update, then the single object matrix (SetOneMatrix) becomes the
  // identity moved up by height, and every tile is drawn at its own positions through the main
  // shader's "Draw3DColObj", which places them by that matrix: with faces_alpha the polygons of
  // area 1 in (0, 255, 0, alpha) and of area 2 in (0, 192, 255, alpha), other areas not at all;
  // the edges between polygons in inner and the edges without a neighbour in outer,
  // each set only when its colour's alpha is not 0.
  void draw(Byte faces_alpha, Flt height, const Color &outer, const Color &inner);

  // For path meshes and obstacles (game/PathMesh.h, game/PathObstacle.h).
  void takeOut(const PathMeshData &mesh);  // the cell's tile leaves the navigation mesh
  Bool giveBack(PathMeshData &mesh);       // the mesh's current tile enters it; false when refused
  void forget(PathMeshData &mesh);         // the mesh leaves the world altogether
  void markTiles(const Shape &shape);      // marks the tiles the widened shape box touches
  Memx<Shape> &obstacles() { return obstacles_; }

 private:
  Bool rebuildTile(PathMeshData &mesh);
  Box widened(const Shape &shape) const;
  Bool ready() const { return query_ != nullptr; }

  Flt tile_size_ = 0, agent_radius_ = 0, agent_height_ = 0;
  dtNavMesh *nav_mesh_ = nullptr;
  dtNavMeshQuery *query_ = nullptr;
  dtQueryFilter *filters_ = nullptr;  // four
  std::map<Long, PathMeshData *> cells_;  // the meshes whose world this is, by cell
  Memc<PathMeshData *> pending_;
  Memx<Shape> obstacles_;
  Int rebuilds_ = 0;
};
}  // namespace XN
