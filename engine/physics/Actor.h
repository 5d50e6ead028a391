#pragma once
// Actor: the engine's handle of one rigid body in the physics scene: a static, dynamic or
// kinematic backend actor with its shapes. A plain member of its owner; empty (all null) until
// created, and again after del.
//
// Cooked meshes: an actor made from hull or mesh parts shares their meshes' Bullet shapes and
// holds a reference of each PhysMesh (meshes), released by del, so a part may go first.
//
// Creation: every create and tryCreate starts with del, so creating again replaces the actor,
// and a failed tryCreate leaves it empty. tryCreate answers false without a scene, for shapes
// the backend cannot make, and for non-finite densities or sizes or negative radii, extents and
// heights (those never reach the backend). create runs tryCreate and ends the program when it
// fails: with "Attempting to create an actor without creating Physics first." before
// Physics.create, else with the overload's own text ("Can't create actor:\n..." naming the call
// and its arguments).
//
// Densities: an actor is dynamic when its density is above 0 (a list: when every entry's is
// too and it holds no triangle mesh), else static; kinematic makes it a kinematic body either
// way. The density rule (ActorDensity) then clamps the densities the mass is computed with.
// Mass properties are computed by ActorMass.h; the actor's pose is the given one whatever its
// centre of mass.
//
// A shape's place: one shape with an anchor makes the actor at the anchor with the shape offset
// from it; without one, at the shape's centre. A list makes the actor at the origin with every
// shape at its own place.
//
// Threads: creation, del and the setters run under the physics lock taken for writing, the
// getters under it for reading; any thread. An actor never outlives the scene: after
// Physics.del, del only clears the fields.
#include "geometry/Shape.h"
#include "math/Matrix.h"
#include "memory/Mems.h"
#include "physics/Joint.h"
#include "physics/PhysHit.h"

namespace XN {
struct Ball;
struct Box;
struct Color;
struct Capsule;
struct OBox;
struct Plane;
struct Tube;
class ActorShapes;
class File;
class PhysicsMaterial;
struct PhysBody;
struct PhysMesh;
struct PhysPart;
namespace Backend {
class RigidActor;
}

// The density rule: when kinematic, a density of 0 or less becomes 1; otherwise a negative
// density becomes 0.
Flt ActorDensity(Flt density, Bool kinematic);

class Actor {
 public:
  Backend::RigidActor *actor = nullptr;    // static or dynamic; null while empty
  Backend::RigidActor *dynamic = nullptr;  // the same when dynamic or kinematic, else null
  Mems<PhysMesh *> meshes;                 // the cooked meshes its shapes use, one reference each
  Int ignore_id = 0;                       // 0: none
  Joint lock_joint;                        // the axis lock

  Actor() = default;
  Actor(const Actor &) = delete;
  Actor &operator=(const Actor &) = delete;
  ~Actor() { del(); }

  // anchor may be null.
  Actor &create(ActorShapes &shapes, Flt density = 1, Bool kinematic = false);
  Actor &create(const Ball &ball, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Box &box, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Capsule &capsule, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const OBox &obox, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Shape &shape, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Tube &tube, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Plane &plane);
  // A part that cannot be made stops with the part report first (hull and mesh parts: "Can't
  // create actor from PHYS_CONVEX physical body." or PHYS_MESH, then which of the mesh's forms
  // exist), then with the overload's text.
  Actor &create(const PhysPart &part, Flt density = 1, const Vec &scale = Vec(1, 1, 1), Bool kinematic = false);
  // A body that cannot be made stops with the part report of its last hull or mesh part first
  // (with the body's file name when the "PhysBody" cache holds it), then with the overload's text.
  Actor &create(const PhysBody &phys, Flt density = 1, const Vec &scale = Vec(1, 1, 1), Bool kinematic = false);

