#include "mesh/PositionsApart.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace XN {
namespace {
// The slanted line's direction: powers of the plastic number, so no small integer steps along
// two axes land on one place.
constexpr Dbl ApartX = 1, ApartY = 0.7548776662466927, ApartZ = 0.5698402909980532;
}  // namespace

Bool PositionsSurelyApart(const Vec *pos, const Int *index, Int n, Flt eps) {
  if (!(eps >= 0)) return false;
  auto at = [&](Int i) -> const Vec & { return pos[index ? index[i] : i]; };
  if (n < 2) return n < 1 || (std::isfinite(at(0).x) && std::isfinite(at(0).y) && std::isfinite(at(0).z));
  auto place_of = [](const Vec &p) { return Dbl(p.x) * ApartX + Dbl(p.y) * ApartY + Dbl(p.z) * ApartZ; };
  // The positions listed by bucket (a counting sort), each with its place's offset from the lowest
  // as a float (so the list is half as large for the cache); a position's place and bucket are
  // each worked out once.
  struct Listed {
    Flt offset;
    Int index;
  };
  auto places = std::make_unique_for_overwrite<Dbl[]>(size_t(n));
  Dbl lo = place_of(at(0)), hi = lo;
  Flt largest = 0;
  for (Int i = 0; i < n; i++) {
    const Vec &p = at(i);
    const Dbl d = place_of(p);  // not finite exactly where a coordinate is not (no float overflows it)
    if (!std::isfinite(d)) return false;
    places[size_t(i)] = d;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    largest = std::max(largest, std::max(std::max(std::fabs(p.x), std::fabs(p.y)), std::fabs(p.z)));
  }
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
    const Int b = std::min(Int((places[size_t(i)] - lo) * per_bucket), buckets - 1);
    bucket_of[size_t(i)] = b;
    start[size_t(b) + 2]++;
  }
  for (size_t b = 2; b < size_t(buckets) + 2; b++) start[b] += start[b - 1];
  auto listed = std::make_unique_for_overwrite<Listed[]>(size_t(n));
  for (Int i = 0; i < n; i++) listed[size_t(start[size_t(bucket_of[size_t(i)]) + 1]++)] = {Flt(places[size_t(i)] - lo), i};
  // The offsets are rounded by 2^-24 of the places' span at most, each: a pair within reach is
  // within the widened reach of their offsets.
  const Dbl offset_reach = reach + (hi - lo) * 0x1p-23;
  // start[b] is now bucket b's start, start[b + 1] its end. Each position is compared with the
  // later ones of its bucket and those of the next.
  Long budget = 16 * Long(n) + 64;
  for (Int b = 0; b < buckets; b++) {
    const Int end = start[size_t(b) + 1], next_end = start[size_t(b) + 2];
    for (Int k = start[size_t(b)]; k < end; k++) {
      const Dbl d = listed[size_t(k)].offset;
      if ((budget -= next_end - k - 1) < 0) return false;
      for (Int j = k + 1; j < next_end; j++) {
        if (!(std::fabs(listed[size_t(j)].offset - d) <= offset_reach)) continue;
        const Vec &p = at(listed[size_t(k)].index), &q = at(listed[size_t(j)].index);
        if (std::fabs(q.x - p.x) <= eps && std::fabs(q.y - p.y) <= eps && std::fabs(q.z - p.z) <= eps) return false;
      }
    }
  }
  return true;
}
}  // namespace XN
