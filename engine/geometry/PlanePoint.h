#pragma once
// Points against planes: ray parameters, projections onto a plane and the crossing point of a
// segment, for 2-D and 3-D vectors in float and double precision. A plane is given as its
// position and unit normal, as a normal alone (the plane through the origin) or as a plane
// record. Nothing here normalises a normal: with a longer one the distances scale by its length.
//
// Divisions are not guarded: a ray parallel to the plane (Dot(ray, normal) = 0) or a segment
// whose ends lie at equal distances gives an infinite or NaN result, so callers test for those
// cases first. Pure functions; any thread.
#include "math/Plane.h"
#include "math/VecGeometry.h"

namespace XN {
// The ray parameter t at which point + ray*t lies on the plane:
// -(Dot(point - plane_pos, plane_normal) / Dot(ray, plane_normal)).
template <RealVector V> VecComp<V> DistPointPlaneRay(const V &point, const V &plane_pos, const V &plane_normal, const V &ray) {
  return -(DistPointPlane(point, plane_pos, plane_normal) / Dot(ray, plane_normal));
}
// The same for the plane through the origin: -(Dot(point, normal) / Dot(ray, normal)).
template <RealVector V> VecComp<V> DistPointPlaneRay(const V &point, const V &plane_normal, const V &ray) {
  return -(Dot(point, plane_normal) / Dot(ray, plane_normal));
}

// The projection of the point onto the plane: point - normal*Dot(point - plane_pos, normal). A
// zero normal leaves the point as it is.
template <RealVector V> V PointOnPlane(const V &point, const V &plane_pos, const V &plane_normal) {
  return point - plane_normal * DistPointPlane(point, plane_pos, plane_normal);
}
// The projection onto the plane through the origin: point - normal*Dot(point, normal).
template <RealVector V> V PointOnPlane(const V &point, const V &plane_normal) {
  return point - plane_normal * Dot(point, plane_normal);
}
// The point where segment a-b crosses a plane, from the signed distances of its ends:
// a + (b - a)*(dist_a / (dist_a - dist_b)). The scalar forms interpolate any value attached to
// the ends (texture coordinates, colours) at that crossing the same way.
template <RealVector V> V PointOnPlane(const V &a, const V &b, VecComp<V> dist_a, VecComp<V> dist_b) {
  return a + (b - a) * (dist_a / (dist_a - dist_b));
}
template <RealScalar T> T PointOnPlane(T a, T b, std::type_identity_t<T> dist_a, std::type_identity_t<T> dist_b) {
  return a + (b - a) * (dist_a / (dist_a - dist_b));
}

// Where point + ray*t meets the plane, t from DistPointPlaneRay.
template <RealVector V> V PointOnPlaneRay(const V &point, const V &plane_pos, const V &plane_normal, const V &ray) {
  return point + ray * DistPointPlaneRay(point, plane_pos, plane_normal, ray);
}
template <RealVector V> V PointOnPlaneRay(const V &point, const V &plane_normal, const V &ray) {
  return point + ray * DistPointPlaneRay(point, plane_normal, ray);
}

// The signed distance of a point to a plane record (DistPointPlane with its position and normal).
inline Flt Dist(const Vec &point, const Plane &plane) { return DistPointPlane(point, plane.pos, plane.normal); }
}  // namespace XN
