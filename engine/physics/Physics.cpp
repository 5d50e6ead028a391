/*
 * Sets up and tears down the physics service and holds its settings. createTry builds the backend
 * scene first, then fills in gravity, the group masks and the built-in materials, and calls
 * release if the scene or the default material's backend object fails. Setters such as gravity and
 * ignore depend on that scene and change nothing without it. The write lock surrounds creation,
 * release and the changes passed on to the scene, while precision, time step mode and contact
 * reports are plain fields written without it.
 */
#include "physics/Physics.h"

#include "animation/PhysicsStep.h"
#include "services/ErrorExit.h"
#include "base/InitOrder.h"
#include "physics/PhysBody.h"
#include "physics/Physx.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/Scene.h"

namespace XN {
__attribute__((init_priority(InitPhysics))) PhysicsClass Physics;

// By default, del called on Physics passes through the installed calls and arrives back here, so
// an installed replacement decides whether release runs.
void PhysicsCalls::simulateSteps() { Physics.runSteps(); }
void PhysicsCalls::del() { Physics.release(); }

Flt DefaultWheelFriction(const PhysicsMaterial &, const PhysicsMaterial &, const ActorInfo &, Int) { return 1; }

namespace {
// The physics step as the animation folder reads it (animated skeleton velocities).
struct PhysicsStepAnswers : PhysicsStepCalls {
  Bool created() override { return Physics.created(); }
  Bool simulated() override { return Physics.simulated; }
  Flt lastStepTime() override { return Physics.last_step_time; }
} PhysicsStepAnswered;
}  // namespace

PhysicsClass::PhysicsClass() : wheel_friction(DefaultWheelFriction) {
  PhysicsStep.use(&PhysicsStepAnswered);
  Backend::CoverLock(&lock);
}

Bool PhysicsClass::created() const { return Physx.scene != nullptr; }

PhysicsClass &PhysicsClass::create(const Str &dll_path, Int mode_arg, Int reserved) {
  if (!createTry(dll_path, mode_arg, reserved))
    ErrorExit("Can't initialize physics.\nPlease make sure you have PhysX DLL files in the path specified in 'Physics.create' method.");
  return *this;
}

Bool PhysicsClass::createTry(const Str &dll_path, Int mode_arg, Int reserved) {
  if (created()) return true;
  // gravity and, on failure, release take this lock again on the same thread, so creation relies
  // on a writer being able to re-enter it.
  lock.enterWrite();
  mode = mode_arg;
  // Written directly because timestepMode and precision return early while there is no scene.
  timestep_mode = 0;
  precision_requested = steps_per_second = 60;
  step_time = 1.0f / 60;
  wheel_friction = DefaultWheelFriction;
  Bool ok = Physx.create(dll_path, reserved);
  if (ok) {
    shape_offset = 0.005f;
    gravity(Vec(0, -9.8f, 0));
    for (UInt &m : collision_masks) m = 0xFFFFFFFF;
    for (auto &row : report)
      for (Byte &r : row) r = 0;
    // Both directions are cleared so the masks stay symmetric: group 29 keeps 0x7FFFFFFF and group
    // 31 keeps 0xDFFFFFFF.
    collision_masks[29] &= ~(1u << 31);
    collision_masks[31] &= ~(1u << 29);
    mtrl_default.reset().bounciness(0.3f).frictionStatic(1.2f).frictionDynamic(1);
    PhysicsMaterial &second = mtrl_extra[0], &third = mtrl_extra[1];
    second.reset().bounciness(0).bouncinessMode(1).anisotropicFriction(0, 0, Vec(0, 1, 0));
    third.reset().bounciness(0).bouncinessMode(1).frictionMode(3);
    if (mode == PHYS_CREATE_SLIDING)
      second.frictionStatic(0).frictionDynamic(0).frictionMode(1);
    else
      second.frictionStatic(2.5f).frictionDynamic(2.5f);
    third.frictionStatic(12).frictionDynamic(12);
    ok = mtrl_default.backend() != nullptr;
  }
  if (!ok) release();
  lock.leaveWrite();
  return ok;
}

void PhysicsClass::release() {
  lock.enterWrite();
  // Comes before Physx.del so that a started frame is ended while its scene still exists.
  stopSimulation();
  Physx.del();
  PhysMtrls.del();
  PhysBodies.del();
  mtrl_default.releaseBackend();  // kept by its own del; gone with the backend here
  for (PhysicsMaterial &m : mtrl_extra) m.del();
  // gravity skips a vector equal to the stored one, so without this reset the next createTry would
  // not send -9.8 to its new scene.
  gravity_value = Vec(0, 0, 0);
  vehicles.del();
  lock.leaveWrite();
}

void PhysicsClass::precision(Int steps) {
  if (!created()) return;
  // Zero or less is stored as 0 yet runs at 60, so switching between 0 and 60 leaves step_time at
  // 1/60.
  precision_requested = steps > 0 ? steps : 0;
  // The display learns no refresh rate yet: following it means 60 steps a second.
  Int effective = steps > 0 ? steps : 60;
  if (effective != steps_per_second) {
    steps_per_second = effective;
    step_time = 1.0f / effective;
  }
}

void PhysicsClass::timestepMode(Int m) {
  if (created()) timestep_mode = m < 0 ? 0 : m > 1 ? 1 : m;
}

void PhysicsClass::gravity(const Vec &g) {
  if (!created() || (g.x == gravity_value.x && g.y == gravity_value.y && g.z == gravity_value.z)) return;
  WriteLocker locked(lock);
  gravity_value = g;
  Physx.scene->gravity(g);
}

void PhysicsClass::ignore(Int a, Int b, Bool on) {
  // The unsigned cast also turns negatives away: -1 becomes 4294967295, so the shifts below stay
  // within 0 to 31.
  if (!created() || UInt(a) >= 32 || UInt(b) >= 32) return;
  WriteLocker locked(lock);
  if (on) {
    collision_masks[a] &= ~(1u << b);
    collision_masks[b] &= ~(1u << a);
  } else {
    collision_masks[a] |= 1u << b;
    collision_masks[b] |= 1u << a;
  }
  Physx.scene->refilter();
}

UInt PhysicsClass::collisionMask(Int group) const {
  Byte g = Byte(group);
  return g < 32 ? collision_masks[g] : 0;
}

void PhysicsClass::reportContact(Int a, Int b, Bool on) {
  if (!created() || UInt(a) >= 32 || UInt(b) >= 32) return;
  report[a][b] = report[b][a] = on;
}

void PhysicsClass::dominance(Int a, Int b, Flt da, Flt db) {
  WriteLocker locked(lock);
  if (created()) Physx.scene->dominance(a, b, da, db);
}

Int PhysicsClass::actors() const { return created() ? Physx.scene->actors() : 0; }

void PhysicsClass::shapeOffset(Flt offset) {
  if (created()) shape_offset = offset < 0 ? 0 : offset;
}

// Null restores the default, so passing it never leaves the field without a function to call.
void PhysicsClass::wheelFriction(PhysWheelFriction fn) { wheel_friction = fn ? fn : DefaultWheelFriction; }

void PhysicsClass::updateVehicles() {
  // The vehicles on Bullet's raycast vehicle, then the simple ones, each list from the last to
  // the first.
  for (Int i = Physx.sdk_vehicles.elms() - 1; i >= 0; i--) Physx.sdk_vehicles[i]->update();
  for (Int i = vehicles.elms() - 1; i >= 0; i--) vehicles[i]->update();
}
}  // namespace XN
