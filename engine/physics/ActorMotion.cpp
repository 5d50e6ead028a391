// Actor motion: orientation, kinematic targets, velocities, forces and impulses, mass
// properties, damping and sleeping, each a forward to the backend actor.
#include "math/MathConstants.h"
#include "physics/Actor.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/backend/RigidActor.h"

namespace XN {
namespace {
// Reads from the dynamic backend actor under the physics lock; zero without one.
template <typename T, typename Read> T DynamicRead(const Backend::RigidActor *dynamic, Read read) {
  // The whole read runs under one lock, so a reader of several values, such as energy(), sees them
  // from one moment.
  ReadLocker lock(Physics.lock);
  return dynamic ? read(*dynamic) : T();
}

// Changes the dynamic backend actor under the physics lock; nothing without one.
template <typename Change> Actor &DynamicChange(Actor &actor, Change change) {
  // Holding the write lock across the whole change lets a setter read a value and write it back,
  // as damping() does, with nothing in between.
  WriteLocker lock(Physics.lock);
  if (actor.dynamic) change(*actor.dynamic);
  return actor;
}
}  // namespace

Matrix3 Actor::orn() const { return matrix(); }

// Turns the actor in place: the position is taken back from the current pose. Normalizing first
// removes any scale, which a pose cannot carry.
Actor &Actor::orn(const Matrix3 &o) {
  WriteLocker lock(Physics.lock);
  if (actor) {
    Matrix m(o);
    m.normalize();
    Backend::Pose pose = MatrixToPose(m);
    pose.pos = actor->pose().pos;
    actor->pose(pose);
  }
  return *this;
}

// Starts from the pending target when there is one, so a position and an orientation given one
// after the other before a step combine. Starting from the current pose each time would let the
// second call undo the first.
Actor &Actor::kinematicMoveTo(const Vec &p) {
  return DynamicChange(*this, [&](Backend::RigidActor &a) {
    Backend::Pose pose;
    if (!a.pendingTarget(pose)) pose = a.pose();
    pose.pos = p;
    a.kinematicTarget(pose);
  });
}

// The counterpart for rotation: only the position of the pending target, or of the current pose
// without one, is kept.
Actor &Actor::kinematicMoveTo(const Matrix3 &o) {
  return DynamicChange(*this, [&](Backend::RigidActor &a) {
    Backend::Pose pose;
    if (!a.pendingTarget(pose)) pose = a.pose();
    Matrix m(o);
    m.normalize();
    Backend::Pose turned = MatrixToPose(m);
    turned.pos = pose.pos;
    a.kinematicTarget(turned);
  });
}

// Gives position and rotation together, so no pending target needs to be merged in.
Actor &Actor::kinematicMoveTo(const Matrix &m) {
  return DynamicChange(*this, [&](Backend::RigidActor &a) {
    Matrix normal = m;
    normal.normalize();
    a.kinematicTarget(MatrixToPose(normal));
  });
}

Vec Actor::vel() const { return DynamicRead<Vec>(dynamic, [](const Backend::RigidActor &a) { return a.linearVelocity(); }); }
Actor &Actor::vel(const Vec &v) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.linearVelocity(v); }); }
Vec Actor::angVel() const { return DynamicRead<Vec>(dynamic, [](const Backend::RigidActor &a) { return a.angularVelocity(); }); }
Actor &Actor::angVel(const Vec &w) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.angularVelocity(w); }); }

// Adds the spin's share, w x r, to the linear velocity. p is in actor space, so its offset from
// the mass centre is first rotated into the world by orn(). With spin (0, 0, 2) and a rotated
// offset of (1, 0, 0) the added part is (0, 2, 0). Each getter locks on its own, so hold the
// physics lock around the call if the terms must come from the same step.
Vec Actor::pointVelL(const Vec &p) const { return vel() + Cross(angVel(), (p - massCenterL()) * orn()); }
Vec Actor::pointVelW(const Vec &p) const { return vel() + Cross(angVel(), p - massCenterW()); }

// The rotational part is an estimate that uses the mean of the three principal moments, whatever
// the spin axis. Mass 2, speed 3, moments (1, 2, 3) and spin 1 give 0.5 * (2 * 9 + 2 * 1) = 10.
Flt Actor::energy() const {
  return DynamicRead<Flt>(dynamic, [](const Backend::RigidActor &a) {
    Vec i = a.inertia();
    return 0.5f * (a.mass() * Dot(a.linearVelocity(), a.linearVelocity()) + (i.x + i.y + i.z) / 3 * Dot(a.angularVelocity(), a.angularVelocity()));
  });
}

