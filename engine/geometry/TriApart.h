#pragma once
// The quick half of Tri::valid, inline for loops over many triangles (a mesh's faces): true
// where every corner surely lies farther than EPS from the line through the other two, false
// where the exact test (Tri::valid) has to decide.
//
// Each corner's distance from the line through the other two is 2 * area / that side's length,
// so all three exceed a bound where (2 * area)^2 > bound^2 * (longest side)^2. Worked in double
// from the float corners; the bound is EPS plus 2^-14 of the largest coordinate, about ten times
// what the float rounding of the exact test's distances can reach (a hundred float epsilons of
// the coordinates), so where this says true that test says true as well. A NaN or an infinity
// gives false.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "math/Vec.h"

namespace XN {
constexpr Dbl TriApartMargin = 1.0 / 16384;

inline Bool TriCornersSurelyApart(const Vec &p0, const Vec &p1, const Vec &p2) {
  const VecD a(p0), b(p1), c(p2), ab = b - a, bc = c - b, ca = a - c;
  const VecD twice_area = Cross(ab, ca);
  Dbl longest2 = std::max(std::max(Dot(ab, ab), Dot(bc, bc)), Dot(ca, ca));
  Flt largest = 0;
  for (const Vec *v : {&p0, &p1, &p2}) largest = std::max(largest, std::max(std::max(std::fabs(v->x), std::fabs(v->y)), std::fabs(v->z)));
  Dbl bound = EPS + largest * TriApartMargin;
  return Dot(twice_area, twice_area) > bound * bound * longest2;
}

// TriCornersSurelyApart of two triangles at once, (a0, a1, a2) and (b0, b1, b2): bit 0 the first's
// answer, bit 1 the second's. Each lane of the packed doubles does the scalar test's operations
// in its order (std::max(x, y) is _mm_max_pd(y, x): y where y > x, else x, NaN included), so both
// answers are the scalar test's.
inline Int TriCornersSurelyApartPair(const Vec &a0, const Vec &a1, const Vec &a2, const Vec &b0, const Vec &b1, const Vec &b2) {
  struct Lanes {
    __m128d x, y, z;
  };
  auto load = [](const Vec &a, const Vec &b) { return Lanes{_mm_set_pd(b.x, a.x), _mm_set_pd(b.y, a.y), _mm_set_pd(b.z, a.z)}; };
  auto sub = [](const Lanes &u, const Lanes &v) { return Lanes{_mm_sub_pd(u.x, v.x), _mm_sub_pd(u.y, v.y), _mm_sub_pd(u.z, v.z)}; };
  auto dot = [](const Lanes &u, const Lanes &v) {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(u.x, v.x), _mm_mul_pd(u.y, v.y)), _mm_mul_pd(u.z, v.z));
  };
  const __m128d sign = _mm_set1_pd(-0.0);
  auto largest_of = [&](const Lanes &u) {  // std::max(std::max(|x|, |y|), |z|)
    return _mm_max_pd(_mm_andnot_pd(sign, u.z), _mm_max_pd(_mm_andnot_pd(sign, u.y), _mm_andnot_pd(sign, u.x)));
  };
  const Lanes a = load(a0, b0), b = load(a1, b1), c = load(a2, b2), ab = sub(b, a), bc = sub(c, b), ca = sub(a, c);
  const Lanes twice_area{_mm_sub_pd(_mm_mul_pd(ab.y, ca.z), _mm_mul_pd(ab.z, ca.y)), _mm_sub_pd(_mm_mul_pd(ab.z, ca.x), _mm_mul_pd(ab.x, ca.z)),
                         _mm_sub_pd(_mm_mul_pd(ab.x, ca.y), _mm_mul_pd(ab.y, ca.x))};
  const __m128d longest2 = _mm_max_pd(dot(ca, ca), _mm_max_pd(dot(bc, bc), dot(ab, ab)));
  // The float maxima of the scalar test are exact in double, so taking them there gives its values.
  __m128d largest = _mm_setzero_pd();
  for (const Lanes *v : {&a, &b, &c}) largest = _mm_max_pd(largest_of(*v), largest);
  const __m128d bound = _mm_add_pd(_mm_set1_pd(Dbl(EPS)), _mm_mul_pd(largest, _mm_set1_pd(TriApartMargin)));
  return _mm_movemask_pd(_mm_cmpgt_pd(dot(twice_area, twice_area), _mm_mul_pd(_mm_mul_pd(bound, bound), longest2)));
}
}  // namespace XN
