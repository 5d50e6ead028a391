#pragma once
// SimplifyPlanes: the list of distinct planes (normal, d) a vertex of mesh simplification holds
// in the plane-maximum error mode (mesh/MeshSimplify.h), stored four planes to a group, each
// component in its own lane, so the largest distance of a point runs four planes at a time with
// no reordering. Lanes past the last plane hold NaN, which the distance passes over as it does
// a NaN plane. Moved as raw bytes; one thread.
#include <xmmintrin.h>

#include <cmath>

#include "math/Vec4.h"
#include "memory/Memc.h"

namespace XN {
class SimplifyPlanes {
 public:
  Int elms() const { return count_; }
  Vec4 operator[](Int i) const {
    const Group &g = groups_[i >> 2];
    Int k = i & 3;
    return Vec4(g.x[k], g.y[k], g.z[k], g.w[k]);
  }
  void add(const Vec4 &plane);
  // Whether the list holds, from index from on, a plane Same as plane.
  Bool holds(const Vec4 &plane, Int from = 0) const;
  // Planes counted as one: distances within 0.001, normals' dot at least 0.999.
  static Bool Same(const Vec4 &p, const Vec4 &q) { return std::fabs(p.w - q.w) <= 0.001f && p.x * q.x + p.y * q.y + p.z * q.z >= 0.999f; }
  void reserve(Int count) { groups_.reserve((count + 3) >> 2); }
  void del() {
    groups_.del();
    count_ = 0;
  }
  // lanes with |n . p + d| of every plane folded in (each lane keeps its largest), p given as
  // (px, py, pz) in every lane; a NaN distance leaves its lane as it was.
  __m128 foldDistances(__m128 px, __m128 py, __m128 pz, __m128 lanes) const;

 private:
  struct Group {
    Flt x[4], y[4], z[4], w[4];
  };
  Memc<Group> groups_;
  Int count_ = 0;
};
}  // namespace XN
