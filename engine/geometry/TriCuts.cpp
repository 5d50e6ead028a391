/*
 * Cuts triangles with segments, planes and moving points by reducing each query to plane, edge and
 * inside tests. A 3-D segment or moving point first yields a contact on the triangle's plane,
 * which then has to pass the prism test. ClipToTri works in 2-D and shortens the segment against
 * one side after another, while TriPlane sorts the corners by signed distance and collects the
 * crossings.
 */
#include "geometry/TriCuts.h"

#include "geometry/EdgeCuts.h"
#include "geometry/FaceEdges.h"
#include "geometry/PlanePoint.h"
#include "geometry/PlaneSweep.h"
#include "geometry/TriInside.h"
#include "math/VecCompare.h"

namespace XN {
namespace {
template <typename E, typename T> Int ClipToTri(E &edge, const T &tri) {
  using V = std::remove_cvref_t<decltype(tri.p[0])>;
  using Prepared = std::conditional_t<std::same_as<V, Vec2>, PreparedEdge2, PreparedEdgeD2>;
  using R = VecComp<V>;
  // The sign of the doubled area cancels the winding, so inner gives the same answer for either
  // order of the corners.
  R flip = Cross(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]) >= 0 ? -1 : 1;
  const V out[3] = {PerpN(tri.p[0] - tri.p[1]), PerpN(tri.p[1] - tri.p[2]), PerpN(tri.p[2] - tri.p[0])};
  // Strictly inside the line of edge k.
  auto inner = [&](const V &point, Int k) { return DistPointPlane(point, tri.p[k], out[k]) * flip < 0; };
  Int moved[2] = {0, 0};
  for (Int k = 2; k >= 0; k--) {
    Prepared segment, side;
    // Prepared again for each side, because an earlier side may have moved an end.
    segment.set(edge.p[0], edge.p[1]);
    side.set(tri.p[k], tri.p[(k + 1) % 3]);
    E contact;
    Int points = Cuts(segment, side, &contact);
    // Two contacts mean the segment runs along the side: it shrinks to the shared stretch, ordered
    // so that it keeps its direction.
    if (points == 2) {
      if (++moved[0] > 2 || ++moved[1] > 2) return 0;
      Bool swap = Farther(edge.p[0], contact.p[0], contact.p[1]);
      edge.p[0] = contact.p[swap];
      edge.p[1] = contact.p[!swap];
    } else if (points == 1) {
      const V &hit = contact.p[0];
      if (!Equal(hit, edge.p[0])) {
        // p[0] is inside this side, so the segment leaves here and p[1] is pulled back to the hit.
        if (inner(edge.p[0], k)) {
          edge.p[1] = hit;
          if (++moved[1] > 2) return 0;
          continue;
        }
        if (Equal(hit, edge.p[1])) {
          edge.p[0] = hit;
          return 1;
        }
      }
      // Here p[0] is on the side or beyond it. Unless p[1] is strictly inside, the segment only
      // touches; otherwise it enters at the hit.
      if (!inner(edge.p[1], k)) {
        edge.p[0] = hit;
        return 1;
      }
      edge.p[0] = hit;
      if (++moved[0] > 2) return 0;
    }
  }
  // With no end moved the segment is wholly inside or wholly outside, so testing p[0] alone
  // settles it.
  if (moved[0] || moved[1]) return 2;
  for (Int k = 0; k < 3; k++)
    if (!inner(edge.p[0], k)) return 0;
  return 2;
}

template <typename T, typename P, typename E> Int TriPlane(const T &tri, const P &plane, E &segment, Bool tolerant) {
  using R = VecComp<std::remove_cvref_t<decltype(tri.p[0])>>;
  R tol = tolerant ? FaceTolerance<decltype(tri.n)> : R(0);
  R d[3];
  Int s[3];
  for (Int i = 0; i < 3; i++) {
    d[i] = DistPointPlane(tri.p[i], plane.pos, plane.normal);
    // A NaN distance fails both comparisons and so counts as on the plane.
    s[i] = d[i] > tol ? 1 : d[i] < -tol ? -1 : 0;
  }
  Int on = (s[0] == 0) + (s[1] == 0) + (s[2] == 0);
  if (on == 3) return -1;
  if (on == 0 && s[0] == s[1] && s[1] == s[2]) return 0;
  if (on == 2) {
    Int off = s[0] ? 0 : s[1] ? 1 : 2;  // the other two follow it: (p1, p2), (p2, p0) or (p0, p1)
    segment.p[0] = tri.p[(off + 1) % 3];
    segment.p[1] = tri.p[(off + 2) % 3];
    return 2;
  }
  Int count = 0;
  if (on == 1) {
    Int corner = s[0] == 0 ? 0 : s[1] == 0 ? 1 : 2;
    segment.p[count++] = tri.p[corner];
    if (s[(corner + 1) % 3] == s[(corner + 2) % 3]) return 1;
  }
  for (Int i = 0; i < 3; i++) {
    Int j = (i + 1) % 3;
    // Signs (1, -1, -1) give crossings on p0-p1 and p2-p0. A corner on the plane has sign 0, which
    // leaves only the edge opposite it.
    if (s[i] != 0 && s[i] == -s[j] && count < 2) segment.p[count++] = PointOnPlane(tri.p[i], tri.p[j], d[i], d[j]);
  }
  return 2;
}

template <Bool tolerant> Bool SweepTri(const Vec &point, const Vec &move, const Tri &tri, Flt *hit_frac, Vec *hit_pos, Bool two_sided) {
  // Kept local so that *hit_pos stays untouched when the prism test rejects the hit.
  Vec hit;
  if (!Sweep(point, move, Plane{tri.p[0], tri.n}, hit_frac, &hit, two_sided)) return false;
  if (!(tolerant ? CutsEps(hit, tri) : Cuts(hit, tri))) return false;
  if (hit_pos) *hit_pos = hit;
  return true;
}
}  // namespace

Bool Cuts(const Edge &edge, const Tri &tri) {
  Vec contact;
  return Cuts(edge, Plane{tri.p[0], tri.n}, &contact) && Cuts(contact, tri);
}

Int Clip(Edge2 &edge, const Tri2 &tri) { return ClipToTri(edge, tri); }
Int Clip(EdgeD2 &edge, const TriD2 &tri) { return ClipToTri(edge, tri); }

Int Cuts(const Tri &tri, const Plane &plane, Edge &segment) { return TriPlane(tri, plane, segment, false); }
Int Cuts(const TriD &tri, const PlaneD &plane, EdgeD &segment) { return TriPlane(tri, plane, segment, false); }
Int CutsEps(const Tri &tri, const Plane &plane, Edge &segment) { return TriPlane(tri, plane, segment, true); }
Int CutsEps(const TriD &tri, const PlaneD &plane, EdgeD &segment) { return TriPlane(tri, plane, segment, true); }

Bool Sweep(const Vec &point, const Vec &move, const Tri &tri, Flt *hit_frac, Vec *hit_pos, Bool two_sided) {
  return SweepTri<false>(point, move, tri, hit_frac, hit_pos, two_sided);
}
Bool SweepEps(const Vec &point, const Vec &move, const Tri &tri, Flt *hit_frac, Vec *hit_pos, Bool two_sided) {
  return SweepTri<true>(point, move, tri, hit_frac, hit_pos, two_sided);
}
}  // namespace XN
