// Actor behaviour: gravity, continuous collision, the shapes' collision, ray and trigger states,
// dominance and the first shape read back as an engine shape.
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "math/MathConstants.h"
#include "math/Plane.h"
#include "physics/Actor.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/backend/RigidActor.h"

namespace XN {
namespace {
// Reads and changes actor state under Physics.lock, shared for getters and exclusive for setters.
// Shape states are read from the first shape, which stands for the whole actor. Without a backend
// actor the getters return fixed defaults and the setters change nothing. Switching collision on
// clears the trigger state and switching the trigger on clears collision, but switching either off
// does not bring the other back.
Bool FirstShapeFlag(const Backend::RigidActor *actor, Byte flag) {
  ReadLocker lock(Physics.lock);
  return actor && actor->shape().flags & flag;
}

// Sets or clears flag on every shape, the trigger state cleared first when clear_trigger.
void SetShapeFlag(Backend::RigidActor *actor, Byte flag, Bool on, Bool clear_trigger) {
  WriteLocker lock(Physics.lock);
  if (!actor) return;
  if (clear_trigger && actor->shape().trigger) actor->trigger(false);
  // Read after the trigger is cleared, so a change that call makes to the flags is not overwritten
  // with older ones.
  Byte flags = actor->shape().flags;
  actor->shapeFlags(on ? Byte(flags | flag) : Byte(flags & ~flag));
}
}  // namespace

Bool Actor::gravity() const {
  ReadLocker lock(Physics.lock);
  // Without an actor the answer is true, unlike the other yes-or-no getters here.
  return !actor || actor->gravity();
}

Actor &Actor::gravity(Bool on) {
  WriteLocker lock(Physics.lock);
  if (actor) actor->gravity(on);
  return *this;
}

Bool Actor::ccd() const {
  ReadLocker lock(Physics.lock);
  return dynamic && dynamic->ccd();
}

Actor &Actor::ccd(Bool on) {
  {
    WriteLocker lock(Physics.lock);
    if (!dynamic) return *this;
    dynamic->ccd(on);
  }
  // Static actors have returned by now; for the rest the current group is set again, after the
  // lock's scope has ended.
  return group(group());
}

Bool Actor::collision() const { return FirstShapeFlag(actor, Backend::SHAPE_SIMULATION); }
Actor &Actor::collision(Bool on) {
  SetShapeFlag(actor, Backend::SHAPE_SIMULATION, on, on);
  return *this;
}
Bool Actor::ray() const { return FirstShapeFlag(actor, Backend::SHAPE_QUERY); }
Actor &Actor::ray(Bool on) {
  SetShapeFlag(actor, Backend::SHAPE_QUERY, on, false);
  return *this;
}

Bool Actor::trigger() const {
  ReadLocker lock(Physics.lock);
  return actor && actor->shape().trigger;
}

Actor &Actor::trigger(Bool on) {
  if (on) SetShapeFlag(actor, Backend::SHAPE_SIMULATION, false, false);
  WriteLocker lock(Physics.lock);
  if (actor) actor->trigger(on);
  return *this;
}

Byte Actor::dominance() const {
  ReadLocker lock(Physics.lock);
  return actor ? actor->dominance() : 0;
}

Actor &Actor::dominance(Byte group_number) {
  WriteLocker lock(Physics.lock);
  if (actor) actor->dominance(group_number);
  return *this;
}

// Rebuilds the shape at the origin, then moves it by its local pose and, unless local is set, by
// the actor's pose too. Hulls, meshes and actors without shapes give an empty Shape.
Shape Actor::shape(Bool local) const {
  ReadLocker lock(Physics.lock);
  if (!actor || !actor->shapes()) return Shape();
  const Backend::ShapeDesc &s = actor->shape();
  Shape out;
  switch (s.type) {
    case Backend::SHAPE_SPHERE: out = Shape(Ball(s.size.x, Vec(0, 0, 0))); break;
    case Backend::SHAPE_PLANE: out = Shape(Plane{Vec(0, 0, 0), Vec(1, 0, 0)}); break;
    // The backend keeps the radius and half the cylinder's length, the engine the full height with
    // caps: 0.5 and 1 give (0.5 + 1) * 2 = 3.
    case Backend::SHAPE_CAPSULE: out = Shape(Capsule(s.size.x, (s.size.x + s.size.y) * 2, Vec(0, 0, 0), Vec(1, 0, 0))); break;
    case Backend::SHAPE_BOX: out = Shape(OBox{Box(-s.size, s.size), MatrixIdentity}); break;
    default: return Shape();
  }
  Matrix place = PoseToMatrix(s.local);
  if (!local) place.mul(PoseToMatrix(actor->pose()), place);
  out *= place;
  return out;
}
}  // namespace XN
