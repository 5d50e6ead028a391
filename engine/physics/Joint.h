#pragma once
// Joint: a constraint between an actor and another actor or the world, holding its backend
// constraint. For now the only joint an actor holds is its axis lock (Actor::lockPos ...): the
// masked fixed joint between the actor and the world. A member of its owner; any thread holding
// the physics lock. After Physics.del, del only clears the pointer (the scene freed it).
#include "base/Types.h"

namespace XN {
namespace Backend {
class Constraint;
}

struct Joint {
  Backend::Constraint *constraint = nullptr;

  Bool created() const { return constraint != nullptr; }
  void del();
};
}  // namespace XN
