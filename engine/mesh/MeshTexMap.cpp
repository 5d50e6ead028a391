// MeshBase texture coordinates: a channel written from the positions by a plane, matrix, ball or
// tube mapping, and a channel moved, scaled or rotated in place.
#include <cmath>

#include "geometry/Ball.h"
#include "math/Plane.h"
#include "geometry/Tube.h"
#include "math/Angles.h"
#include "math/Matrix.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// Factors from radians to texture repeats: a full turn, or half a turn for InvPi, becomes 1.
constexpr Flt InvTwoPi = 0.15915494f, InvPi = 0.31830987f;

// The channel a texMap writes, included when absent; null for uv_index 3 or more or a record
// without positions.
Vec2 *MapChannel(MeshBase &m, Byte uv_index) {
  // Tested before include, so a record without positions doesn't gain a channel that nothing would
  // fill.
  if (uv_index >= 3 || !m.position) return nullptr;
  const UInt flags[3] = {VERTEX_UV0, VERTEX_UV1, VERTEX_UV2};
  m.include(flags[uv_index]);
  // Read only after include, which may have just allocated the array; pointers taken earlier could
  // still be null.
  Vec2 *channels[3] = {m.uv0, m.uv1, m.uv2};
  return channels[uv_index];
}
template <typename F> MeshBase &MapUvChannel(MeshBase &m, Byte uv_index, F map) {
  if (Vec2 *uv = MapChannel(m, uv_index))
    for (Int i = 0; i < m.vertexCount; i++) uv[i] = map(m.position[i]);
  return m;
}
// Unlike MapUvChannel this adds no channel: with no old coordinates to edit, an absent one leaves
// the mesh as it is.
template <typename F> MeshBase &EditUvChannel(MeshBase &m, Byte uv_index, F edit) {
  if (Vec2 *uv = UvChannel(m, uv_index))
    for (Int i = 0; i < m.vertexCount; i++) uv[i] = edit(uv[i]);
  return m;
}
}  // namespace

Vec2 *UvChannel(MeshBase &m, Byte uv_index) {
  if (uv_index >= 3) return nullptr;
  return uv_index == 0 ? m.uv0 : uv_index == 1 ? m.uv1 : m.uv2;
}

MeshBase &MeshBase::texMap(Flt scale, Byte uv_index) {
  // v runs against y: with scale 0.5 the point (3, 2) gets u = 1.5 and v = 1 - 1 = 0.
  return MapUvChannel(*this, uv_index, [&](const Vec &p) { return Vec2(p.x * scale, 1 - p.y * scale); });
}

MeshBase &MeshBase::texMap(const Matrix &matrix, Byte uv_index) {
  // Taken by value because the multiplication works in place and must not move the mesh's own
  // position.
  return MapUvChannel(*this, uv_index, [&](Vec p) {
    p *= matrix;
    return Vec2(p.x, p.y);
  });
}

MeshBase &MeshBase::texMap(const Plane &plane, Byte uv_index) {
  Matrix3 axes;
  axes.setDir(plane.normal);
  return MapUvChannel(*this, uv_index, [&](const Vec &p) {
    Vec d = p - plane.pos;
    return Vec2(Dot(d, axes.x), Dot(d, axes.y));
  });
}

MeshBase &MeshBase::texMap(const Ball &ball, Byte uv_index) {
  return MapUvChannel(*this, uv_index, [&](const Vec &p) {
    Vec d = p - ball.pos;
    // u spans -0.5 to 0.5 and jumps where z changes sign at negative x; texFixWrap mends faces
    // across that jump. v is 0 towards +y and 1 towards -y, so d = (0, 0, 1) gives (0.25, 0.5).
    return Vec2(std::atan2(d.z, d.x) * InvTwoPi, AngleBetween(d, Vec(0, 1, 0)) * InvPi);
  });
}

MeshBase &MeshBase::texMap(const Tube &tube, Byte uv_index) {
  Matrix3 axes;
  axes.setDir(tube.up);
  Vec z = -tube.up;
  return MapUvChannel(*this, uv_index, [&](const Vec &p) {
    Vec d = p - tube.pos;
    // h counts from the centre to one end: with a unit up, a point h along up gets v = (-1 + 1) *
    // 0.5 = 0, the centre 0.5 and the opposite end 1.
    return Vec2(-std::atan2(Dot(d, axes.y), Dot(d, axes.x)) * InvTwoPi, (Dot(d, z) / tube.h + 1) * 0.5f);
  });
}

MeshBase &MeshBase::texMove(const Vec2 &move, Byte uv_index) {
  return EditUvChannel(*this, uv_index, [&](const Vec2 &uv) { return uv + move; });
}
MeshBase &MeshBase::texScale(const Vec2 &scale, Byte uv_index) {
  return EditUvChannel(*this, uv_index, [&](const Vec2 &uv) { return uv * scale; });
}
MeshBase &MeshBase::texRotate(Flt angle, Byte uv_index) {
  // The turn is about the texture origin, not the middle of the unit square; a quarter turn takes
  // (1, 0) to (0, 1).
  Flt s = std::sin(angle), c = std::cos(angle);
  return EditUvChannel(*this, uv_index, [&](const Vec2 &uv) { return Vec2(uv.x * c - uv.y * s, uv.x * s + uv.y * c); });
}
}  // namespace XN
