#include "physics/backend/RaycastVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "physics/backend/BackendLock.h"
#include "physics/backend/BatchQuery.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
// Answers Bullet's suspension rays, one per wheel in the wheels' order, from the rays the
// vehicle cast through its batch query. The hit distance is kept between full compression (the
// wheel's radius below the ray's start) and full droop, which reaches beyond the length Bullet
// itself asks for.
struct RaycastVehicle::Raycaster : btVehicleRaycaster {
  RaycastVehicle &vehicle;
  size_t next = 0;
  explicit Raycaster(RaycastVehicle &vehicle) : vehicle(vehicle) {}

  void *castRay(const btVector3 &from, const btVector3 &to, btVehicleRaycasterResult &result) override {
    const size_t i = next++;
    if (i >= vehicle.hits_.size() || !vehicle.hits_[i].actor) return nullptr;
    const RayHit &hit = vehicle.hits_[i];
    const RaycastWheel &w = vehicle.wheels_[i];
    const Flt length = (to - from).length();
    if (!(length > 0)) return nullptr;
    const Flt dist = std::clamp(hit.dist, w.radius, w.max_compression + w.max_droop + w.radius);
    result.m_hitPointInWorld = ToBullet(hit.pos);
    result.m_hitNormalInWorld = ToBullet(hit.normal);
    result.m_distFraction = dist / length;
    return hit.actor->body_;
  }
};

RaycastVehicle *RaycastVehicle::Create(RigidActor &chassis, Int wheels) {
  if (!chassis.dynamic() || wheels <= 0) return nullptr;
  SyncLocker lock(Lock());
  auto *v = new RaycastVehicle;
  v->scene_ = &chassis.scene();
  v->chassis_ = &chassis;
  v->raycaster_ = new Raycaster(*v);
  btRaycastVehicle::btVehicleTuning tuning;
  v->vehicle_ = new btRaycastVehicle(tuning, chassis.body_, v->raycaster_);
  v->vehicle_->setCoordinateSystem(0, 1, 2);
  v->wheels_.resize(size_t(wheels));
  v->hits_.resize(size_t(wheels));
  for (Int i = 0; i < wheels; i++)
    v->vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.5f, tuning, false);
  chassis.body_->setActivationState(DISABLE_DEACTIVATION);
  v->scene_->world_->vehicles.push_back(v);
  return v;
}

RaycastVehicle::~RaycastVehicle() {
  detach();
  delete raycaster_;
}

void RaycastVehicle::detach() {
  if (chassis_) chassis_->body_->forceActivationState(ACTIVE_TAG);
  chassis_ = nullptr;
  delete vehicle_;
  vehicle_ = nullptr;
}

void RaycastVehicle::release() {
  SyncLocker lock(Lock());
  std::vector<RaycastVehicle *> &list = scene_->world_->vehicles;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  delete this;
}

void RaycastVehicle::settings() {
  // Wheel places in the centre-of-mass frame, which may be turned and moved on the actor.
  const btTransform frame = ToBullet(chassis_->massFrame()).inverse();
  const btMatrix3x3 &turn = frame.getBasis();
  for (Int i = 0; i < wheels(); i++) {
    const RaycastWheel &s = wheels_[size_t(i)];
    btWheelInfo &w = vehicle_->getWheelInfo(i);
    w.m_chassisConnectionPointCS = frame * ToBullet(s.pos + Vec(0, s.max_compression, 0));
    w.m_wheelDirectionCS = turn * btVector3(0, -1, 0);
    w.m_wheelAxleCS = turn * btVector3(-1, 0, 0);
    w.m_suspensionRestLength1 = s.max_compression;
    // The raycaster keeps the length within the travel: Bullet's own limit never binds.
    w.m_maxSuspensionTravelCm = (s.max_compression + s.max_droop + s.radius) * 100 + 1;
    w.m_wheelsRadius = s.radius;
    w.m_suspensionStiffness = s.stiffness;
    w.m_wheelsDampingCompression = s.damping_compression;
    w.m_wheelsDampingRelaxation = s.damping_relaxation;
    w.m_maxSuspensionForce = s.max_force;
    w.m_frictionSlip = s.friction;
    w.m_steering = s.steering;
    w.m_engineForce = s.engine_force;
    w.m_brake = s.brake;
  }
}

