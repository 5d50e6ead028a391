/*
 * Keeps a Detour navigation mesh in step with the path meshes registered by cell and with the
 * obstacle list. setTile, forget and clearTile change which mesh holds a cell, while takeOut and
 * giveBack only move its tile out of and into Detour. markTiles queues the meshes an obstacle
 * change reaches, and update drains that queue through rebuildTile. A mesh in the queue must also
 * be in cells_, so forget removes it from both.
 */
#include "game/PathWorld.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstring>

#include "services/ErrorExit.h"
#include "game/PathBuild.h"
#include "game/PathMesh.h"
#include "game/PathMeshData.h"
#include "math/Rounding.h"

namespace XN {
namespace {
// y goes through UInt so that a negative one does not spread its sign bits over x: cells (0, -1)
// and (1, -1) keep different upper halves.
Long PathCellKey(Int x, Int y) { return Long(x) << 32 | UInt(y); }

Bool PathBoxesOverlap(const Box &a, const Box &b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// The bounds in the base tile's header; false without a base tile.
Bool PathTileBox(const PathMeshData &mesh, Box &box) {
  if (mesh.tile_data.elms() < Int(sizeof(dtMeshHeader))) return false;
  dtMeshHeader header;
  std::memcpy(&header, mesh.tile_data.data(), sizeof(header));
  box = Box(Vec(header.bmin[0], header.bmin[1], header.bmin[2]), Vec(header.bmax[0], header.bmax[1], header.bmax[2]));
  return true;
}
}  // namespace

Bool PathWorld::create(Flt tile_size) {
  del();
  filters_ = new dtQueryFilter[4];
  // A filter passes polygons sharing a flag bit with k, so 0 passes none and 3 takes either of the
  // two lowest bits.
  for (UShort k = 0; k < 4; k++) filters_[k].setIncludeFlags(k);
  nav_mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (!nav_mesh_ || !query_) ErrorExit(u"Out of Memory");
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  params.tileWidth = params.tileHeight = tile_size;
  params.maxTiles = PathWorldMaxTiles;
  params.maxPolys = PathWorldMaxPolys;
  if (!dtStatusSucceed(nav_mesh_->init(&params)) || !dtStatusSucceed(query_->init(nav_mesh_, 4096))) {
    del();
    return false;
  }
  // Set only on success; while it is 0, markTiles does nothing.
  tile_size_ = tile_size;
  return true;
}

void PathWorld::del() {
  // The meshes outlive this world, so their back pointers are cleared while cells_ still lists
  // them.
  for (auto &[key, mesh] : cells_) mesh->world = nullptr;
  cells_.clear();
  tile_size_ = agent_radius_ = agent_height_ = 0;
  rebuilds_ = 0;
  pending_.del();
  obstacles_.del();
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(nav_mesh_);
  delete[] filters_;
  query_ = nullptr;
  nav_mesh_ = nullptr;
  filters_ = nullptr;
}

Int PathWorld::tiles() const {
  if (!nav_mesh_) return 0;
  Int count = 0;
  const dtNavMesh &nav = *nav_mesh_;
  // Free slots count towards getMaxTiles too; they have no header.
  for (Int i = 0; i < nav.getMaxTiles(); i++) count += nav.getTile(i)->header != nullptr;
  return count;
}

PathMeshData *PathWorld::tileAt(const VecI2 &cell) const {
  auto it = cells_.find(PathCellKey(cell.x, cell.y));
  return it == cells_.end() ? nullptr : it->second;
}

void PathWorld::takeOut(const PathMeshData &mesh) {
  if (!nav_mesh_) return;
  if (const dtTileRef ref = nav_mesh_->getTileRefAt(mesh.x, mesh.y, 0)) nav_mesh_->removeTile(ref, nullptr, nullptr);
}

Bool PathWorld::giveBack(PathMeshData &mesh) {
  // Detour refuses a tile for an occupied cell, so the old one leaves first.
  takeOut(mesh);
  const Mems<Byte> &tile = mesh.currentTile();
  if (!nav_mesh_ || !tile.elms()) return true;
  // Without the free-data flag Detour uses the mesh's bytes in place and never frees them. They
  // must stay put until takeOut.
  return dtStatusSucceed(nav_mesh_->addTile(tile.data(), tile.elms(), 0, 0, nullptr));
}

void PathWorld::forget(PathMeshData &mesh) {
  auto it = cells_.find(PathCellKey(mesh.x, mesh.y));
  // Another mesh may hold this cell by now, and its tile must not be removed.
  if (it == cells_.end() || it->second != &mesh) return;
  takeOut(mesh);
  cells_.erase(it);
  // A pointer left here would have update rebuild a mesh that may be gone. Going backwards keeps
  // the remaining indices valid.
  for (Int i = pending_.elms(); i-- > 0;)
    if (pending_[i] == &mesh) pending_.remove(i, true);
  mesh.world = nullptr;
}

Bool PathWorld::clearTile(const VecI2 &cell) {
  if (PathMeshData *held = tileAt(cell)) forget(*held);
  return nav_mesh_ != nullptr;
}

Bool PathWorld::setTile(PathMesh &mesh, Bool rebuild_obstacles) {
  PathMeshData &m = *mesh.data();
  PathMeshData *held = tileAt(VecI2(m.x, m.y));
  if (held == &m) return true;
  // From here the former mesh is out, even if the new one has no tile or is turned down below.
  if (held) forget(*held);
  if (m.world) m.world->forget(m);
  if (!nav_mesh_) return false;
  if (!m.tile_data.elms()) return true;
  dtMeshHeader header;
  std::memcpy(&header, m.tile_data.data(), sizeof(header));
  if (header.x != m.x || header.y != m.y) return false;
  // The first tile's agent size serves to widen obstacles for the whole world.
  if (agent_radius_ == 0) {
    agent_radius_ = header.walkableRadius;
    agent_height_ = header.walkableHeight;
  }
  cells_[PathCellKey(m.x, m.y)] = &m;
  m.world = this;
  if (rebuild_obstacles) return rebuildTile(m);
  return giveBack(m);
}

Box PathWorld::widened(const Shape &shape) const {
  Box box;
  box.from(shape);
  box.extend(Vec(agent_radius_, 0, agent_radius_));
  box.min.y -= agent_height_;
  return box;
}

Bool PathWorld::rebuildTile(PathMeshData &mesh) {
  Box tile;
  if (!PathTileBox(mesh, tile)) return giveBack(mesh);
  Memc<Shape> touching;
  // Gathered afresh from the full list, so a removed obstacle simply no longer appears in the
  // rebuilt tile.
  for (Int i = 0; i < obstacles_.elms(); i++)
    if (PathBoxesOverlap(widened(obstacles_[i]), tile)) touching.add(obstacles_[i]);
  Flt r, h, climb;
  if (!PathTileAgent(mesh, r, h, climb)) return giveBack(mesh);
  rebuilds_++;
  return BuildPathTile(mesh, touching.elms() ? &touching[0] : nullptr, touching.elms(), r, h, climb);
}

void PathWorld::markTiles(const Shape &shape) {
  if (!(tile_size_ > 0)) return;
  const Box box = widened(shape);
  // With tiles of 32, x from -1 to 40 covers cells -1 to 1. The bounds stay Dbl because a huge
  // shape's cell number might not fit an Int.
  const Dbl x0 = std::floor(box.min.x / tile_size_), x1 = std::floor(box.max.x / tile_size_);
  const Dbl z0 = std::floor(box.min.z / tile_size_), z1 = std::floor(box.max.z / tile_size_);
  // Walking the held meshes instead of the range keeps the cost bounded for a very large shape.
  for (auto &[key, mesh] : cells_) {  // the meshes of the cells in that range
    Box tile;
    if (mesh->x < x0 || mesh->x > x1 || mesh->y < z0 || mesh->y > z1 || !PathTileBox(*mesh, tile) || !PathBoxesOverlap(box, tile)) continue;
    // A tile reached by several changes is queued once and so rebuilt once.
    Bool listed = false;
    for (Int i = 0; i < pending_.elms(); i++) listed |= pending_[i] == mesh;
    if (!listed) pending_.add(mesh);
  }
}

void PathWorld::update() {
  while (pending_.elms()) {
    PathMeshData *mesh = pending_.last();
    // Taken off before the rebuild, so a tile that fails is not tried again in this loop.
    pending_.removeLast();
    rebuildTile(*mesh);
  }
}
}  // namespace XN
