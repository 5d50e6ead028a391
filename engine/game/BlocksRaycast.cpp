// Blocks rays: one area cell by cell, and a map area by area.
#include "game/Blocks.h"
#include "geometry/GridWalk.h"

namespace XN {
namespace {
Flt RayAxis(const Vec &v, Int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
Int CellAxis(const VecI &v, Int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// The part [t0, t1] of the segment start + move * t (t in 0..1) inside the box; false when none.
Bool ClipToBox(const Vec &start, const Vec &move, const Vec &min, const Vec &max, Flt &t0, Flt &t1) {
  t0 = 0;
  t1 = 1;
  for (Int a = 0; a < 3; a++) {
    const Flt s = RayAxis(start, a), m = RayAxis(move, a), lo = RayAxis(min, a), hi = RayAxis(max, a);
    // A segment parallel to this pair of planes would divide by zero; it is either between them
    // for its whole length or misses the box.
    if (m == 0) {
      if (s < lo || s > hi) return false;
      continue;
    }
    // A negative move meets the high plane first, hence the swap. Start -5 and move 10 against
    // 0..4 give 0.5 and 0.9.
    Flt near = (lo - s) / m, far = (hi - s) / m;
    if (near > far) std::swap(near, far);
    if (near > t0) t0 = near;
    if (far < t1) t1 = far;
    if (t0 > t1) return false;
  }
  return true;
}

// The parameter at which the segment crosses from cell prev into cell cur: the smallest over
// the axes whose cell changed, of the shared boundary plane's crossing.
Flt EntryParameter(const Vec &start, const Vec &move, const VecI &prev, const VecI &cur) {
  // 2 lies beyond the segment and means no crossing found; the return turns that into 0, the
  // start.
  Flt t = 2;
  for (Int a = 0; a < 3; a++) {
    const Int p = CellAxis(prev, a), c = CellAxis(cur, a);
    const Flt m = RayAxis(move, a);
    if (p == c || m == 0) continue;
    // The shared plane is at the higher of the two cell numbers in either direction: 3 to 4 and 4
    // to 3 both cross 4. From 2.5 with move 3, that is t = 0.5.
    const Flt at = (Flt(c > p ? c : p) - RayAxis(start, a)) / m;
    if (at < t) t = at;
  }
  return t > 1 ? 0 : t;
}
}  // namespace

Bool Blocks::raycast(const Vec &start, const Vec &move, Vec *hit_pos, Vec *hit_normal, const Matrix *matrix) const {
  if (!layers_.elms()) return false;
  Vec s = start, m = move;
  // The position takes the full inverse, the move only its 3x3 part, without translation. A
  // parameter t then marks the same point in both spaces.
  if (matrix) {
    s.div(*matrix, false);
    m.div(static_cast<const Matrix3 &>(*matrix), false);
  }
  // The margin starts a ray from outside in an empty cell beyond the blocks, such as x = -1, so
  // that a hit on the border has a previous cell to give its position and normal. Layers ascend by
  // y, so the first and last bound the height.
  const Flt margin = 0.1f, R = Flt(resolution_);
  const Vec min(-margin, Flt(layers_[0].y) - margin, -margin), max(R + margin, Flt(layers_.last().y) + 1 + margin, R + margin);
  Flt t0, t1;
  if (!ClipToBox(s, m, min, max, t0, t1)) return false;

  GridWalk3D walk;
  walk.start(s + m * t0, s + m * t1);
  Bool first = true, seen_inside = false;
  VecI prev(0, 0, 0);
  Int hint = 0;
  for (; walk.active; walk.step(), first = false) {
    const VecI cell = walk.cell;
    if (!inside(cell.x, cell.z)) {
      // A straight ray cannot re-enter the square of columns once it has left it.
      if (seen_inside) break;
      prev = cell;
      continue;
    }
    seen_inside = true;
    const BlocksLayer *l = layerNear(cell.y, hint);
    if (!l || !l->cell(cell.x, cell.z, resolution_)) {
      prev = cell;
      continue;
    }
    if (hit_pos) {
      *hit_pos = s + m * (first ? t0 : EntryParameter(s, m, prev, cell));
      if (matrix) *hit_pos *= *matrix;
    }
    // The normal points from the hit cell back to the one before: from y 5 into y 4 gives (0, 1,
    // 0). A ray starting inside a block has no such cell and starts from a zero vector.
    if (hit_normal) {
      *hit_normal = first ? Vec(0, 0, 0) : Vec(Flt(prev.x - cell.x), Flt(prev.y - cell.y), Flt(prev.z - cell.z));
      if (matrix) *hit_normal *= static_cast<const Matrix3 &>(*matrix);
      hit_normal->normalize();
    }
    return true;
  }
  return false;
}

Bool BlocksMap::raycast(const Vec &start, const Vec &move, Vec *hit_pos, Vec *hit_normal) const {
  if (area_size <= 0) return false;
  Vec s = start, m = move;
  s.div(matrix, false);
  m.div(static_cast<const Matrix3 &>(matrix), false);
  // Scaled so that one area is one grid cell: with areas of 16, x = 40 becomes 2.5, in area 2.
  const Flt scale = 1.0f / Flt(area_size);
  s *= scale;
  m *= scale;
  GridWalk2D walk;
  for (walk.start(Vec2(s.x, s.z), Vec2(s.x + m.x, s.z + m.z)); walk.active; walk.step()) {
    const Blocks *area = get(walk.cell.x, walk.cell.y);
    if (!area) continue;
    const Matrix area_matrix = areaMatrix(walk.cell.x, walk.cell.y);
    // The area gets the unscaled world ray and its own matrix, so hits come back in world space.
    // Areas are met in order along the ray, so the first hit ends the search.
    if (area->raycast(start, move, hit_pos, hit_normal, &area_matrix)) return true;
  }
  return false;
}
}  // namespace XN
