/*
 * Reduces capsule tests to one distance, from the other shape to the capsule's inner segment. The
 * AxisDist overloads measure it, Cuts compares it with the radii, and Dist takes the radii off
 * through GapBeyond. For an OBox the capsule is first brought into the box's frame and then goes
 * through the Box forms. The plane form skips the segment and measures from Capsule::nearest.
 */
#include "geometry/CapsuleCuts.h"

#include "geometry/BoxDist.h"
#include "geometry/EdgeDist.h"
#include "geometry/TriDist.h"

namespace XN {
namespace {
Edge InnerSegment(const Capsule &capsule) { return Edge{{capsule.segmentStart(), capsule.segmentEnd()}}; }
// The gap left after taking the radii off a distance; never negative.
Flt GapBeyond(Flt dist, Flt r, Flt other_r = 0) {
  // With dist 5, r 2 and other_r 1 the gap is 2; with dist 2 the difference is -1 and 0 comes
  // back.
  Flt d = dist - r - other_r;
  return d < 0 ? 0 : d;
}
Capsule CapsuleInBoxFrame(const OBox &obox, const Capsule &capsule) {
  Capsule local = capsule;
  local.pos.div(obox.matrix, true);
  // A direction must not pick up the box's position, so up is divided by the axes alone.
  local.up.div(static_cast<const Matrix3 &>(obox.matrix), true);
  return local;
}

// The distance from each other shape to the capsule's inner segment.
Flt AxisDist(const Vec &point, const Capsule &capsule) { return DistPointEdge(point, capsule.segmentStart(), capsule.segmentEnd()); }
Flt AxisDist(const Edge &edge, const Capsule &capsule) { return Dist(edge, InnerSegment(capsule)); }
Flt AxisDist(const Box &box, const Capsule &capsule) { return Dist(InnerSegment(capsule), box); }
Flt AxisDist(const Tri &tri, const Capsule &capsule) { return Dist(InnerSegment(capsule), tri); }
}  // namespace

Bool Cuts(const Vec &point, const Capsule &capsule) { return AxisDist(point, capsule) <= capsule.r; }
Bool Cuts(const Ball &ball, const Capsule &capsule) { return AxisDist(ball.pos, capsule) <= capsule.r + ball.r; }
Bool Cuts(const Edge &edge, const Capsule &capsule) { return AxisDist(edge, capsule) <= capsule.r; }
// AxisDist reduces b to its segment as well, so this compares a segment to segment distance with
// both radii.
Bool Cuts(const Capsule &a, const Capsule &b) { return AxisDist(InnerSegment(a), b) <= a.r + b.r; }
Bool Cuts(const Box &box, const Capsule &capsule) { return AxisDist(box, capsule) <= capsule.r; }
Bool Cuts(const OBox &obox, const Capsule &capsule) { return Cuts(obox.box, CapsuleInBoxFrame(obox, capsule)); }
Bool Cuts(const Tri &tri, const Capsule &capsule) { return AxisDist(tri, capsule) <= capsule.r; }

Flt Dist(const Vec &point, const Capsule &capsule) { return GapBeyond(AxisDist(point, capsule), capsule.r); }
Flt Dist(const Ball &ball, const Capsule &capsule) { return GapBeyond(AxisDist(ball.pos, capsule), capsule.r, ball.r); }
Flt Dist(const Edge &edge, const Capsule &capsule) { return GapBeyond(AxisDist(edge, capsule), capsule.r); }
Flt Dist(const Capsule &a, const Capsule &b) { return GapBeyond(AxisDist(InnerSegment(a), b), a.r, b.r); }
Flt Dist(const Box &box, const Capsule &capsule) { return GapBeyond(AxisDist(box, capsule), capsule.r); }
Flt Dist(const OBox &obox, const Capsule &capsule) { return Dist(obox.box, CapsuleInBoxFrame(obox, capsule)); }
Flt Dist(const Tri &tri, const Capsule &capsule) { return GapBeyond(AxisDist(tri, capsule), capsule.r); }
Flt Dist(const Capsule &capsule, const Vec &plane_pos, const Vec &plane_normal) {
  // No clamp here, so the sign survives: with r 1, pos on the plane and the axis lying in it, the
  // result is -1.
  return DistPointPlane(capsule.nearest(plane_normal), plane_pos, plane_normal);
}
}  // namespace XN
