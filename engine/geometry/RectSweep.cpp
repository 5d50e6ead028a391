#include "geometry/RectSweep.h"

#include "geometry/Rect.h"

namespace XN {
namespace {
// One axis: the point at p moving by m along it, its other coordinate q moving by n; the
// rectangle spans [min, max] on this axis and [lo, hi] on the other. The side in the way is
// the one the point lies beyond and reaches; the hit counts when the other coordinate there
// lies within [lo, hi].
Bool HitAxis(Flt p, Flt m, Flt q, Flt n, Flt min, Flt max, Flt lo, Flt hi, Flt &frac, Flt &side, Flt &other) {
  if (p < min) {
    if (p + m < min) return false;
    side = min;
  } else if (p > max) {
    if (p + m > max) return false;
    side = max;
  } else {
    return false;
  }
  Flt f = (side - p) / m;
  Flt reached = q + n * f;
  if (reached < lo || reached > hi) return false;
  frac = f;
  other = reached;
  return true;
}
}  // namespace

Bool SweepPointRect(const Vec2 &point, const Vec2 &move, const Rect &rect, Flt *hit_frac, Vec2 *hit_point) {
  Flt frac = 0, side, other;
  Vec2 at = point;
  Bool inside = point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y;
  if (!inside) {
    if (HitAxis(point.x, move.x, point.y, move.y, rect.min.x, rect.max.x, rect.min.y, rect.max.y, frac, side, other))
      at = Vec2(side, other);
    else if (HitAxis(point.y, move.y, point.x, move.x, rect.min.y, rect.max.y, rect.min.x, rect.max.x, frac, side, other))
      at = Vec2(other, side);
    else
      return false;
  }
  if (hit_frac) *hit_frac = frac;
  if (hit_point) *hit_point = at;
  return true;
}
}  // namespace XN
