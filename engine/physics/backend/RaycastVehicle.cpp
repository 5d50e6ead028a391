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
namespace {
// How many steps of a wheel's motion its actor's broadphase box reaches ahead when it moves.
constexpr Flt PlaceAheadSteps = 8;
}  // namespace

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
  }
  controls();
}

void RaycastVehicle::controls() {
  for (Int i = 0; i < wheels(); i++) {
    const RaycastWheel &s = wheels_[size_t(i)];
    btWheelInfo &w = vehicle_->getWheelInfo(i);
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
  const btTransform &chassis = vehicle_->getChassisWorldTransform();
  const Int per_batch = batch.desc().max_raycasts;
  for (Int first = 0; first < wheels(); first += per_batch) {
    const Int last = std::min(wheels(), first + per_batch);
    for (Int i = first; i < last; i++) {
      // Where Bullet's update starts the wheel's ray (its top and its downward direction).
      const btWheelInfo &w = vehicle_->getWheelInfo(i);
      const RaycastWheel &s = wheels_[size_t(i)];
      batch.raycast(FromBullet(chassis * w.m_chassisConnectionPointCS), FromBullet(chassis.getBasis() * w.m_wheelDirectionCS),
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
  controls();
  raycaster_->next = 0;
  vehicle_->updateVehicle(dt);
  updated_ = true;
  last_dt_ = dt;
  // The chassis has not moved during the update (only its velocities changed), so each wheel's
  // top, direction and steering are those Bullet's update placed it with; its pose takes the
  // new suspension length and rolling angle: the actor's turn, then the steering about its y
  // axis, then the rolling angle about its x axis.
  const btTransform &chassis = vehicle_->getChassisWorldTransform();
  const btQuaternion turn = chassis.getRotation() * ToBullet(chassis_->massFrame()).getRotation().inverse();
  for (Int i = 0; i < wheels(); i++) {
    const btWheelInfo &w = vehicle_->getWheelInfo(i);
    const btWheelInfo::RaycastInfo &ray = w.m_raycastInfo;
    RaycastWheel &s = wheels_[size_t(i)];
    s.contact = ray.m_isInContact;
    s.ground = s.contact ? hits_[size_t(i)].actor : nullptr;
    s.contact_pos = FromBullet(ray.m_contactPointWS);
    s.contact_normal = FromBullet(ray.m_contactNormalWS);
    s.jounce = s.contact ? s.max_compression - ray.m_suspensionLength : 0;
    s.spring_force = s.contact ? std::min(w.m_wheelsSuspensionForce, s.max_force) : 0;
    s.rotation_speed = (w.m_rotation - s.rotation) / dt;
    s.rotation = w.m_rotation;
    s.skid = w.m_skidInfo;
    const btQuaternion steered = turn * btQuaternion(btVector3(0, 1, 0), w.m_steering);
    s.axle = FromBullet(quatRotate(steered, btVector3(1, 0, 0)));
    s.forward = FromBullet(quatRotate(steered, btVector3(0, 0, 1)));
    const btQuaternion q = steered * btQuaternion(btVector3(1, 0, 0), w.m_rotation);
    s.pose.qx = q.x();
    s.pose.qy = q.y();
    s.pose.qz = q.z();
    s.pose.qw = q.w();
    s.pose.pos = FromBullet(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength);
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

void RaycastVehicle::placeActors(RigidActor *const *actors) {
  if (!vehicle_) return;
  SyncLocker lock(Lock());
  Scene::World &world = *scene_->world_;
  const btRigidBody &body = *chassis_->body_;
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  for (Int i = 0; i < wheels(); i++) {
    RigidActor *actor = actors[i];
    if (!actor) continue;
    const Pose &p = wheels_[size_t(i)].pose;
    const Flt values[] = {p.qx, p.qy, p.qz, p.qw, p.pos.x, p.pos.y, p.pos.z};
    btBroadphaseProxy *proxy = actor->body_->getBroadphaseHandle();
    const ShapeDesc &shape = actor->shape();
    if (actor->dynamic() || shape.trigger || shape.flags & SHAPE_SIMULATION || !proxy || !std::all_of(values, values + 7, [](Flt v) { return std::isfinite(v); })) {
      actor->pose(p);
      continue;
    }
    const btTransform t = actor->mass_frame_moved_ ? ToBullet(p) * ToBullet(actor->mass_frame_) : ToBullet(p);
    actor->body_->setWorldTransform(t);
    // The box as the world would give it (the shapes' box widened by the contact reach); the
    // broadphase keeps its box while that holds it, and otherwise takes it stretched over the
    // wheel's motion of the next few steps.
    btVector3 lo, hi;
    actor->body_->getCollisionShape()->getAabb(t, lo, hi);
    lo -= reach;
    hi += reach;
    const btVector3 &kept_lo = proxy->m_aabbMin, &kept_hi = proxy->m_aabbMax;
    if (kept_lo.x() <= lo.x() && kept_lo.y() <= lo.y() && kept_lo.z() <= lo.z() && kept_hi.x() >= hi.x() && kept_hi.y() >= hi.y() && kept_hi.z() >= hi.z()) {
      lo = kept_lo;
      hi = kept_hi;
    } else {
      const btVector3 ahead = body.getVelocityInLocalPoint(t.getOrigin() - body.getCenterOfMassPosition()) * (last_dt_ * PlaceAheadSteps);
      for (int axis = 0; axis < 3; axis++) (ahead[axis] < 0 ? lo : hi)[axis] += ahead[axis];
    }
    // A query-only shape meets nothing: it moves without the search for pairs it would refuse.
    const bool search = world.broadphase.m_deferedcollide;
    world.broadphase.m_deferedcollide = true;
    world.broadphase.setAabb(proxy, lo, hi, &world.dispatcher);
    world.broadphase.m_deferedcollide = search;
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
