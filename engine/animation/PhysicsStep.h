#pragma once
// What the animation folder asks of the physics step, which stands above it: whether physics
// exists, whether its simulation advanced in this frame and how many seconds that step covered.
// The physics object installs its answers when it is constructed; the base answers "no physics".
// A test may install its own. Main thread.
#include "base/Installed.h"
#include "base/Types.h"

namespace XN {
// No virtual destructor: the calls are never deleted through this type (as ShadingCalls).
struct PhysicsStepCalls {
  virtual Bool created() { return false; }
  virtual Bool simulated() { return false; }  // this frame's simulation advanced
  virtual Flt lastStepTime() { return 0; }    // simulated seconds of the last finished frame
};
inline constinit Installed<PhysicsStepCalls> PhysicsStep;
}  // namespace XN
