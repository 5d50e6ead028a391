#pragma once
// ActorInfo: what a query or a contact or trigger report tells of a hit actor, read from the
// actor's shape. A value record; any thread holding the physics lock for reading.
#include "base/Types.h"

namespace XN {
namespace Backend {
class RigidActor;
}

struct ActorInfo {
  Bool collision = false;  // the shape takes part in the simulation (false for triggers)
  Bool dynamic = false;    // a dynamic body that is not kinematic
  Int group = 0;           // collision group, word 0 of the shape's filter words
  Ptr user = nullptr;      // the actor's user pointer
  Ptr obj = nullptr;       // the actor's object pointer
  Backend::RigidActor *actor = nullptr;

  void clear() { *this = ActorInfo(); }
  // Fills from the actor's shape; null clears.
  void set(Backend::RigidActor *actor);
};
}  // namespace XN
