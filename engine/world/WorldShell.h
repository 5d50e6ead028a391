#pragma once
// The world manager as the application reaches it (WorldShell): unloading the world at shut-down
// and releasing what the world holds in the caches before their immediate delayed removal. The
// base calls serve the global World (world/World.h); a test installs recording calls in their
// place. Main thread only.
#include "base/Installed.h"
#include "base/Types.h"

namespace XN {
struct WorldCalls {
  virtual ~WorldCalls() = default;
  // World.del: unloads the world; release_held also releases the references held for a next load.
  virtual void del(Bool release_held);
  // World.releaseHeld.
  virtual void delayRemoveNow();
};

class WorldManager : public Installed<WorldCalls> {
 public:
  void del(Bool release_held) { used().del(release_held); }
  void delayRemoveNow() { used().delayRemoveNow(); }
};
extern WorldManager WorldShell;
}  // namespace XN
