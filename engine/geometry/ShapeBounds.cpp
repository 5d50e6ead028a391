// Box::from of the capsule and the other shapes built on a centre or an apex.
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Circle.h"
#include "geometry/Cone.h"
#include "geometry/Pyramid.h"
#include "geometry/Rect.h"
#include "geometry/Torus.h"
#include "geometry/Tube.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
// Per axis k the extent across a unit axis up of a disc (or ring) of radius 1: sqrt(1 - up_k^2).
Vec DiscExtent(const Vec &up) { return Vec(SqrtS(1 - up.x * up.x), SqrtS(1 - up.y * up.y), SqrtS(1 - up.z * up.z)); }
}  // namespace

Box &Box::from(const Capsule &capsule) { return from(capsule.segmentStart(), capsule.segmentEnd()).extend(capsule.r); }

Box &Box::from(const Tube &tube) {
  const Vec half = tube.up * (tube.h * 0.5f);
  return from(tube.pos - half, tube.pos + half).extend(DiscExtent(tube.up) * tube.r);
}

Box &Box::from(const Cone &cone) {
  const Vec e = DiscExtent(cone.up), low = e * cone.r_low, high = e * cone.r_high, top = cone.pos + cone.up * cone.h;
  *this = Box(cone.pos - low, cone.pos + low);
  auto widen = [](Flt &min, Flt &max, Flt top, Flt high) {
    if (top - high < min) min = top - high;
    if (top + high > max) max = top + high;
  };
  widen(min.x, max.x, top.x, high.x);
  widen(min.y, max.y, top.y, high.y);
  widen(min.z, max.z, top.z, high.z);
  return *this;
}

Box &Box::from(const Torus &torus) {
  const Vec e = DiscExtent(torus.up) * torus.R + Vec(torus.r, torus.r, torus.r);
  return *this = Box(torus.pos - e, torus.pos + e);
}

Box &Box::from(const Pyramid &pyramid) {
  Vec corner[5];
  pyramid.toCorners(corner);
  from(corner, 5);
  return *this;
}
Box &Box::from(const Circle &circle) {
  return *this = Box(Vec(circle.pos.x - circle.r, circle.pos.y - circle.r, 0), Vec(circle.pos.x + circle.r, circle.pos.y + circle.r, 0));
}
Box &Box::from(const Rect &rect) { return *this = Box(Vec(rect.min.x, rect.min.y, 0), Vec(rect.max.x, rect.max.y, 0)); }
}  // namespace XN