  // An empty list succeeds with no actor. A shape of kind none succeeds with no actor; the
  // kinds no actor is made of (point, edge, rectangle, circle, torus, cone, pyramid) fail; a
  // plane ignores density, anchor and kinematic.
  Bool tryCreate(ActorShapes &shapes, Flt density = 1, Bool kinematic = false);
  Bool tryCreate(const Ball &ball, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Bool tryCreate(const Box &box, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  // The editor's build goes through a one-shape list (ActorShapes) and places the actor after.
  Bool tryCreate(const Capsule &capsule, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Bool tryCreate(const OBox &obox, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Bool tryCreate(const Shape &shape, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Bool tryCreate(const Tube &tube, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Bool tryCreate(const Plane &plane);
  // A shape part: its shape (scaled unless scale is (1, 1, 1) within 3.5e-5) at its own place on
  // an actor at the origin, with density x the part's (both by the density rule). A hull or mesh
  // part: its cooked mesh's backend object (made when missing; false when it cannot be) shared
  // with the part and every other actor of it, scaled, on an actor at the origin; dynamic when
  // both densities are above 0, never for a mesh part. Other parts succeed with no actor.
  Bool tryCreate(const PhysPart &part, Flt density = 1, const Vec &scale = Vec(1, 1, 1), Bool kinematic = false);
  // No parts: success with no actor. One part: that part's creation with density x the body's
  // density() (both by the density rule), then the body's material. More: a list of the body's
  // parts (ActorShapes::add) made with density.
  Bool tryCreate(const PhysBody &phys, Flt density = 1, const Vec &scale = Vec(1, 1, 1), Bool kinematic = false);

  // Releases the backend actor and gives back the ignore id (its rows of the ignore table
  // cleared), then the mesh references; an empty actor stays empty.
  void del();

  // State. Getters of an empty actor answer zero, false, the identity or null; setters do
  // nothing on it.
  Vec pos() const;
  Actor &pos(const Vec &pos);  // a static actor's bounds follow at once
  Matrix matrix() const;
  Actor &matrix(const Matrix &matrix);  // the axes are normalised first
  Matrix3 orn() const;
  Actor &orn(const Matrix3 &orn);
  Bool kinematic() const;
  Actor &kinematic(Bool on);  // dynamic actors only
  // A kinematic actor's pose at the next step: from its pending target (else its pose) with
  // the position or the rotation replaced, or the whole matrix.
  Actor &kinematicMoveTo(const Vec &pos);
  Actor &kinematicMoveTo(const Matrix3 &orn);
  Actor &kinematicMoveTo(const Matrix &matrix);

  // Motion (ActorMotion.cpp), dynamic actors only (getters of others answer zero). Forces and
  // torques are scaled by Physics.last_step_time into impulses; every call wakes the actor and
  // does nothing while it is kinematic. Points are in world space.
  Vec vel() const;
  Actor &vel(const Vec &vel);
  Vec angVel() const;
  Actor &angVel(const Vec &ang_vel);
  Vec pointVelL(const Vec &pos) const;  // a point in actor space
  Vec pointVelW(const Vec &pos) const;  // a world point
  // 0.5 x (mass x |vel|^2 + mean principal inertia x |angVel|^2).
  Flt energy() const;
  Actor &addForce(const Vec &force);
  Actor &addForce(const Vec &force, const Vec &pos);
  Actor &addImpulse(const Vec &impulse);
  Actor &addImpulse(const Vec &impulse, const Vec &pos);
  // A velocity change (accel x last_step_time for addAccel): at the centre of mass the velocity
  // changes by it; at a point the impulse mass x change is applied there.
  Actor &addVel(const Vec &vel);
  Actor &addVel(const Vec &vel, const Vec &pos);
  Actor &addAccel(const Vec &accel);
  Actor &addAccel(const Vec &accel, const Vec &pos);
  Actor &addTorque(const Vec &torque);
  Actor &addAngVel(const Vec &ang_vel);
  // Mass at least 3.5e-5; principal inertia each component at least 3.5e-5.
  Flt mass() const;
  Actor &mass(Flt mass);
  Vec inertia() const;
  Actor &inertia(const Vec &inertia);
  // The centre of mass in actor space, or in world space. The setters move it (keeping the
  // principal axes) without moving the actor or its shapes; the world form takes a world point.
  Vec massCenterL() const;
  Actor &massCenterL(const Vec &center);
  Vec massCenterW() const;
  Actor &massCenterW(const Vec &center);
  Flt damping() const;
  Actor &damping(Flt damping);
  Flt adamping() const;
  Actor &adamping(Flt damping);
  Flt maxAngVel() const;  // enforced after every step, 7 when made
  Actor &maxAngVel(Flt max);
  Flt sleepEnergy() const;
  Actor &sleepEnergy(Flt energy);
  Bool sleep() const;
  Actor &sleep(Bool sleep);  // true: asleep with no velocity; false: awake

  // Behaviour (ActorFlags.cpp). gravity is true for an empty actor. ccd (dynamic actors) sets
  // filter word 2 to 0x801 through group. collision on clears the trigger state first; trigger
  // on clears collision first; ray makes rays hit the actor.
  Bool gravity() const;
  Actor &gravity(Bool on);
  Bool ccd() const;
  Actor &ccd(Bool on);
  Bool collision() const;
  Actor &collision(Bool on);
  Bool ray() const;
  Actor &ray(Bool on);
  Bool trigger() const;
  Actor &trigger(Bool on);
  Byte dominance() const;  // stored, without effect
  Actor &dominance(Byte group);
  // Axis locks (ActorLocks.cpp), dynamic actors only: the masked fixed joint (lock_joint) holds
  // the locked world axes of the position, or the whole orientation, at the values they had when
  // locked, pulling the actor back when moved; the joint goes when nothing stays locked. lockPos
  // answers true when any position axis is locked.
  Bool lockPos() const;
  Actor &lockPos(Bool on);
  Bool lockPosX() const;
  Actor &lockPosX(Bool on);
  Bool lockPosY() const;
  Actor &lockPosY(Bool on);
  Bool lockPosZ() const;
  Actor &lockPosZ(Bool on);
  Bool lockRot() const;
  Actor &lockRot(Bool on);

  // Pair ignoring: actors that ignore each other neither collide nor report contacts from the
  // next step on. Ignoring hands each actor without one an ignore id (1..1023; none when they
  // run out, and then the pair is not marked); un-ignoring keeps the ids.
  Actor &ignore(Actor &other, Bool ignore);
  Bool ignored(const Actor &other) const;

  // The state record (ActorRecord.cpp): a var-uint version 0 and 99 bytes: group, dominance, 0,
  // a 32-bit field written 0 and ignored (the owner's pointer is never stored), flags, mass, the
  // two dampings, sleep energy, velocities and the matrix (axes and position; locked axes and a
  // locked orientation as the lock holds them). load applies everything but mass and dampings
  // (which come from creation and the material); false on another version or a short file.
  Bool save(File &f) const;
  Bool load(File &f);

  // The first shape as an engine shape (ball, plane, capsule along its up or box), in actor
  // space (local) or world space; a shape of kind none without a shape or for hulls and meshes.
  Shape shape(Bool local) const;
  // Collision group 0..31 (32 and more do nothing): simulation filter words {group, ignore_id,
  // 0x801 with ccd else 0, 0}; query words {1 << group, 0, 0, 0}.
  Byte group() const;
  Actor &group(Byte group);
  // The material of every shape (null: Physics.mtrl_default); a dynamic actor takes its two
  // dampings, and its mass scales by new density / old density when both densities and the
  // mass exceed 3.5e-5. The getter answers null for the default material.
  PhysicsMaterial *material() const;
  Actor &material(PhysicsMaterial *material);
  Ptr user() const;
  Actor &user(Ptr user);
  Ptr obj() const;
  Actor &obj(Ptr obj);

  // Queries of the actor's own convex shapes (balls, boxes, capsules, hulls; meshes and planes
  // are left out) against the other actors whose group bit is in groups, as the physics
  // object's queries (Physics.h) answer them; the actor never meets itself. cuts: does any shape
  // overlap another actor (the callback form reports each actor once); sweep: the shapes moved
  // by move, the nearest hit over all of them, or every hit. An empty actor answers false.
  Bool cuts(UInt groups = ~0u) const;
  void cuts(PhysCutsCallback &callback, UInt groups = ~0u) const;
  Bool sweep(const Vec &move, PhysHit *phys_hit = nullptr, UInt groups = ~0u) const;
  void sweep(const Vec &move, PhysHitCallback &callback, UInt groups = ~0u) const;

  // Debug drawing through the immediate drawing layer, nothing when the view frustum cannot see
  // the actor's world bounds (grown by 1%): each shape (last first) with its world matrix as the
  // draw matrix: balls, boxes, capsules (along x) and planes (normal x) as their geometry draws
  // them; a hull's polygons as closed outlines; a triangle mesh's triangles as three lines each,
  // or filled with fill. Main thread, under the physics lock for reading.
  void draw(const Color &color, Bool fill = false) const;

 private:
  struct Build;
  // Makes the backend actor at pos from the build's shapes and finishes it (mass, group 0,
  // material); false (reported by the backend) when it cannot be made.
  Bool make(const Build &build, const Vec &pos, Bool dynamic, Bool kinematic, PhysicsMaterial *material);
  Bool tryCreateOne(const Shape &shape, Flt density, const Vec *anchor, Bool kinematic);
  Bool tryCreateList(ActorShapes &shapes, Flt density, Bool kinematic, const Vec *place);
  void applyMaterial(PhysicsMaterial *material);
  void release();  // del's part for the backend actor and the ignore id
  Actor &setLock(UInt linear, UInt angular, Bool on);
};
}  // namespace XN
