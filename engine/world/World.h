#pragma once
// The world manager as the application reaches it: unloading the world at shut-down and its step
// before the caches remove their released elements at once. The world is not built yet: until a
// world layer installs its calls, nothing is loaded, so both do nothing. Main thread only.
#include "base/Installed.h"
#include "base/Types.h"

namespace XN {
struct WorldCalls {
  virtual ~WorldCalls() = default;
  // Unloads the world under the world lock; keep holds the world's settings for a later load.
  virtual void del(Bool keep) { (void)keep; }
  // Lets go of what the world holds in the caches, before their immediate delayed removal.
  virtual void delayRemoveNow() {}
};

class WorldManager : public Installed<WorldCalls> {
 public:
  void del(Bool keep) { used().del(keep); }
  void delayRemoveNow() { used().delayRemoveNow(); }
};
extern WorldManager World;
}  // namespace XN
