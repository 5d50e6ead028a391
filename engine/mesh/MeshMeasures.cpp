// MeshBase measures: surface area with its centre, the volume estimate, and the ids in use.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/Box.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
Flt HalfCrossLength(const Vec &a, const Vec &b) { return Cross(a, b).length() * 0.5f; }
// The absolute value makes the result independent of the corners' winding.
Flt TetraVolumeAt(const Vec &a, const Vec &b, const Vec &c, const Vec &d) { return std::fabs(Dot(a - d, Cross(b - d, c - d))) * 0.16666667f; }
}  // namespace

// A requested center is zeroed first, so it stays at the origin when there are no positions or the
// total area is zero. Corner indices are read unchecked and must lie inside the vertices.
Flt MeshBase::area(Vec *center) const {
  if (center) *center = Vec(0, 0, 0);
  if (!position) return 0;
  Flt sum = 0;
  Vec mid(0, 0, 0);
  for (Int i = triVertices ? triCount - 1 : -1; i >= 0; i--) {
    const Vec &p0 = position[triVertices[i].x], &p1 = position[triVertices[i].y], &p2 = position[triVertices[i].z];
    Flt a = HalfCrossLength(p0 - p2, p1 - p0);
    sum += a;
    // Each face's corner mean is weighted by its area, and the division by the total comes at the
    // end: faces of area 1 and 3 pull the centre 1/4 and 3/4.
    mid += (p0 + p1 + p2) * (0.33333334f * a);
  }
  for (Int i = quadVertices ? quadCount - 1 : -1; i >= 0; i--) {
    const VecI4 &q = quadVertices[i];
    const Vec &p0 = position[q.x], &p1 = position[q.y], &p2 = position[q.z], &p3 = position[q.w];
    // The quad is split along the p1-p3 diagonal, the same split volume() uses.
    Flt a = HalfCrossLength(p1 - p0, p3 - p0) + HalfCrossLength(p2 - p1, p3 - p1);
    sum += a;
    mid += (p0 + p1 + p2 + p3) * (0.25f * a);
  }
  if (center && sum != 0) *center = mid * (1 / sum);
  return sum;
}

// Sums the tetrahedra between the box centre and each face. A closed 2x2x2 cube gives 4/3 per
// quad, 8 in all. As every term is positive, a shape with faces turned away from the centre
// measures too large.
Flt MeshBase::volume() const {
  Box box;
  if (!position || !getBox(box)) return 0;
  Vec o = (box.min + box.max) * 0.5f;
  Flt sum = 0;
  for (Int i = triVertices ? triCount - 1 : -1; i >= 0; i--)
    sum += TetraVolumeAt(position[triVertices[i].x], position[triVertices[i].y], position[triVertices[i].z], o);
  for (Int i = quadVertices ? quadCount - 1 : -1; i >= 0; i--) {
    const VecI4 &q = quadVertices[i];
    sum += TetraVolumeAt(position[q.x], position[q.y], position[q.w], o) + TetraVolumeAt(position[q.w], position[q.y], position[q.z], o);
  }
  return sum;
}

Bool MeshBase::hasId(Int id) const {
  for (auto [ids, n] : {std::pair<const Int *, Int>{edgeId, edgeCount}, {triId, triCount}, {quadId, quadCount}})
    for (Int i = ids ? n - 1 : -1; i >= 0; i--)
      if (ids[i] == id) return true;
  return false;
}

// Returns -1 when no id array is present, and also when every id is below -1.
Int MeshBase::maxId() const {
  Int max = -1;
  for (auto [ids, n] : {std::pair<const Int *, Int>{edgeId, edgeCount}, {triId, triCount}, {quadId, quadCount}})
    for (Int i = ids ? n - 1 : -1; i >= 0; i--) max = std::max(max, ids[i]);
  return max;
}
}  // namespace XN
