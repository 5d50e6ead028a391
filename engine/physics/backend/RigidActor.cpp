#include "physics/backend/RigidActor.h"

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
RigidActor::~RigidActor() {
  delete body_;
  delete collision_shape_;
}

RigidActor *RigidActor::Of(const btCollisionObject *object) {
  return object && object->getUserIndex2() == BackendBodyTag ? static_cast<RigidActor *>(object->getUserPointer()) : nullptr;
}

Pose RigidActor::pose() const {
  SyncLocker lock(Lock());
  return FromBullet(body_->getWorldTransform());
}

void RigidActor::pose(const Pose &p) {
  const Flt values[] = {p.qx, p.qy, p.qz, p.qw, p.pos.x, p.pos.y, p.pos.z};
  if (!CheckFinite(values, 7, "RigidActor::setGlobalPose: pose is not valid", __FILE__, __LINE__)) return;
  SyncLocker lock(Lock());
  body_->setWorldTransform(ToBullet(p));
  body_->activate(true);
}

Vec RigidActor::linearVelocity() const {
  SyncLocker lock(Lock());
  return FromBullet(body_->getLinearVelocity());
}

void RigidActor::linearVelocity(const Vec &v) {
  const Flt values[] = {v.x, v.y, v.z};
  if (!dynamic_ || !CheckFinite(values, 3, "RigidActor::setLinearVelocity: velocity is not valid", __FILE__, __LINE__)) return;
  SyncLocker lock(Lock());
  body_->setLinearVelocity(ToBullet(v));
  body_->activate(true);
}

FilterData RigidActor::filter() const {
  SyncLocker lock(Lock());
  return shape_.filter;
}

void RigidActor::filter(const FilterData &data) {
  SyncLocker lock(Lock());
  shape_.filter = data;
  if (body_->getBroadphaseHandle()) scene_->world_->dynamics.refreshBroadphaseProxy(body_);
}

Material *RigidActor::material() const {
  SyncLocker lock(Lock());
  return shape_.material;
}
}  // namespace XN::Backend
