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
// The same for many float points, four at a time: three running bounds hold the components of
// four points (x0 y0 z0 x1, y1 z1 x2 y2, z2 x3 y3 z3), each lane keeping what the walk of its
// own points would (max and min take the point only when it is beyond, so a NaN is passed over
// unless the first point holds it); the lanes are then combined and the last points walked.
// The walk keeps the first of equal values, which only shows in a bound of zero met with both
// signs: such a bound is looked up again.
Bool BoundVecs(Box &box, const Vec *point, Int points) {
  static_assert(sizeof(Vec) == 12, "points are read as a row of floats");
  if (points < 8) return BoundPoints(box, point, points);
  const Vec &p0 = point[0];
  const __m128 first[3] = {_mm_setr_ps(p0.x, p0.y, p0.z, p0.x), _mm_setr_ps(p0.y, p0.z, p0.x, p0.y), _mm_setr_ps(p0.z, p0.x, p0.y, p0.z)};
  __m128 hi[3] = {first[0], first[1], first[2]}, lo[3] = {first[0], first[1], first[2]};
  const Int groups = points / 4;
  const Flt *f = &point[0].x;
  for (Int g = 0; g < groups; g++, f += 12)
    for (Int r = 0; r < 3; r++) {
      __m128 p = _mm_loadu_ps(f + r * 4);
      hi[r] = _mm_max_ps(p, hi[r]);
      lo[r] = _mm_min_ps(p, lo[r]);
    }
  alignas(16) Flt h[12], l[12];
  for (Int r = 0; r < 3; r++) {
    _mm_store_ps(h + r * 4, hi[r]);
    _mm_store_ps(l + r * 4, lo[r]);
  }
  auto up = [](Flt bound, Flt p) { return p > bound ? p : bound; };
  auto down = [](Flt bound, Flt p) { return p < bound ? p : bound; };
  // Per component the lanes holding it, the first point's lane first.
  constexpr Int lanes[3][4] = {{0, 3, 6, 9}, {1, 4, 7, 10}, {2, 5, 8, 11}};
  Flt max[3], min[3];
  for (Int c = 0; c < 3; c++) {
    max[c] = h[lanes[c][0]];
    min[c] = l[lanes[c][0]];
    for (Int k = 1; k < 4; k++) {
      max[c] = up(max[c], h[lanes[c][k]]);
      min[c] = down(min[c], l[lanes[c][k]]);
    }
  }
  for (Int i = groups * 4; i < points; i++) {
    const Flt p[3] = {point[i].x, point[i].y, point[i].z};
    for (Int c = 0; c < 3; c++) {
      max[c] = up(max[c], p[c]);
      min[c] = down(min[c], p[c]);
    }
  }
  // A zero bound is, as in the walk, the first point's value equal to it (either sign).
  auto first_zero = [&](Int c, Flt &bound) {
    for (Int i = 0; bound == 0 && i < points; i++)
      if (Flt p = c == 0 ? point[i].x : c == 1 ? point[i].y : point[i].z; p == 0) return void(bound = p);
  };
  for (Int c = 0; c < 3; c++) {
    first_zero(c, max[c]);
    first_zero(c, min[c]);
  }
  box.min = Vec(min[0], min[1], min[2]);
  box.max = Vec(max[0], max[1], max[2]);
  return true;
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
Bool Box::from(const Vec *point, Int points) { return BoundVecs(*this, point, points); }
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
