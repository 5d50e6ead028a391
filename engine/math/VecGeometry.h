#pragma once
// Distances, cross products, perpendiculars and mirror images of vectors.
#include "base/Types.h"
#include "math/ScalarMath.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/VecOps.h"

namespace XN {
// The sum of squared component differences in the component type (integer vectors wrap where
// it overflows).
template <ArithVector V> VecComp<V> Dist2(const V &a, const V &b) {
  if constexpr (RealVector<V>) {
    return VecTraits<V>::sum([](auto p, auto q) { return (p - q) * (p - q); }, a, b);
  } else {
    auto square = [](Int p, Int q) { return (UInt(p) - UInt(q)) * (UInt(p) - UInt(q)); };
    return Int(VecTraits<V>::sum(square, a, b));
  }
}
// SqrtS(Dist2): 0 whenever Dist2 is not above 0. Flt for float and integer vectors.
template <ArithVector V> auto Dist(const V &a, const V &b) { return SqrtS(Dist2(a, b)); }
// Dist2(a, from) > Dist2(b, from): equal distances give false. Callers index a pair of
// candidate points with it.
template <RealVector V> Bool Farther(const V &from, const V &a, const V &b) { return Dist2(a, from) > Dist2(b, from); }

// Cross(a, b) times 1/sqrt of its squared length; a cross product of squared length exactly 0
// (parallel or zero inputs) is returned as it is.
template <typename V>
  requires std::same_as<V, Vec> || std::same_as<V, VecD>
V CrossN(const V &a, const V &b) {
  V c = Cross(a, b);
  VecComp<V> length2 = Dot(c, c);
  if (length2 != 0) c *= 1 / std::sqrt(length2);
  return c;
}

// A perpendicular vector. 2-D: (y, -x), a quarter turn clockwise. 3-D: (0, z, -y) when
// y*y + z*z > x*x, else (-y, x, 0), which stays away from zero for any non-zero v (the zero
// vector gives (-0, 0, 0)).
template <typename V>
  requires std::same_as<V, Vec2> || std::same_as<V, VecD2> || std::same_as<V, VecI2>
V Perp(const V &v) {
  return V(v.y, -v.x);
}
template <typename V>
  requires std::same_as<V, Vec> || std::same_as<V, VecD>
V Perp(const V &v) {
  return v.y * v.y + v.z * v.z > v.x * v.x ? V(0, v.z, -v.y) : V(-v.y, v.x, 0);
}
// Perp normalised (a zero result stays zero).
template <RealVector V> V PerpN(const V &v) {
  V p = Perp(v);
  p.normalize();
  return p;
}

// The signed distance Dot(point - plane_pos, plane_normal): positive on the side the normal
// points to.
template <RealVector V> VecComp<V> DistPointPlane(const V &point, const V &plane_pos, const V &plane_normal) {
  return Dot(point - plane_pos, plane_normal);
}
// The mirror image of a direction: dir - normal*(2*Dot(dir, normal)).
template <RealVector V> V Reflect(const V &dir, const V &normal) { return dir - normal * (2 * Dot(dir, normal)); }
// The mirror image of a point in the plane (a line in 2-D) through plane_pos with the unit
// normal plane_normal.
template <RealVector V> V Reflect(const V &point, const V &plane_pos, const V &plane_normal) {
  return point - plane_normal * (2 * DistPointPlane(point, plane_pos, plane_normal));
}
// v turned half a turn about the unit axis through the origin: axis*(2*Dot(axis, v)) - v.
template <RealVector V> V MirrorAbout(const V &v, const V &axis) { return axis * (2 * Dot(axis, v)) - v; }
// point turned half a turn about the line through pos along the unit normal:
// normal*(2*DistPointPlane(point, pos, normal)) - point + pos*2.
template <RealVector V> V MirrorAbout(const V &point, const V &pos, const V &normal) {
  return normal * (2 * DistPointPlane(point, pos, normal)) - point + pos * 2;
}
}  // namespace XN
