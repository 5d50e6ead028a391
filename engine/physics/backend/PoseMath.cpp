/*
 * Moves a point by a pose using Bullet's own transform product, converting both ways.
 */
#include "physics/backend/PoseMath.h"

#include "physics/backend/BulletForms.h"

namespace XN::Backend {
Vec TransformPoint(const Pose &pose, const Vec &point) { return FromBullet(ToBullet(pose) * ToBullet(point)); }
}  // namespace XN::Backend
