#pragma once
// Conversions between the backend's records and Bullet's types; for the backend's own units
// only (no Bullet header outside engine/physics/backend/).
#include <LinearMath/btTransform.h>

#include "physics/backend/BackendTypes.h"

namespace XN::Backend {
inline btVector3 ToBullet(const Vec &v) { return btVector3(v.x, v.y, v.z); }
inline Vec FromBullet(const btVector3 &v) { return Vec(v.x(), v.y(), v.z()); }
inline btTransform ToBullet(const Pose &p) { return btTransform(btQuaternion(p.qx, p.qy, p.qz, p.qw), ToBullet(p.pos)); }
inline Pose FromBullet(const btTransform &t) {
  btQuaternion q = t.getRotation();
  Pose p;
  p.qx = q.x();
  p.qy = q.y();
  p.qz = q.z();
  p.qw = q.w();
  p.pos = FromBullet(t.getOrigin());
  return p;
}
}  // namespace XN::Backend