void RaycastVehicle::castRays(BatchQuery &batch, const FilterData &query) {
  if (!vehicle_) return;
  SyncLocker lock(Lock());
  settings();
  const Int per_batch = batch.desc().max_raycasts;
  for (Int first = 0; first < wheels(); first += per_batch) {
    const Int last = std::min(wheels(), first + per_batch);
    for (Int i = first; i < last; i++) {
      btWheelInfo &w = vehicle_->getWheelInfo(i);
      vehicle_->updateWheelTransformsWS(w, false);
      const RaycastWheel &s = wheels_[size_t(i)];
      batch.raycast(FromBullet(w.m_raycastInfo.m_hardPointWS), FromBullet(w.m_raycastInfo.m_wheelDirectionWS),
                    s.max_compression + s.max_droop + s.radius, query);
    }
    batch.execute();
    for (Int i = first; i < last; i++) {
      RayHit &hit = hits_[size_t(i)];
      hit = batch.desc().ray_results[i - first];
      RaycastWheel &s = wheels_[size_t(i)];
      s.ground = hit.actor;
      if (hit.actor) s.contact_pos = hit.pos, s.contact_normal = hit.normal;
    }
  }
}

void RaycastVehicle::update(Flt dt) {
  if (!vehicle_ || !(dt > 0) || !std::isfinite(dt)) return;
  SyncLocker lock(Lock());
  settings();
  raycaster_->next = 0;
  vehicle_->updateVehicle(dt);
  updated_ = true;
  for (Int i = 0; i < wheels(); i++) {
    btWheelInfo &w = vehicle_->getWheelInfo(i);
    RaycastWheel &s = wheels_[size_t(i)];
    s.contact = w.m_raycastInfo.m_isInContact;
    s.ground = s.contact ? hits_[size_t(i)].actor : nullptr;
    s.contact_pos = FromBullet(w.m_raycastInfo.m_contactPointWS);
    s.contact_normal = FromBullet(w.m_raycastInfo.m_contactNormalWS);
    s.jounce = s.contact ? s.max_compression - w.m_raycastInfo.m_suspensionLength : 0;
    s.spring_force = s.contact ? std::min(w.m_wheelsSuspensionForce, s.max_force) : 0;
    s.rotation_speed = (w.m_rotation - s.rotation) / dt;
    s.rotation = w.m_rotation;
    s.skid = w.m_skidInfo;
    vehicle_->updateWheelTransform(i, false);
    s.pose = FromBullet(w.m_worldTransform);
  }
}

void RaycastVehicle::poseWheels() {
  if (!vehicle_) return;
  SyncLocker lock(Lock());
  settings();
  for (Int i = 0; i < wheels(); i++) {
    btWheelInfo &w = vehicle_->getWheelInfo(i);
    if (!updated_) w.m_raycastInfo.m_suspensionLength = wheels_[size_t(i)].max_compression;
    vehicle_->updateWheelTransform(i, false);
    wheels_[size_t(i)].pose = FromBullet(w.m_worldTransform);
  }
}

Flt RaycastVehicle::forwardSpeed() const {
  if (!chassis_) return 0;
  Vec x, y, z, pos;
  chassis_->frame(x, y, z, pos);
  return Dot(chassis_->linearVelocity(), z);
}

Flt RaycastVehicle::sidewaysSpeed() const {
  if (!chassis_) return 0;
  Vec x, y, z, pos;
  chassis_->frame(x, y, z, pos);
  return Dot(chassis_->linearVelocity(), x);
}
}  // namespace XN::Backend
