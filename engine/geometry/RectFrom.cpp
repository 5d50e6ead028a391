// Rectangles built from other shapes, clipping to an integer rectangle and flipping.
#include <utility>

#include "geometry/Box.h"
#include "geometry/Circle.h"
#include "geometry/Quad.h"
#include "geometry/Rect.h"
#include "geometry/Tri.h"
#include "math/VecArrays.h"

namespace XN {
namespace {
Rect &BoundsOfPoints(Rect &r, const Vec2 *points, Int count) {
  // The rectangle's own corners are the outputs of the search, so nothing is copied afterwards;
  // count must match the array the caller passes, 3 for a triangle and 4 for a quad.
  MinMax(points, count, r.min, r.max);
  return r;
}
// A 4-byte Flt holds whole numbers exactly only up to 16777216; larger coordinates round to the
// nearest Flt.
Rect RectOfInts(const RectI &r) { return Rect(Vec2(Flt(r.min.x), Flt(r.min.y)), Vec2(Flt(r.max.x), Flt(r.max.y))); }
}  // namespace

Rect &Rect::fromRectI(const RectI &r) { return *this = RectOfInts(r); }
Rect &Rect::fromCircle(const Circle &c) {
  min = c.pos - Vec2(c.r, c.r);
  max = c.pos + Vec2(c.r, c.r);
  return *this;
}
Rect &Rect::fromTri2(const Tri2 &t) { return BoundsOfPoints(*this, t.p, 3); }
Rect &Rect::fromQuad2(const Quad2 &q) { return BoundsOfPoints(*this, q.p, 4); }
// Corners (5, 1) and (2, 4) become (2, 1) and (5, 4).
Rect &Rect::setSorted(const Rect &r) { return from(r.min, r.max); }
Rect &Rect::intersect(const RectI &r) { return intersect(RectOfInts(r)); }
Rect &Rect::flipX() {
  // Turns a sorted rectangle into an inverted one, and a second call undoes it; FitRect uses this
  // to put back the flip that setSorted took out.
  std::swap(min.x, max.x);
  return *this;
}
Rect &Rect::flipY() {
  std::swap(min.y, max.y);
  return *this;
}

RectI &RectI::fromBoxI(const BoxI &box) {
  min = VecI2(box.min.x, box.min.y);
  max = VecI2(box.max.x, box.max.y);
  return *this;
}
}  // namespace XN
