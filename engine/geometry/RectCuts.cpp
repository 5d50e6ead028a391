#include "geometry/RectCuts.h"

#include <utility>

#include "math/Edge.h"
#include "geometry/RectIncludes.h"

namespace XN {
namespace {
// A coordinate by axis index, 0 x and 1 y.
Flt AxisOf(const Vec2 &v, Int axis) { return axis ? v.y : v.x; }
Flt &AxisOf(Vec2 &v, Int axis) { return axis ? v.y : v.x; }

// The sign of d with 0 as its own value, so an end point on the line and one beside it differ.
Int SideSign(Flt d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// The edge crosses the line where coordinate `axis` equals at, with the other coordinate within lo..hi.
Bool CrossesSide(const Edge2 &e, Int axis, Flt at, Flt lo, Flt hi) {
  const Flt d0 = AxisOf(e.p[0], axis) - at, d1 = AxisOf(e.p[1], axis) - at;
  if (SideSign(d0) == SideSign(d1)) return false;
  const Flt t = d0 / (d0 - d1), other = AxisOf(e.p[0], axis ^ 1) + (AxisOf(e.p[1], axis ^ 1) - AxisOf(e.p[0], axis ^ 1)) * t;
  return other >= lo && other <= hi;
}

// The crossing of the side facing pos on one axis, written to frac and hit when the point there
// lies within the side's span.
Bool EntersThroughSide(const Vec2 &pos, const Vec2 &move, const Rect &r, Int axis, Flt *frac, Vec2 *hit) {
  const Flt p = AxisOf(pos, axis), m = AxisOf(move, axis);
  Flt side;
  if (p <= AxisOf(r.min, axis) && m > 0 && p + m >= AxisOf(r.min, axis))
    side = AxisOf(r.min, axis);
  else if (p >= AxisOf(r.max, axis) && m < 0 && p + m <= AxisOf(r.max, axis))
    side = AxisOf(r.max, axis);
  else
    return false;
  const Flt f = (side - p) / m, other = AxisOf(pos, axis ^ 1) + AxisOf(move, axis ^ 1) * f;
  if (other < AxisOf(r.min, axis ^ 1) || other > AxisOf(r.max, axis ^ 1)) return false;
  if (frac) *frac = f;
  if (hit) {
    AxisOf(*hit, axis) = p + m * f;
    AxisOf(*hit, axis ^ 1) = other;
  }
  return true;
}
}  // namespace

Bool EdgeCutsRect(const Edge2 &e, const Rect &r) {
  return RectIncludes(e.p[0], r) || RectIncludes(e.p[1], r) || CrossesSide(e, 0, r.min.x, r.min.y, r.max.y) ||
         CrossesSide(e, 0, r.max.x, r.min.y, r.max.y) || CrossesSide(e, 1, r.min.y, r.min.x, r.max.x) ||
         CrossesSide(e, 1, r.max.y, r.min.x, r.max.x);
}

Bool SegmentEntersRect(const Vec2 &pos, const Vec2 &move, const Rect &r, Flt *frac, Vec2 *hit) {
  if (RectIncludes(pos, r)) {
    if (frac) *frac = 0;
    if (hit) *hit = pos;
    return true;
  }
  return EntersThroughSide(pos, move, r, 0, frac, hit) || EntersThroughSide(pos, move, r, 1, frac, hit);
}

Rect &FitRect(Rect &out, Flt aspect, const Rect &in, Int mode) {
  const Bool flip_x = in.min.x > in.max.x, flip_y = in.min.y > in.max.y;
  out.setSorted(in);
  const Flt w = out.max.x - out.min.x, h = out.max.y - out.min.y, ratio = w / h;
  if (mode == 0)
    mode = aspect > ratio ? 2 : 3;
  else if (mode == 1)
    mode = aspect < ratio ? 2 : 3;
  if (mode == 2) {
    const Flt d = (w / aspect - h) / 2;
    out.min.y -= d;
    out.max.y += d;
  } else {
    const Flt d = (h * aspect - w) / 2;
    out.min.x -= d;
    out.max.x += d;
  }
  if (flip_x) out.flipX();
  if (flip_y) out.flipY();
  return out;
}
}  // namespace XN
