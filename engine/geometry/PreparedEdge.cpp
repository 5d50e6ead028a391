/*
 * Fills the prepared 2-D and 3-D segments through two shared templates, so the float and double
 * forms go through the same steps.
 */
#include "geometry/PreparedEdge.h"

#include "math/VecGeometry.h"

namespace XN {
namespace {
template <typename P, typename V> P &SetPrepared2(P &e, const V &a, const V &b, const V *normal) {
  e.p[0] = a;
  e.p[1] = b;
  if (normal) {
    e.normal = *normal;
    e.dir = V(-normal->y, normal->x);
    // The given normal fixes the direction, so b may lie behind a: with b - a = (3, 0) and normal
    // (0, 1), dir is (-1, 0) and length is -3.
    e.length = Dot(b - a, e.dir);
  } else {
    e.dir = b - a;
    e.length = e.dir.normalize();
    e.normal = Perp(e.dir);
  }
  return e;
}
template <typename P, typename V> P &SetPrepared(P &e, const V &a, const V &b) {
  e.p[0] = a;
  e.p[1] = b;
  e.dir = b - a;
  e.length = e.dir.normalize();
  return e;
}
}  // namespace

PreparedEdge2 &PreparedEdge2::set(const Vec2 &a, const Vec2 &b, const Vec2 *n) { return SetPrepared2(*this, a, b, n); }
PreparedEdgeD2 &PreparedEdgeD2::set(const VecD2 &a, const VecD2 &b, const VecD2 *n) { return SetPrepared2(*this, a, b, n); }
PreparedEdge &PreparedEdge::set(const Vec &a, const Vec &b) { return SetPrepared(*this, a, b); }
PreparedEdgeD &PreparedEdgeD::set(const VecD &a, const VecD &b) { return SetPrepared(*this, a, b); }
}  // namespace XN
