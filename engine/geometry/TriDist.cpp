/*
 * Builds distances in layers: two triangles become six edge-to-triangle distances, and each of
 * those becomes point and edge distances.
 */
#include "geometry/TriDist.h"

#include <algorithm>

#include "geometry/FaceEdges.h"
#include "geometry/TriCuts.h"

namespace XN {
namespace {
constexpr Int TriDistRef[3] = {1, 1, 2};

// The least distance of the triangle's edges to the other triangle.
Flt EdgesToTri(const Tri &edges, const Tri &tri) {
  Flt d = Dist(Edge{{edges.p[0], edges.p[1]}}, tri);
  d = std::min(d, Dist(Edge{{edges.p[1], edges.p[2]}}, tri));
  return std::min(d, Dist(Edge{{edges.p[2], edges.p[0]}}, tri));
}
}  // namespace

Flt Dist(const Vec2 &point, const Tri2 &tri, Int *code) { return FaceEdges<Vec2, 3>(tri.p, {}).dist(point, TriDistRef, code); }
Flt Dist(const Vec &point, const Tri &tri, Int *code) { return FaceEdges<Vec, 3>(tri.p, tri.n).dist(point, TriDistRef, code); }

Flt Dist(const Edge &edge, const Tri &tri) {
  // Tested first because a segment piercing the middle of the triangle is away from its edges, and
  // its ends are off the plane, so the distances below would be positive.
  if (Cuts(edge, tri)) return 0;
  Flt d = std::min(Dist(edge.p[0], tri), Dist(edge.p[1], tri));
  for (Int i = 0; i < 3; i++) d = std::min(d, Dist(edge, Edge{{tri.p[i], tri.p[(i + 1) % 3]}}));
  return d;
}

// Both directions are needed: a small triangle hovering over the middle of a large one is nearest
// through its own edges.
Flt Dist(const Tri &a, const Tri &b) { return std::min(EdgesToTri(b, a), EdgesToTri(a, b)); }
}  // namespace XN
