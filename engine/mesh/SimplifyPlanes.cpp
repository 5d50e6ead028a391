// SimplifyPlanes: planes four to a group, one lane per plane.
#include "mesh/SimplifyPlanes.h"

#include <emmintrin.h>

#include <limits>

namespace XN {
void SimplifyPlanes::add(const Vec4 &plane) {
  Int k = count_ & 3;
  if (!k) {
    Group &g = groups_.New();
    const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
    for (Int i = 0; i < 4; i++) g.x[i] = g.y[i] = g.z[i] = g.w[i] = nan;
  }
  Group &g = groups_[count_ >> 2];
  g.x[k] = plane.x;
  g.y[k] = plane.y;
  g.z[k] = plane.z;
  g.w[k] = plane.w;
  count_++;
}

// Same in four lanes, each with the operations of the plain test (a NaN fails it).
Bool SimplifyPlanes::holds(const Vec4 &plane, Int from) const {
  const __m128 qx = _mm_set1_ps(plane.x), qy = _mm_set1_ps(plane.y), qz = _mm_set1_ps(plane.z), qw = _mm_set1_ps(plane.w);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), distance_eps = _mm_set1_ps(0.001f), dot_min = _mm_set1_ps(0.999f);
  Int first = from >> 2, lanes = (0xF << (from & 3)) & 0xF;  // the first group's lanes from from on
  const Group *g = groups_.data() + first;
  for (Int n = groups_.elms() - first; n > 0; n--, g++, lanes = 0xF) {
    __m128 apart = _mm_and_ps(_mm_sub_ps(_mm_loadu_ps(g->w), qw), magnitude);
    __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(g->x), qx), _mm_mul_ps(_mm_loadu_ps(g->y), qy)), _mm_mul_ps(_mm_loadu_ps(g->z), qz));
    if (_mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(apart, distance_eps), _mm_cmpge_ps(dot, dot_min))) & lanes) return true;
  }
  return false;
}

// Each lane with the same operations as one plane alone: ((x px + y py) + z pz) + w.
__m128 SimplifyPlanes::foldDistances(__m128 px, __m128 py, __m128 pz, __m128 lanes) const {
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const Group *g = groups_.data();
  for (Int n = groups_.elms(); n > 0; n--, g++) {
    __m128 d = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(g->x), px), _mm_mul_ps(_mm_loadu_ps(g->y), py)), _mm_mul_ps(_mm_loadu_ps(g->z), pz)),
                          _mm_loadu_ps(g->w));
    lanes = _mm_max_ps(_mm_and_ps(d, magnitude), lanes);  // the lane kept when d is NaN
  }
  return lanes;
}
}  // namespace XN
