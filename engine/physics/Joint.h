#pragma once
// Joint: a constraint between an actor and another actor or the world. For now the only joint
// an actor holds is its axis lock, which is never made yet: a joint holds no backend
// constraint, and del has nothing to release. A member of its owner; any thread holding the
// physics lock.
namespace XN {
struct Joint {
  Bool created() const { return false; }
  void del() {}
};
}  // namespace XN
