#include "geometry/CircleCuts.h"

#include <cmath>

#include "geometry/RectIncludes.h"
#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
Flt Gap(Flt distance) { return distance > 0 ? distance : 0; }
}  // namespace

Bool Cuts(const Vec2 &point, const Circle &circle) { return circle.r * circle.r >= Dist2(point, circle.pos); }
Bool Cuts(const Circle &a, const Circle &b) { return (a.r + b.r) * (a.r + b.r) >= Dist2(a.pos, b.pos); }
Bool Cuts(const Rect &rect, const Circle &circle) { return Dist2PointRect(circle.pos, rect) <= circle.r * circle.r; }
Flt Dist(const Vec2 &point, const Circle &circle) { return Gap(Dist(point, circle.pos) - circle.r); }
Flt Dist(const Circle &a, const Circle &b) { return Gap(Dist(a.pos, b.pos) - a.r - b.r); }
Flt Dist(const Rect &rect, const Circle &circle) { return Gap(std::sqrt(Dist2PointRect(circle.pos, rect)) - circle.r); }

Int Cuts(const Vec2 &line_pos, const Vec2 &line_normal, const Circle &circle, Vec2 *first, Vec2 *second, Flt *half_chord) {
  const Flt d = DistPointPlane(line_pos, circle.pos, line_normal), e = std::fabs(d);
  const Vec2 foot = circle.pos + line_normal * d, along = Perp(line_normal);
  Flt l;
  if (e == 0) {
    l = circle.r;
  } else if (e == circle.r) {
    if (first) *first = foot;
    if (half_chord) *half_chord = 0;
    return 1;
  } else if (e > circle.r) {
    return 0;
  } else {
    l = SqrtS(circle.r * circle.r - e * e);
  }
  if (first) *first = foot + along * l;
  if (second) *second = foot - along * l;
  if (half_chord) *half_chord = l;
  return 2;
}

Int Cuts(const Circle &a, const Circle &b, Vec2 *first, Vec2 *second, Flt *half_chord) {
  const Vec2 delta = b.pos - a.pos;
  const Flt d = delta.length();
  if (d == 0) return a.r == b.r ? -1 : 0;
  const Flt big = a.r > b.r ? a.r : b.r, small = a.r > b.r ? b.r : a.r;
  if (big > small + d || d > a.r + b.r) return 0;
  if (big == small + d || d == a.r + b.r) {
    // Touching from outside, or a the larger: the point of a toward b's centre. Touching from
    // inside with a the smaller: the point of a away from b's centre, which lies on b too.
    Bool a_inside_b = d != a.r + b.r && a.r < b.r;
    if (first) *first = a_inside_b ? a.pos - delta * (a.r / d) : a.pos + delta * (a.r / d);
    return 1;
  }
  // The radical line 2(xb - xa)x + 2(yb - ya)y = w through both crossings.
  Vec2 normal = delta * 2;
  const Flt w = a.r * a.r - b.r * b.r + (b.pos.x * b.pos.x - a.pos.x * a.pos.x) + (b.pos.y * b.pos.y - a.pos.y * a.pos.y);
  const Flt length = normal.normalize();
  return Cuts(normal * (w / length), normal, a, first, second, half_chord);
}
}  // namespace XN
