#pragma once
// The faces of a closed convex triangle hull (MeshBase::createConvex) merged into convex polygons:
// each polygon gathers the triangles reached across shared sides from a first triangle whose
// corners all lie within HullEps of that first triangle's plane, and lists its rim's corners in
// the triangles' winding; the triangles (v[0], v[i + 1], v[i + 2]) of the list give the faces
// back. A group whose rim is not one loop (an open or non-manifold input) stays as its separate
// triangles. Reads the hull only; any thread.
#include "math/Vec.h"
#include "memory/Memc.h"

namespace XN {
struct MeshBase;

struct HullPolygon {
  Vec normal;  // unit, out of the hull: the first triangle's
  Flt d;       // Dot(normal, x) + d = 0 on the plane
  Int first, count;  // the corners: vertex indices [first, first + count) of the index list
};

// Fills polygons and the index list from the hull's triangles (other faces are ignored); a
// triangle with a corner outside the vertices is left out.
void HullPolygons(const MeshBase &hull, Memc<HullPolygon> &polygons, Memc<Int> &indices);
}  // namespace XN
