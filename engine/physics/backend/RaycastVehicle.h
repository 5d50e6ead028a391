#pragma once
// Backend::RaycastVehicle: Bullet's raycast vehicle on a dynamic actor: wheels whose suspension
// rays are cast through a batch query (so its pre-filter decides which shapes they see), each
// pushing the chassis with its spring and damper and gripping the ground with its friction, its
// engine force and its brake. It is stepped by its owner (update), not by the scene.
//
// Axes: the chassis' centre-of-mass frame, x right, y up, z forward; the rays go down its -y.
// A wheel's travel: its centre at pos when the spring is relaxed (jounce 0), up to
// max_compression above it and max_droop below it. The spring pushes with stiffness x jounce
// and the damper with damping x the compression speed (damping_compression while compressing,
// damping_relaxation while extending), both per unit of chassis mass, the sum capped at
// max_force; the ground is felt as far as max_droop + radius below the relaxed centre.
// friction is the ratio of grip to the suspension's load; steering turns a wheel about y (a
// positive angle towards +x), engine_force pushes along the wheel's forward axis, and brake is
// the largest impulse a step's rolling resistance may have.
//
// Ownership: Create makes it on a scene that frees it with itself; release frees it earlier.
// When its chassis is released first, the vehicle stays without a chassis and updates nothing.
// Threads: every call takes the backend lock; the caller holds the physics lock.
#include <vector>

#include "physics/backend/BackendTypes.h"

class btRaycastVehicle;

namespace XN::Backend {
class BatchQuery;
class Scene;

struct RaycastWheel {
  // Settings.
  Vec pos{0, 0, 0};  // relaxed centre, actor space
  Flt radius = 0.5f, max_compression = 0.3f, max_droop = 0.1f;
  Flt stiffness = 20, damping_compression = 2, damping_relaxation = 2, max_force = 6000;
  Flt friction = 1, steering = 0, engine_force = 0, brake = 0;
  // State after each update.
  Bool contact = false;
  RigidActor *ground = nullptr;   // the actor under the wheel
  Vec contact_pos{0, 0, 0}, contact_normal{0, 1, 0};
  Flt jounce = 0;                 // compression, 0 in the air
  Flt spring_force = 0;           // the suspension's push (capped)
  Flt rotation = 0, rotation_speed = 0;  // rolling angle and speed (radians, per second)
  Flt skid = 1;                   // 1 while gripping; less while sliding
  Pose pose;                      // world pose: axle x, up y, forward z (steered and rolled)
  Vec axle{1, 0, 0}, forward{0, 0, 1};  // world: the pose's x and z axes steered, not rolled
};

class RaycastVehicle {
 public:
  // Null unless the chassis is dynamic; the chassis never sleeps while it has the vehicle.
  static RaycastVehicle *Create(RigidActor &chassis, Int wheels);
  void release();

  RigidActor *chassis() const { return chassis_; }
  Int wheels() const { return Int(wheels_.size()); }
  RaycastWheel &wheel(Int i) { return wheels_[size_t(i)]; }
  const RaycastWheel &wheel(Int i) const { return wheels_[size_t(i)]; }

  // The wheels' rays through batch (which must take one ray per wheel) with the query words
  // query: the ground each wheel finds goes into its ground, contact_pos and contact_normal.
  void castRays(BatchQuery &batch, const FilterData &query);
  // One step of dt seconds on the last cast rays: suspension, friction, engine and brakes
  // act on the chassis, and the wheels' state is read back.
  void update(Flt dt);
  // The wheels' poses from the chassis' pose and their last suspension lengths (relaxed before
  // the first update).
  void poseWheels();
  // Places actors[i] (one per wheel; null ones skipped) at wheel i's pose. A static actor whose
  // shape is hit by rays only (neither colliding nor triggering), such as a wheel's shape,
  // keeps a broadphase box stretched ahead of the wheel's motion, so that it moves in the
  // broadphase every few steps rather than at each; any other actor is placed by its pose.
  void placeActors(RigidActor *const *actors);
  // Forward and sideways speed of the chassis (along its z and x axes).
  Flt forwardSpeed() const;
  Flt sidewaysSpeed() const;

  struct Raycaster;

 private:
  friend class Scene;
  RaycastVehicle() = default;
  ~RaycastVehicle();
  void settings();  // the wheels' settings into Bullet's records
  void controls();  // of those, the ones a step changes: friction, steering, engine, brake
  void detach();    // the chassis goes: Bullet's vehicle with it

  Scene *scene_ = nullptr;
  RigidActor *chassis_ = nullptr;
  btRaycastVehicle *vehicle_ = nullptr;
  Raycaster *raycaster_ = nullptr;
  std::vector<RaycastWheel> wheels_;
  std::vector<RayHit> hits_;  // the last cast rays' hits (actor null: none)
  Bool updated_ = false;
  Flt last_dt_ = 0;  // of the last update
};
}  // namespace XN::Backend