// A force is turned into the impulse it gives over one step of the last step's length: 30 at a
// step of 0.02 adds 0.6. A lasting push therefore has to be added again for every step.
Actor &Actor::addForce(const Vec &f) { return addImpulse(f * Physics.last_step_time); }
Actor &Actor::addForce(const Vec &f, const Vec &p) { return addImpulse(f * Physics.last_step_time, p); }
Actor &Actor::addImpulse(const Vec &i) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.addImpulse(i); }); }
Actor &Actor::addImpulse(const Vec &i, const Vec &p) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.addImpulse(i, &p); }); }
Actor &Actor::addVel(const Vec &v) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.addVelocityChange(v); }); }
Actor &Actor::addVel(const Vec &v, const Vec &p) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.addVelocityChange(v, &p); }); }
// The acceleration becomes a velocity change over the last step's length, so the mass does not
// enter here.
Actor &Actor::addAccel(const Vec &acc) { return addVel(acc * Physics.last_step_time); }
Actor &Actor::addAccel(const Vec &acc, const Vec &p) { return addVel(acc * Physics.last_step_time, p); }
Actor &Actor::addTorque(const Vec &t) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.addAngularImpulse(t * Physics.last_step_time); }); }
Actor &Actor::addAngVel(const Vec &w) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.addAngularVelocityChange(w); }); }

Flt Actor::mass() const { return DynamicRead<Flt>(dynamic, [](const Backend::RigidActor &a) { return a.mass(); }); }
Actor &Actor::mass(Flt m) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.mass(m); }); }
Vec Actor::inertia() const { return DynamicRead<Vec>(dynamic, [](const Backend::RigidActor &a) { return a.inertia(); }); }
Actor &Actor::inertia(const Vec &i) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.inertia(i); }); }
Vec Actor::massCenterL() const { return DynamicRead<Vec>(dynamic, [](const Backend::RigidActor &a) { return a.massFrame().pos; }); }
Actor &Actor::massCenterL(const Vec &c) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.massCenter(c); }); }
// The test matters: massCenterL() is zero without a dynamic body, and transforming that would
// return the actor's position instead of zero.
Vec Actor::massCenterW() const { return dynamic ? massCenterL() * matrix() : Vec(0, 0, 0); }
Actor &Actor::massCenterW(const Vec &c) {
  // Dividing by the pose brings the world point into actor space, the space massCenter() takes;
  // this undoes the transform in massCenterW().
  return DynamicChange(*this, [&](Backend::RigidActor &a) { a.massCenter(Vec(c).div(PoseToMatrix(a.pose()), true)); });
}
Flt Actor::damping() const { return DynamicRead<Flt>(dynamic, [](const Backend::RigidActor &a) { return a.linearDamping(); }); }
Actor &Actor::damping(Flt d) {
  // The backend sets both dampings in one call, so the angular one is read and passed back
  // unchanged.
  return DynamicChange(*this, [&](Backend::RigidActor &a) { a.damping(d, a.angularDamping()); });
}
Flt Actor::adamping() const { return DynamicRead<Flt>(dynamic, [](const Backend::RigidActor &a) { return a.angularDamping(); }); }
Actor &Actor::adamping(Flt d) {
  // Here the linear damping is the one passed back unchanged.
  return DynamicChange(*this, [&](Backend::RigidActor &a) { a.damping(a.linearDamping(), d); });
}
Flt Actor::maxAngVel() const { return DynamicRead<Flt>(dynamic, [](const Backend::RigidActor &a) { return a.maxAngularVelocity(); }); }
Actor &Actor::maxAngVel(Flt w) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.maxAngularVelocity(w); }); }
Flt Actor::sleepEnergy() const { return DynamicRead<Flt>(dynamic, [](const Backend::RigidActor &a) { return a.sleepEnergy(); }); }
Actor &Actor::sleepEnergy(Flt e) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.sleepEnergy(e); }); }
Bool Actor::sleep() const { return DynamicRead<Bool>(dynamic, [](const Backend::RigidActor &a) { return a.sleeping(); }); }
Actor &Actor::sleep(Bool on) { return DynamicChange(*this, [&](Backend::RigidActor &a) { a.sleep(on); }); }
}  // namespace XN
