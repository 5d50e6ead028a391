// The read-only side of the world: the active areas in view for the renderer, and the area,
// height, material and water at a world position.
#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/GridWalk.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "math/VecGeometry.h"
#include "renderer/Water.h"
#include "world/World.h"

namespace XN {
namespace {
// Answers position queries through areaLoaded, which turns a cell outside the loaded rectangle or
// in state 0 into null before any area data is read. For drawing, visibleSpans turns the frustum
// edges into a column span per row in draw_rows_, and visibleCell then tests cells against those
// spans, so it is valid only after visibleSpans has run for the current view. The collectors share
// both steps and differ in order and in a distance limit.
Bool WorldRectHolds(const RectI &r, const VecI2 &xy) { return xy.x >= r.min.x && xy.x <= r.max.x && xy.y >= r.min.y && xy.y <= r.max.y; }
}  // namespace

Game::Area *WorldClass::areaLoaded(const VecI2 &xy) const {
  Game::Area *a = WorldRectHolds(loaded_rect_, xy) ? area(xy) : nullptr;
  return a && a->state != 0 ? a : nullptr;
}

Game::Area *WorldClass::areaActive(const VecI2 &xy) const {
  Game::Area *a = areaLoaded(xy);
  return a && a->state == 3 ? a : nullptr;
}

// Ground positions carry z in pos.y. An unloaded area gives 0, the same value as ground at height
// zero.
Flt WorldClass::height(const Vec2 &pos, Bool smooth) const {
  const Game::Area *a = areaLoaded(cell(Vec(pos.x, 0, pos.y)));
  return a ? a->height(pos, smooth) : 0;
}

const MaterialPtr *WorldClass::material(const Vec2 &pos) const {
  const Game::Area *a = areaLoaded(cell(Vec(pos.x, 0, pos.y)));
  return a ? a->material(pos) : nullptr;
}

const WaterMtrl *WorldClass::water(const Vec &pos, Flt *depth) const {
  if (Water.draw) {
    // Positive under the plane: with an upward unit normal, a plane at 10 and pos at 7 give 3. A
    // point on the surface counts as in the water.
    const Flt below = Dot(Water.plane.pos - pos, Water.plane.normal);
    if (below >= 0) {
      if (depth) *depth = below;
      return &Water;
    }
  }
  const Game::Area *a = areaLoaded(cell(pos));
  if (a && a->data)
    for (Int i = a->data->waters.elms() - 1; i >= 0; i--) {
      const WaterMesh &body = a->data->waters[i];
      if (body.under(pos, depth)) return body.material ? &*body.material : &Water;
    }
  return nullptr;
}

Bool WorldClass::visibleSpans(RectI &bounds) {
  const Int base = active_rect_.min.y - 1;
  // An inverted span marks an untouched row, and it stays inverted through the clamping below.
  for (VecI2 &row : draw_rows_) row = VecI2(INT_MAX, INT_MIN);
  const Flt inv = 1 / areaSize();
  // The half-cell shift makes each walked cell straddle two areas per axis, hence the widening by
  // one. With areas of 64, x = 100 gives 1.06, so columns 1 and 2 are included.
  const auto project = [inv](const Vec &p) { return Vec2(p.x * inv - 0.5f, p.z * inv - 0.5f); };
  const auto widen = [&](Int y, Int x) {
    if (y - base < 0 || y - base >= draw_rows_.elms()) return;
    VecI2 &row = draw_rows_[y - base];
    row.x = std::min(row.x, x);
    row.y = std::max(row.y, x + 1);
  };
  for (Int e = 0; e < Frustum.edgeCount; e++) {
    GridWalk2D walk;
    for (walk.start(project(Frustum.points[Frustum.edges[e][0]]), project(Frustum.points[Frustum.edges[e][1]])); walk.active; walk.step()) {
      widen(walk.cell.y, walk.cell.x);
      widen(walk.cell.y + 1, walk.cell.x);
    }
  }
  Bool any = false;
  for (Int i = 0; i < draw_rows_.elms(); i++) {
    VecI2 &row = draw_rows_[i];
    row.x = std::max(row.x, active_rect_.min.x);
    row.y = std::min(row.y, active_rect_.max.x);
    if (row.x > row.y) continue;
    const Int y = base + i;
    if (any) bounds.include(VecI2(row.x, y)), bounds.include(VecI2(row.y, y));
    else bounds = RectI(VecI2(row.x, y), VecI2(row.y, y)), any = true;
  }
  return any;
}

// Spans may cover areas that are not active, so both tests are needed before area() is used.
Bool WorldClass::visibleCell(const VecI2 &xy) const {
  const Int i = xy.y - (active_rect_.min.y - 1);
  if (i < 0 || i >= draw_rows_.elms() || xy.x < draw_rows_[i].x || xy.x > draw_rows_[i].y) return false;
  return areaActive(xy);
}

void WorldClass::collectUnsorted(Memc<Game::Area *> &list) {
  if (!name_.length() || !draw_rows_.elms()) return;
  list.clear();
  RectI bounds;
  if (!visibleSpans(bounds)) return;
  for (Int y = bounds.min.y; y <= bounds.max.y; y++)
    for (Int x = bounds.min.x; x <= bounds.max.x; x++)
      if (visibleCell(VecI2(x, y))) list.add(area(VecI2(x, y)));
}

void WorldClass::drawPrepareUnsorted() { collectUnsorted(visible_unsorted_); }

void WorldClass::drawPrepare() {
  if (!name_.length() || !draw_rows_.elms()) return;
  visible_.clear();
  RectI bounds;
  if (!visibleSpans(bounds)) return;
  // The camera's forward direction on the ground, rounded to one of eight cell steps.
  const Vec &forward = CameraMatrix.z;
  // Dividing by the larger component makes it exactly 1 or -1: (0.3, 0.9) becomes (0, 1), and
  // (0.6, 0.9) becomes (1, 1). Looking straight down gives zero and falls back to (0, 1).
  const Flt larger = std::max(std::fabs(forward.x), std::fabs(forward.z));
  VecI2 d = larger > 0 ? VecI2(Int(std::lround(forward.x / larger)), Int(std::lround(forward.z / larger))) : VecI2(0, 0);
  if (!d.x && !d.y) d = VecI2(0, 1);
  VecI2 p = Perp(d);
  // The sign matters because the inner loop stops at the first cell outside bounds, so p must lead
  // inward from start.
  if ((d.x == 1 && (d.y == 1 || d.y == 0)) || (d.x == -1 && d.y == -1) || (d.x == 0 && d.y == -1)) p = VecI2(-p.x, -p.y);
  const VecI2 camera = cell(CameraMatrix.pos);
  // With range 200 and areas of 64, reach is 5: offset (3, 4) passes and (4, 4) does not.
  const Long reach = Long(D.view.range / areaSize() + 2.2f), reach2 = reach * reach;
  VecI2 start(d.x < 0 ? bounds.max.x : bounds.min.x, d.y < 0 ? bounds.max.y : bounds.min.y);
  for (;;) {
    for (VecI2 c = start; WorldRectHolds(bounds, c); c = VecI2(c.x + p.x, c.y + p.y)) {
      const Long dx = c.x - camera.x, dy = c.y - camera.y;
      if (dx * dx + dy * dy <= reach2 && visibleCell(c)) visible_.add(area(c));
    }
    // Start moves along x first, then y, so lines nearer along d are listed first.
    if (d.x && WorldRectHolds(bounds, VecI2(start.x + d.x, start.y))) start.x += d.x;
    else if (d.y && WorldRectHolds(bounds, VecI2(start.x, start.y + d.y))) start.y += d.y;
    else break;
  }
}
}  // namespace XN
