#pragma once
// Backend::RigidActor: a static, dynamic or kinematic rigid body with one or more shapes in a
// scene. A lone shape placed at the body's centre of mass is the body's shape itself; several
// shapes, or one placed elsewhere, are children of one compound. The shapes share one surface
// (the first shape's filter words, trigger and flags, contact offset and material): a trigger
// reports overlaps and never collides, a shape without SHAPE_SIMULATION never collides, one
// without SHAPE_QUERY is never hit by rays.
//
// Poses: the actor's pose is kept apart from the Bullet body's transform, which sits at the
// centre of mass along the principal axes of inertia: pose = body transform x inverse(mass
// frame). Static actors have mass 0; kinematic ones keep their mass for when they turn dynamic
// and never sleep.
//
// Ownership: the scene makes it (Scene::createActor) and frees it (Scene::releaseActor or the
// scene's release); materials stay the caller's. Threads: every call takes the
// backend lock.
#include <vector>

#include "physics/backend/BackendTypes.h"

class btRigidBody;
class btCollisionShape;
class btCollisionObject;

namespace XN {
struct CookedData;
}
namespace XN::Backend {
class Scene;
struct ShapeObjects;

class RigidActor {
 public:
  Scene &scene() const { return *scene_; }
  // Dynamic or kinematic (a body that can move); kinematic() tells the two apart.
  Bool dynamic() const { return dynamic_; }
  Bool kinematic() const;
  // Dynamic actors only; nothing when unchanged. Turning kinematic off wakes the actor.
  void kinematic(Bool on);
  Bool sleeping() const;

  Pose pose() const;
  // The pose as its axes (unit, the columns of its rotation) and position.
  void frame(Vec &x, Vec &y, Vec &z, Vec &pos) const;
  // Non-finite poses are reported (code 4) and ignored; a static actor's bounds follow at once.
  void pose(const Pose &pose);
  Vec linearVelocity() const;
  void linearVelocity(const Vec &v);  // dynamic actors; non-finite values reported and ignored

  // Mass properties: the mass (0 for static actors), the principal moments of inertia, and the
  // mass frame (centre of mass and principal axes) in actor space.
  Flt mass() const;
  Vec inertia() const;
  Pose massFrame() const;
  // Linear and angular damping (dynamic actors).
  void damping(Flt linear, Flt angular);

  // The shapes as made; shape() is the first, which carries the surface.
  Int shapes() const { return Int(shapes_.size()); }
  const ShapeDesc &shape(Int i = 0) const { return shapes_[i]; }
  // The cooked geometry shape i was made from (a hull's points and polygons, a triangle mesh's
  // positions and indices), which lives with the shared shape as long as the actor does; null
  // for the other kinds and for i outside the shapes.
  const CookedData *geometry(Int i) const;
  // The world bounds of the body's shapes as the broadphase sees them (margins included).
  void bounds(Vec &min, Vec &max) const;
  FilterData filter() const;
  // New filter words for every shape; the pair rules see them at the next step.
  void filter(const FilterData &data);
  Material *material() const;
  void material(Material *material);  // for every shape; null: the scene's default

  // Motion (RigidActorMotion.cpp). Velocities, impulses and velocity changes act on dynamic,
  // non-kinematic actors only and wake them; non-finite values are reported and ignored. A point
  // is in world space; an impulse there also turns the body by (point - centre of mass) x impulse.
  Vec angularVelocity() const;
  void angularVelocity(const Vec &w);
  void addImpulse(const Vec &impulse, const Vec *point = nullptr);
  void addAngularImpulse(const Vec &impulse);
  // A velocity change: at the centre of mass the linear velocity changes by dv; at a point, the
  // impulse mass x dv is applied there.
  void addVelocityChange(const Vec &dv, const Vec *point = nullptr);
  void addAngularVelocityChange(const Vec &dw);
  // Mass (clamped to 3.5e-5 and above) and principal inertia (each component too).
  void mass(Flt mass);
  void inertia(const Vec &inertia);
  // Moves the centre of mass to c in actor space (dynamic actors), keeping the principal axes,
  // the actor's pose and the velocity of every point of the body; the shapes stay where they are
  // on the actor, and joints hold the same points of it.
  void massCenter(const Vec &c);
  // The same for the whole mass frame: the centre of mass and the principal axes (the inertia
  // is then taken along the new axes).
  void massFrame(const Pose &frame);
  Flt linearDamping() const;
  Flt angularDamping() const;
  // The largest angular speed, enforced after every step (7 when made).
  Flt maxAngularVelocity() const { return max_ang_vel_; }
  void maxAngularVelocity(Flt w);
  // The kinetic energy per unit mass below which the body may sleep; both of Bullet's speed
  // thresholds become sqrt(2e).
  Flt sleepEnergy() const { return sleep_energy_; }
  void sleepEnergy(Flt e);
  void sleep(Bool on);  // on: asleep with no velocity; off: awake
  // Gravity for this body alone; turning it on wakes a dynamic actor.
  Bool gravity() const { return gravity_; }
  void gravity(Bool on);
  // Continuous collision detection: a swept sphere of half the bounding radius whenever a step
  // moves the body farther than that.
  Bool ccd() const;
  void ccd(Bool on);
  // The shapes' flags and trigger state (every shape); the pair rules see them at the next step.
  void shapeFlags(Byte flags);
  void trigger(Bool on);
  // Query filter words of every shape, kept beside the simulation words.
  FilterData queryFilter() const { return query_filter_; }
  void queryFilter(const FilterData &data) { query_filter_ = data; }
  // Stored without effect on the simulation.
  Byte dominance() const { return dominance_; }
  void dominance(Byte group) { dominance_ = group; }
  // A kinematic actor's pose for the next step; false when it has none.
  Bool pendingTarget(Pose &pose) const;
  void kinematicTarget(const Pose &pose);

  Ptr userData = nullptr;  // the owner's pointer (the engine's actor)
  Ptr objData = nullptr;   // a second owner's pointer (the game object)

  // The actor of a Bullet object, null for objects that are not the backend's.
  static RigidActor *Of(const btCollisionObject *object);

 private:
  friend class Scene;
  friend class Constraint;
  friend class RaycastVehicle;
  RigidActor() = default;
  ~RigidActor();
  // Puts the body into the scene's world (again), with the group its kind asks.
  void enterWorld();
  // Sets the mass frame and the inverse kept beside it.
  void keepMassFrame(const Pose &frame);
  // The scene's step: a kinematic target before it (only actors given one: the scene lists
  // them), the angular speed limit after it.
  void beforeStep();
  void afterStep();

  Scene *scene_ = nullptr;
  btRigidBody *body_ = nullptr;
  btCollisionShape *collision_shape_ = nullptr;  // the body's shape
  ShapeObjects *objects_ = nullptr;              // every shape object made for this actor
  std::vector<ShapeDesc> shapes_;
  std::vector<const CookedData *> geometry_;  // per shape
  Pose mass_frame_;
  Pose mass_frame_inverse_;          // kept for the pose reads of every frame
  Bool mass_frame_moved_ = false;    // the mass frame is not the identity
  Flt mass_ = 0;
  Vec inertia_{0, 0, 0};
  Bool dynamic_ = false;
  Bool gravity_ = true;
  Bool has_target_ = false;
  Byte dominance_ = 0;
  Flt max_ang_vel_ = 7;
  Flt sleep_energy_ = 0.32f;  // Bullet's own linear threshold 0.8 as an energy
  Pose target_;
  FilterData query_filter_;
};
}  // namespace XN::Backend
