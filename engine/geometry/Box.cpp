#include "geometry/Box.h"

#include <xmmintrin.h>

#include "geometry/Ball.h"
#include "math/Edge.h"
#include "geometry/Quad.h"
#include "geometry/Tri.h"
#include "math/VecArrays.h"

namespace XN {
namespace {
// The bounds of the points into min and max; false and the zero box without points.
template <typename B, typename V> Bool BoundPoints(B &box, const V *point, Int points) {
  if (MinMax(point, points, box.min, box.max)) return true;
  box.min = box.max = V(0, 0, 0);
  return false;
}
// The same for a shape's corners, which are never missing.
template <typename B, typename V> B &BoundCorners(B &box, const V *point, Int points) {
  BoundPoints(box, point, points);
  return box;
}
template <typename B, typename V> B &BoundTwo(B &box, const V &a, const V &b) { return BoundCorners(box, &a, 1).include(b); }
Vec FromLanes(__m128 l) {
  alignas(16) Flt f[4];
  _mm_store_ps(f, l);
  return Vec(f[0], f[1], f[2]);
}
template <typename M> Box &TransformBox(Box &box, const M &m) {
  Vec corners[8];
  box.toCorners(corners);
  Transform(corners, m, 8);
  MinMax(corners, 8, box.min, box.max);
  return box;
}
}  // namespace

Box &Box::from(const Vec &a, const Vec &b) { return BoundTwo(*this, a, b); }
Bool Box::from(const Vec *point, Int points) { return BoundPoints(*this, point, points); }
Box &Box::from(const Edge &edge) { return BoundCorners(*this, edge.p, 2); }
Box &Box::from(const Tri &tri) { return BoundCorners(*this, tri.p, 3); }
Box &Box::from(const Quad &quad) { return BoundCorners(*this, quad.p, 4); }
Box &Box::from(const BoxD &box) { return *this = Box(Vec(box.min), Vec(box.max)); }
Box &Box::from(const BoxI &box) {
  return *this = Box(Vec(Flt(box.min.x), Flt(box.min.y), Flt(box.min.z)), Vec(Flt(box.max.x), Flt(box.max.y), Flt(box.max.z)));
}

// One transformed corner (summed in the order of Vec*Matrix), then each local axis' extent
// added, per world component, to max where the axis points up and to min elsewhere; on four
// lanes, the side picked by a mask, as the signs of turned axes are unpredictable. A component
// that receives nothing gets +0 added, which changes no value.
Box &Box::from(const OBox &obox) {
  static_assert(sizeof(Matrix) == 12 * sizeof(Flt));
  const Matrix &m = obox.matrix;
  const Vec &b = obox.box.min, extent = obox.box.max - obox.box.min;
  // The matrix's twelve floats are consecutive: each row loads with the next one's first float
  // in the unused fourth lane; pos loads from z.z on and is shifted down.
  const Flt *f = &m.x.x;
  const __m128 axes[3] = {_mm_loadu_ps(f), _mm_loadu_ps(f + 3), _mm_loadu_ps(f + 6)}, zero = _mm_setzero_ps();
  const __m128 pos = _mm_shuffle_ps(_mm_loadu_ps(f + 8), _mm_loadu_ps(f + 8), _MM_SHUFFLE(3, 3, 2, 1));
  __m128 lo = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(b.x), axes[0]), _mm_mul_ps(_mm_set1_ps(b.y), axes[1])),
                                    _mm_mul_ps(_mm_set1_ps(b.z), axes[2])),
                         pos);
  __m128 hi = lo;
  const Flt s[3] = {extent.x, extent.y, extent.z};
  for (Int a = 0; a < 3; a++) {
    const __m128 v = _mm_mul_ps(axes[a], _mm_set1_ps(s[a])), up = _mm_cmpgt_ps(axes[a], zero);
    hi = _mm_add_ps(hi, _mm_and_ps(up, v));
    lo = _mm_add_ps(lo, _mm_andnot_ps(up, v));
  }
  min = FromLanes(lo);
  max = FromLanes(hi);
  return *this;
}

Box &Box::from(const Ball &ball) {
  min = ball.pos - Vec(ball.r, ball.r, ball.r);
  max = ball.pos + Vec(ball.r, ball.r, ball.r);
  return *this;
}

void Box::toCorners(Vec (&corners)[8]) const {
  for (Int i = 0; i < 8; i++) corners[i] = Vec(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
}

Flt Box::area() const {
  Vec d = max - min;
  return 2 * (d.x * d.y + d.y * d.z + d.z * d.x);
}

Box &Box::operator*=(const Matrix3 &m) { return TransformBox(*this, m); }
Box &Box::operator*=(const Matrix &m) { return TransformBox(*this, m); }

BoxD &BoxD::from(const Box &box) { return *this = BoxD(box.min, box.max); }
BoxD &BoxD::from(const VecD &a, const VecD &b) { return BoundTwo(*this, a, b); }
Bool BoxD::from(const VecD *point, Int points) { return BoundPoints(*this, point, points); }
BoxD &BoxD::from(const EdgeD &edge) { return BoundCorners(*this, edge.p, 2); }
BoxD &BoxD::from(const TriD &tri) { return BoundCorners(*this, tri.p, 3); }
BoxD &BoxD::from(const QuadD &quad) { return BoundCorners(*this, quad.p, 4); }
}  // namespace XN
