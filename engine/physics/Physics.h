#pragma once
// The physics front-end as the application's frame and shut-down reach it: the scheduled
// simulation steps (run around the state's update and draw) and the release of the scene.
// Physics itself is not built yet: until a physics layer installs its calls, there is no scene,
// so there is nothing to step or release. Main thread only.
#include "base/Installed.h"
#include "base/Types.h"

namespace XN {
struct PhysicsCalls {
  virtual ~PhysicsCalls() = default;
  // Runs the simulation steps that are due, under the simulation lock.
  virtual void simulateSteps() {}
  // Releases the scene, the objects and the libraries.
  virtual void del() {}
};

class PhysicsClass : public Installed<PhysicsCalls> {
 public:
  void simulateSteps() { used().simulateSteps(); }
  void del() { used().del(); }
};
extern PhysicsClass Physics;
}  // namespace XN
