#include "mesh/PositionsApart.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <emmintrin.h>

#include "geometry/Box.h"

namespace XN {
namespace {
// The slanted line's direction: powers of the plastic number, so no small integer steps along
// two axes land on one place.
constexpr Dbl ApartX = 1, ApartY = 0.7548776662466927, ApartZ = 0.5698402909980532;
}  // namespace

Bool PositionsSurelyApart(const Vec *pos, const Int *index, Int n, Flt eps, const Box *bounds) {
  if (!(eps >= 0)) return false;
  auto at = [&](Int i) -> const Vec & { return pos[index ? index[i] : i]; };
  if (n < 2) return n < 1 || (std::isfinite(at(0).x) && std::isfinite(at(0).y) && std::isfinite(at(0).z));
  auto place_of = [](const Vec &p) { return Dbl(p.x) * ApartX + Dbl(p.y) * ApartY + Dbl(p.z) * ApartZ; };
  Box box;
  if (bounds)
    box = *bounds;
  else if (!index)
    box.from(pos, n);
  else
    for (Int i = 0; i < n; i++) i ? box.include(at(i)) : box = Box(at(i), at(i));
  // Every place lies between those of the box's corners (the weights are positive and rounding
  // keeps the order), which stand for the lowest and highest place.
  const Dbl lo = place_of(box.min), hi = place_of(box.max);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  const Flt largest = std::max({std::fabs(box.min.x), std::fabs(box.max.x), std::fabs(box.min.y), std::fabs(box.max.y), std::fabs(box.min.z), std::fabs(box.max.z)});
  // The float test passes differences up to eps and a rounding above it (less than 2^-23 of
  // eps); the places are rounded by a few 2^-53 of the coordinates' size.
  constexpr Dbl weights = ApartX + ApartY + ApartZ;
  const Dbl reach = Dbl(eps) * (1 + 1e-6) * weights + Dbl(largest) * weights * 1e-14;
  // About four positions a bucket: few enough to compare all of a bucket and the next, while the
  // buckets' counts stay small in the cache.
  const Int buckets = std::max(n / 4, 1);
  const Dbl bucket = std::max(reach, (hi - lo) / buckets) * (1 + 1e-6);  // so places within reach are one bucket apart at most
  if (!(bucket > 0)) return false;
  const Dbl per_bucket = 1 / bucket;
  auto start = std::make_unique<Int[]>(size_t(buckets) + 2);  // zeroed: counts, then each bucket's start
  auto bucket_of = std::make_unique_for_overwrite<Int[]>(size_t(n));
  for (Int i = 0; i < n; i++) {
    const Dbl place = place_of(at(i));  // not finite exactly where a coordinate is not (no float overflows it)
    if (!std::isfinite(place)) return false;
    const Int b = Int(std::min(std::max((place - lo) * per_bucket, 0.0), Dbl(buckets - 1)));
    bucket_of[size_t(i)] = b;
    start[size_t(b) + 2]++;
  }
  for (size_t b = 2; b < size_t(buckets) + 2; b++) start[b] += start[b - 1];
  // The positions listed by bucket (a counting sort), their coordinates in three lists (x, y,
  // z) so that a position is compared with four others at once; each list has eight entries more
  // (zero) for the reads past its end (the eight after the last position), whose answers are
  // masked off.
  const size_t list_size = size_t(n) + 8;
  auto coordinates = std::make_unique_for_overwrite<Flt[]>(3 * list_size);
  Flt *const xs = coordinates.get(), *const ys = xs + list_size, *const zs = ys + list_size;
  for (Flt *list : {xs, ys, zs}) std::fill(list + n, list + list_size, 0.0f);
  for (Int i = 0; i < n; i++) {
    const Vec &p = at(i);
    const size_t k = size_t(start[size_t(bucket_of[size_t(i)]) + 1]++);
    xs[k] = p.x;
    ys[k] = p.y;
    zs[k] = p.z;
  }
  // start[b] is now bucket b's start, start[b + 1] its end. Each position is compared with the
  // later ones of its bucket and those of the next, as the duplicate search compares them:
  // |q.x - p.x| <= eps and the same for y and z.
  const __m128 sign = _mm_set1_ps(-0.0f), within = _mm_set1_ps(eps);
  auto near = [&](const Flt *list, Int j, __m128 v) { return _mm_cmple_ps(_mm_andnot_ps(sign, _mm_sub_ps(_mm_loadu_ps(list + j), v)), within); };
  Long budget = 16 * Long(n) + 64;
  for (Int b = 0; b < buckets; b++) {
    const Int end = start[size_t(b) + 1], next_end = start[size_t(b) + 2];
    for (Int k = start[size_t(b)]; k < end; k++) {
      if ((budget -= next_end - k - 1) < 0) return false;
      const __m128 x = _mm_set1_ps(xs[k]), y = _mm_set1_ps(ys[k]), z = _mm_set1_ps(zs[k]);
      auto lanes = [&](Int j) { return _mm_movemask_ps(_mm_and_ps(_mm_and_ps(near(xs, j, x), near(ys, j, y)), near(zs, j, z))); };
      // The first eight always (as buckets hold a few, a loop's count would be guessed wrong
      // often), the others in a loop.
      Int found = (lanes(k + 1) | lanes(k + 5) << 4) & ((1 << std::min(next_end - k - 1, 8)) - 1);
      for (Int j = k + 9; j < next_end; j += 4) found |= lanes(j) & ((1 << std::min(next_end - j, 4)) - 1);
      if (found) return false;
    }
  }
  return true;
}
}  // namespace XN
