// What an actor is after creation: release, pose, kinematic state, group, material and the
// owner's slots.
#include "physics/Actor.h"
#include "math/MathConstants.h"
#include "math/VecCompare.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/PhysMesh.h"
#include "physics/Physx.h"
#include "physics/backend/Material.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"

namespace XN {
namespace {
constexpr UInt ActorCcdWord = 0x801;       // filter word 2 of an actor with continuous collision
constexpr Flt ActorMassLeast = 3.5e-5f;  // masses and densities at or below this do not scale
}  // namespace

// The backend actor goes first, because its shapes may still use the objects of the meshes
// released after it.
void Actor::del() {
  if (actor) release();
  for (Int i = meshes.elms(); --i >= 0;) meshes[i]->release();
  meshes.del();
}

void Actor::release() {
  WriteLocker lock(Physics.lock);
  if (!actor) return;
  // The joint is attached to the actor, so it has to go before the actor does.
  lock_joint.del();
  if (Physx.scene) Physx.scene->releaseActor(actor);
  actor = dynamic = nullptr;
  // Zero means no id. Both directions of every pair are cleared before the id is freed; otherwise
  // the next actor to receive it would inherit these ignores.
  if (ignore_id) {
    for (Int i = PhysIgnoreIds; --i >= 0;)
      if (i != ignore_id) {
        Physx.ignore(UInt(ignore_id), UInt(i), false);
        Physx.ignore(UInt(i), UInt(ignore_id), false);
      }
    Physx.actor_ids.free(UInt(ignore_id));
    ignore_id = 0;
  }
}

Vec Actor::pos() const {
  ReadLocker lock(Physics.lock);
  return actor ? actor->pose().pos : Vec(0, 0, 0);
}

// Moves the actor and keeps its rotation.
Actor &Actor::pos(const Vec &p) {
  WriteLocker lock(Physics.lock);
  if (actor) {
    Backend::Pose pose = actor->pose();
    pose.pos = p;
    actor->pose(pose);
  }
  return *this;
}

// Without an actor the result is the identity, so callers can transform by it unconditionally.
Matrix Actor::matrix() const {
  ReadLocker lock(Physics.lock);
  Matrix m = MatrixIdentity;
  if (actor) actor->frame(m.x, m.y, m.z, m.pos);
  return m;
}

// The axes are normalized first, so a scale in m is dropped and does not reach the pose.
Actor &Actor::matrix(const Matrix &m) {
  WriteLocker lock(Physics.lock);
  if (actor) {
    Matrix normal = m;
    normal.normalize();
    actor->pose(MatrixToPose(normal));
  }
  return *this;
}

Bool Actor::kinematic() const {
  ReadLocker lock(Physics.lock);
  return dynamic && dynamic->kinematic();
}

Actor &Actor::kinematic(Bool on) {
  WriteLocker lock(Physics.lock);
  if (dynamic) dynamic->kinematic(on);
  return *this;
}

Byte Actor::group() const {
  ReadLocker lock(Physics.lock);
  return actor ? Byte(actor->filter().word0) : 0;
}

// Groups of 32 and above are ignored, because the group also becomes a bit of a 32-bit query mask:
// group 5 gives 1 << 5 = 32. All the filter words are rebuilt from the current state, so the
// ignore id and continuous collision survive a change of group.
Actor &Actor::group(Byte g) {
  if (g >= 32) return *this;
  WriteLocker lock(Physics.lock);
  if (actor) {
    Backend::FilterData data, query;
    data.word0 = g;
    data.word1 = UInt(ignore_id);
    data.word2 = dynamic && dynamic->ccd() ? ActorCcdWord : 0;
    actor->filter(data);
    query.word0 = 1u << g;
    actor->queryFilter(query);
  }
  return *this;
}

// The default material is reported as null, the same value that selects it in the setter.
PhysicsMaterial *Actor::material() const {
  ReadLocker lock(Physics.lock);
  if (!actor || !actor->material()) return nullptr;
  auto *m = static_cast<PhysicsMaterial *>(actor->material()->userData);
  return m == &Physics.mtrl_default ? nullptr : m;
}

// Uses actor unchecked, so the caller must have tested it. A dynamic body also takes the
// material's damping, which replaces values set earlier through damping() and adamping().
void Actor::applyMaterial(PhysicsMaterial *m) {
  PhysicsMaterial &use = m ? *m : Physics.mtrl_default;
  actor->material(use.backend());
  if (dynamic) dynamic->damping(use.damping(), use.adamping());
}

Actor &Actor::material(PhysicsMaterial *m) {
  WriteLocker lock(Physics.lock);
  if (!actor) return *this;
  // Null stands for the default on both sides, so passing the default to an actor that already has
  // it changes nothing.
  PhysicsMaterial *now = material(), &to = m ? *m : Physics.mtrl_default, &from = now ? *now : Physics.mtrl_default;
  if (&to == &from || !to.backend()) return *this;
  applyMaterial(m);
  Flt old_density = from.density(), new_density = to.density(), old_mass = mass();
  // Keeps the volume and scales the mass by the densities: mass 10 going from density 2 to 3
  // becomes 15. Tiny values are skipped, which also keeps the division away from zero.
  if (!Equal(old_density, new_density) && old_density > ActorMassLeast && new_density > ActorMassLeast && old_mass > ActorMassLeast)
    mass(old_mass * new_density / old_density);
  return *this;
}

Ptr Actor::user() const { return actor ? actor->userData : nullptr; }
Actor &Actor::user(Ptr p) {
  if (actor) actor->userData = p;
  return *this;
}
Ptr Actor::obj() const { return actor ? actor->objData : nullptr; }
Actor &Actor::obj(Ptr p) {
  if (actor) actor->objData = p;
  return *this;
}
}  // namespace XN
