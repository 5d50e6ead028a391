// The world's 2-D path graph over the active areas' path grids, the lookups of grid cells and
// region nodes at world positions, and the graph's debug drawing.
#include <algorithm>

#include "game/AreaPath.h"
#include "geometry/Quad.h"
#include "graphics/ObjectMatrices.h"
#include "math/Color.h"
#include "math/MathConstants.h"
#include "world/World.h"

namespace XN {
namespace {
// An area's grid while it takes part in the graph (active, with a node); null otherwise.
const AreaPath *WorldPathGridOf(const Game::Area *a) {
  if (!a || a->state != 3 || !a->data || a->data->path_node < 0) return nullptr;
  const AreaPath *p = a->data->area_path;
  return p && p->resolution() > 0 ? p : nullptr;
}

// A grid cell of the world: the area, its grid and the cell in it.
struct WorldPathCellRef {
  const Game::Area *area = nullptr;
  const AreaPath *grid = nullptr;
  Int x = 0, y = 0;

  Int node() const {  // the region node of the cell, -1 when it has none
    if (!grid) return -1;
    const Int value = grid->cell(x, y);
    return value < grid->groups() ? area->data->path_node + value : -1;
  }
};

// One index across an area's border: -1 before it, the resolution past it, else scaled from res
// cells to to_res cells.
Int WorldPathAcross(Int i, Int res, Int to_res) { return i < 0 ? to_res - 1 : i >= res ? 0 : Int(Long(i) * to_res / res); }
}  // namespace

AreaPath *WorldClass::areaPath(const VecI2 &xy) const {
  const Game::Area *a = area(xy);
  return a && a->state >= 2 && a->data ? a->data->area_path : nullptr;
}

AreaPath *WorldClass::pathCellAt(const Game::Area *a, const Vec &pos, VecI2 &cell) const {
  if (!a || a->state < 2 || !a->data || !a->data->area_path || a->data->area_path->resolution() <= 0) return nullptr;
  AreaPath &grid = *a->data->area_path;
  const Int res = grid.resolution();
  const Flt size = areaSize();
  const auto local = [res](Flt v, Int c) { return std::clamp(Int((v - c) * res), 0, res - 1); };
  cell = VecI2(local(pos.x / size, a->xy.x), local(pos.z / size, a->xy.y));
  return &grid;
}

Bool WorldClass::walkable(const Vec &pos) const {
  VecI2 c;
  const AreaPath *grid = pathCellAt(areaLoaded(cell(pos)), pos, c);
  return grid && grid->walkable(c.x, c.y);
}

Int WorldClass::pathNode(const Vec &pos, VecI2 *grid_cell) const {
  const Game::Area *a = area(cell(pos));
  VecI2 c;
  const AreaPath *grid = pathCellAt(a, pos, c);
  if (!grid) return -1;
  if (grid_cell) *grid_cell = c;
  const Int value = grid->cell(c.x, c.y);
  return value < grid->groups() && a->data->path_node >= 0 ? a->data->path_node + value : -1;
}

void WorldClass::pathEdges(const Game::Area &a, Memc<WorldPathEdge> &edges) const {
  const AreaPath &grid = *WorldPathGridOf(&a);
  const Int base = a.data->path_node, res = grid.resolution();
  for (const AreaPathLink &l : grid.links()) {
    edges.add({base + l.low, base + l.high, l.cost});
    edges.add({base + l.high, base + l.low, l.cost});
  }
  // A cell of this area or, one step past its border, of an active neighbour's grid.
  const auto at = [&](Int x, Int y) {
    WorldPathCellRef r;
    const VecI2 xy(a.xy.x + (x < 0 ? -1 : x >= res ? 1 : 0), a.xy.y + (y < 0 ? -1 : y >= res ? 1 : 0));
    r.area = xy.x == a.xy.x && xy.y == a.xy.y ? &a : area(xy);
    r.grid = WorldPathGridOf(r.area);
    if (!r.grid) return r;
    const Int to = r.grid->resolution();
    r.x = WorldPathAcross(x, res, to);
    r.y = WorldPathAcross(y, res, to);
    return r;
  };
  // The border cells' links across the sides and corners.
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) {
      if (x > 0 && x < res - 1 && y > 0 && y < res - 1) continue;
      const Int from = at(x, y).node();
      if (from < 0) continue;
      for (Int dy = -1; dy <= 1; dy++)
        for (Int dx = -1; dx <= 1; dx++) {
          const Int tx = x + dx, ty = y + dy;
          if (tx >= 0 && tx < res && ty >= 0 && ty < res) continue;  // inside: the grid's own links
          const Int to = at(tx, ty).node();
          if (to < 0) continue;
          const Int cost = dx && dy ? 7 : 5;
          edges.add({from, to, cost});
          edges.add({to, from, cost});
        }
    }
}

void WorldClass::buildPathGraph() {
  SyncLocker locker(lock_);  // the loader thread adds to the data-only list
  path_graph_.clear();
  for (const Memc<Game::Area *> *list : {&inactive_, &data_only_})
    for (Game::Area *a : *list)
      if (a->data) a->data->path_node = -1;
  for (Int i = active_.elms() - 1; i >= 0; i--) {
    Game::Area::Data *d = active_[i]->data;
    if (!d) continue;
    AreaPath *grid = d->area_path;
    if (!grid || grid->resolution() <= 0) {
      d->path_node = -1;
      continue;
    }
    if (grid->changed()) grid->rebuild();
    d->path_node = path_graph_.nodes().elms();
    for (Int r = 0; r < grid->groups(); r++) path_graph_.addRegion(active_[i]->xy, r);
  }
  Memc<WorldPathEdge> edges;
  for (const Game::Area *a : active_)
    if (WorldPathGridOf(a)) pathEdges(*a, edges);
  path_graph_.link(edges);
}

void WorldClass::drawPath(Int node, const Color &color) {
  const Memc<WorldPathNode> &nodes = path_graph_.nodes();
  if (UInt(node) >= UInt(nodes.elms())) return;
  const WorldPathNode &n = nodes[node];
  if (n.kind == 0) {
    Int m = n.first_member;
    do {
      drawPath(m, color);
      m = nodes[m].next;
    } while (m != n.first_member);
    return;
  }
  const Game::Area *a = area(n.xy);
  const AreaPath *grid = a && a->data ? a->data->area_path : nullptr;
  if (!grid || grid->resolution() <= 0) return;
  SetOneMatrix(MatrixIdentity);
  const Int res = grid->resolution();
  const Image &height = a->data->height;
  const Flt size = areaSize(), scale = height.size().x > 0 ? Flt(height.size().x - 1) / res : 0;
  const auto corner = [&](Int x, Int y) {
    const Flt h = scale > 0 ? height.pixelFLinear(x * scale, y * scale) : 0;
    return Vec((a->xy.x + Flt(x) / res) * size, h, (a->xy.y + Flt(y) / res) * size);
  };
  for (Int y = 0; y < res; y++)
    for (Int x = 0; x < res; x++) {
      if (grid->cell(x, y) != n.region) continue;
      Quad q;
      q.set(corner(x, y), corner(x + 1, y), corner(x + 1, y + 1), corner(x, y + 1));
      q.draw(color, true);
    }
}
}  // namespace XN
