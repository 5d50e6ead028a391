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
}  // namespace XN
