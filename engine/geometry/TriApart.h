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
#include <cstdint>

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

// A float prefilter of TriCornersSurelyApart for four triangles at once, the corners of tris[k]
// (indexes into the count positions pos) in lane k: bit k set only where TriCornersSurelyApart
// of that triangle is true, so callers take a set bit as that answer and ask the scalar test
// where it is clear. It asks for a quarter more than that test: (2 * area)^2 > 1.25 * bound^2 *
// (longest side)^2, with the bound EPS + 2^-14 of the largest coordinate M, all in float; and
// it answers only for M < 2^29 (no square, product or sum overflows; NaNs give false). Each
// corner is read as 16 bytes, its position and the next one's x, so all four get 0 unless every
// corner index lies in 0 .. count - 2.
//
// Why a set bit is right. Let u = 2^-24, S the longest side and B the bound in exact arithmetic,
// and C the exact doubled area vector. The float differences carry a relative error u each, the
// products and the subtraction one more each, so a computed component of C is off by at most
// 4.01u (|product 1| + |product 2|) <= 4.01u * S^2 (the products' factors are sides), plus
// underflows of 2^-149 that are nothing next to the bound below; the computed vector c is off by
// |c - C| <= 7u * S^2. As S <= 2 * sqrt(3) * M and M <= 2^14 * B, that is at most
// 7u * 2 * sqrt(3) * 2^14 * B * S < 0.03 * B * S. The float square of |c|, the longest side
// squared and the bound's terms each round by a few u, so a set bit means
// |c| > sqrt(1.25) * (1 - 8u) * B * S > 1.11 * B * S, and |C| > 1.08 * B * S.
// The scalar test's doubles are off by a few 2^-53 of those same sizes, so it finds
// (2 * area)^2 > bound^2 * (longest side)^2 too. (A triangle with S^2 below EPS^2 never has a
// set bit: its area is at most S^2 / 2.)
inline Int TriCornersSurelyApartFour(const Vec *pos, Int count, const VecI *tris) {
  // The twelve indexes (four at a read) below count - 1, compared as unsigned numbers (their top
  // bit flipped).
  static_assert(sizeof(VecI) == 3 * sizeof(Int));
  if (count < 2) return 0;
  const __m128i flip = _mm_set1_epi32(INT32_MIN), below = _mm_set1_epi32((count - 1) ^ INT32_MIN);
  auto in = [&](Int i) {
    return _mm_cmplt_epi32(_mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(reinterpret_cast<const Byte *>(tris) + 16 * i)), flip), below);
  };
  if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(in(0), in(1)), in(2))) != 0xFFFF) return 0;
  struct Lanes {
    __m128 x, y, z;
  };
  // Corner k of the four triangles, one lane each (the fourth float of a read, the next
  // position's x, is left out).
  auto corner = [&](Int k) {
    __m128 v[4];
    for (Int t = 0; t < 4; t++) v[t] = _mm_loadu_ps(&pos[(&tris[t].x)[k]].x);
    const __m128 xy01 = _mm_unpacklo_ps(v[0], v[1]), xy23 = _mm_unpacklo_ps(v[2], v[3]);
    const __m128 z01 = _mm_unpackhi_ps(v[0], v[1]), z23 = _mm_unpackhi_ps(v[2], v[3]);
    return Lanes{_mm_movelh_ps(xy01, xy23), _mm_movehl_ps(xy23, xy01), _mm_movelh_ps(z01, z23)};
  };
  auto sub = [](const Lanes &u, const Lanes &v) { return Lanes{_mm_sub_ps(u.x, v.x), _mm_sub_ps(u.y, v.y), _mm_sub_ps(u.z, v.z)}; };
  auto dot = [](const Lanes &u, const Lanes &v) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(u.x, v.x), _mm_mul_ps(u.y, v.y)), _mm_mul_ps(u.z, v.z));
  };
  const __m128 sign = _mm_set1_ps(-0.0f);
  auto largest_of = [&](const Lanes &u) { return _mm_max_ps(_mm_andnot_ps(sign, u.z), _mm_max_ps(_mm_andnot_ps(sign, u.y), _mm_andnot_ps(sign, u.x))); };
  const Lanes a = corner(0), b = corner(1), c = corner(2), ab = sub(b, a), bc = sub(c, b), ca = sub(a, c);
  const Lanes twice_area{_mm_sub_ps(_mm_mul_ps(ab.y, ca.z), _mm_mul_ps(ab.z, ca.y)), _mm_sub_ps(_mm_mul_ps(ab.z, ca.x), _mm_mul_ps(ab.x, ca.z)),
                         _mm_sub_ps(_mm_mul_ps(ab.x, ca.y), _mm_mul_ps(ab.y, ca.x))};
  const __m128 longest2 = _mm_max_ps(dot(ca, ca), _mm_max_ps(dot(bc, bc), dot(ab, ab)));
  const __m128 largest = _mm_max_ps(largest_of(c), _mm_max_ps(largest_of(b), largest_of(a)));
  const __m128 bound = _mm_add_ps(_mm_set1_ps(EPS), _mm_mul_ps(largest, _mm_set1_ps(Flt(TriApartMargin))));
  const __m128 wanted = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(bound, bound), longest2), _mm_set1_ps(1.25f));
  const __m128 in_range = _mm_cmplt_ps(largest, _mm_set1_ps(0x1p29f));
  return _mm_movemask_ps(_mm_and_ps(in_range, _mm_cmpgt_ps(dot(twice_area, twice_area), wanted)));
}
}  // namespace XN
