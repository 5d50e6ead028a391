/*
 * Measures distances between lines, segments and planes and finds nearest points on them. Segment
 * distances first look for the closest approach inside both segments, a crossing in 2-D or the
 * common perpendicular in 3-D. Failing that, they take the least distance from an end to the other
 * segment.
 */
#include "geometry/EdgeDist.h"

#include <algorithm>

#include "geometry/PlanePoint.h"

namespace XN {
namespace {
// The least of the four distances of an end point to the other segment.
template <typename E> Flt EndPointsDist(const E &a, const E &b) {
  return std::min({DistPointEdge(b.p[1], a.p[0], a.p[1]), DistPointEdge(b.p[0], a.p[0], a.p[1]),
                   DistPointEdge(a.p[1], b.p[0], b.p[1]), DistPointEdge(a.p[0], b.p[0], b.p[1])});
}

template <typename V> V NearestOnSegment(const V &q, const V &a, const V &b) {
  V d = b - a;
  // Only the signs matter here, so d is normalised later. A zero-length segment returns a at this
  // test and never reaches the normalisation.
  if (Dot(q - a, d) <= 0) return a;
  if (Dot(q - b, d) >= 0) return b;
  d.normalize();
  return a + d * Dot(q - a, d);
}
}  // namespace

Flt DistLineLine(const Vec &pos_a, const Vec &dir_a, const Vec &pos_b, const Vec &dir_b) {
  Vec n = Cross(dir_a, dir_b);
  if (n.normalize() != 0) return std::fabs(Dot(pos_b - pos_a, n));
  // Parallel lines have no common normal, so pos_a is projected onto line b instead, which needs
  // dir_b to be a unit vector.
  return Dist(pos_a, pos_b + dir_b * Dot(pos_a - pos_b, dir_b));
}

Flt Dist(const Edge2 &a, const Edge2 &b) {
  Vec2 da = a.p[1] - a.p[0];
  Flt la = da.normalize();
  Vec2 n = Perp(da);
  Flt d0 = Dot(b.p[0] - a.p[0], n), d1 = Dot(b.p[1] - a.p[0], n);
  Int s0 = Sign(d0);
  // An end of b exactly on a's line is left to the end point distances, which give 0 if it touches
  // a.
  if (s0 != 0 && s0 == -Sign(d1)) {
    // b crosses a's line at x; inside a the segments cross.
    Flt along = Dot(PointOnPlane(b.p[0], b.p[1], d0, d1) - a.p[0], da);
    if (along >= 0 && along <= la) return 0;
  }
  return EndPointsDist(a, b);
}

Flt Dist(const Edge &a, const Edge &b) {
  Vec da = a.p[1] - a.p[0], db = b.p[1] - b.p[0];
  da.normalize();
  db.normalize();
  Edge nearest;
  if (NearestPointsOnLines(a.p[0], da, b.p[0], db, nearest)) {
    const Vec &x = nearest.p[0], &y = nearest.p[1];
    if (Dot(x - a.p[0], da) >= 0 && Dot(x - a.p[1], da) <= 0 && Dot(y - b.p[0], db) >= 0 && Dot(y - b.p[1], db) <= 0) return Dist(x, y);
  }
  return EndPointsDist(a, b);
}

// These distances are signed: ends at -2 and 5 give -2, not 0.
Flt Dist(const Edge &edge, const Plane &plane) { return std::min(Dist(edge.p[1], plane), Dist(edge.p[0], plane)); }

Vec2 NearestPointOnEdge(const Vec2 &point, const Vec2 &a, const Vec2 &b) { return NearestOnSegment(point, a, b); }
Vec NearestPointOnEdge(const Vec &point, const Vec &a, const Vec &b) { return NearestOnSegment(point, a, b); }

Vec NearestPointOnLine(const Vec &point, const Vec &line_pos, const Vec &line_dir) {
  return line_pos + line_dir * Dot(point - line_pos, line_dir);
}

Bool NearestPointsOnLines(const Vec &pos_a, const Vec &dir_a, const Vec &pos_b, const Vec &dir_b, Edge &out) {
  Vec n = Cross(dir_a, dir_b);
  // Parallel lines have no single nearest pair, so out is left unwritten.
  if (n.normalize() == 0) return false;
  // Each line meets the plane that holds the other line and the common normal.
  out.p[0] = PointOnPlaneRay(pos_a, pos_b, CrossN(n, dir_b), dir_a);
  out.p[1] = PointOnPlaneRay(pos_b, pos_a, CrossN(n, dir_a), dir_b);
  return true;
}
}  // namespace XN
