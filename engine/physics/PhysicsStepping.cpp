// The stepping of the physics object: how a frame's time becomes steps, and the steps run by
// start, simulateSteps and stop.
#include <cmath>

#include "services/Time.h"
#include "base/Variant.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/backend/Scene.h"

namespace XN {
namespace {
constexpr Int MaxStepsPerFrame = 16;
// Accumulated time up to this runs no step and is kept for the next frame.
constexpr Flt MinStepTime = 3.5e-5f;
}  // namespace

void PhysicsClass::runStep() { Physx.scene->simulate(step_dt); }

// In the editor's build vehicles are updated after each fetched step; otherwise stopSimulation
// updates them once per frame.
void PhysicsClass::fetch() {
  Physx.scene->fetchResults();
  if (!EditorBuild()) return;
  // Each of these updates covers the one step just fetched, so the vehicles see its length as
  // the frame's simulated time (their forces become that step's impulses).
  const Flt frame = last_step_time;
  last_step_time = step_dt;
  updateVehicles();
  last_step_time = frame;
}

void PhysicsClass::startSimulation(Flt dt) {
  // A second start before stopSimulation does nothing.
  if (state != 0 || !created()) return;
  Dbl start = Time.curTime();
  state = 1;
  if (std::isfinite(dt) && dt > 0) accumulated += dt;
  if (accumulated > MinStepTime) {
    state = 2;
    lock.enterWrite();
    Int n;
    if (timestep_mode == 0) {
      // Fixed steps carry the remainder over: 0.05 accumulated with a step_time of 0.02 gives 2
      // steps and leaves 0.01.
      n = Int(std::floor(accumulated / step_time));
      if (n <= 0) {
        n = 0;
        step_total = 0;
      } else if (n <= MaxStepsPerFrame) {
        step_dt = step_time;
        step_total = n * step_time;
        accumulated -= n * step_time;
      } else {
        // Past the limit the steps grow instead of their number: 0.48 at a step_time of 0.02 would
        // need 24, so 16 steps of 0.03 run and nothing is carried over.
        step_total = accumulated;
        step_dt = accumulated * 0.0625f;
        n = MaxStepsPerFrame;
        accumulated = 0;
      }
      stepping = n > 0;
    } else {
      // Here the whole time is used up each frame by stretching or shrinking the steps: 0.054 at
      // 0.02 rounds to 3 steps of 0.018.
      n = Int(std::round(accumulated / step_time));
      n = n >= MaxStepsPerFrame ? MaxStepsPerFrame : n < 1 ? 1 : n;
      step_total = accumulated;
      step_dt = accumulated / n;
      accumulated = 0;
      stepping = true;
    }
    if (stepping) {
      runStep();
      steps_left = n - 1;
    }
    lock.leaveWrite();
  }
  simulate_time = Flt(Time.curTime() - start);
}

void PhysicsClass::runSteps() {
  if (steps_left <= 0 || !created()) return;
  lock.enterWrite();
  // Asked again under the lock, since the count or the scene may have changed while waiting for
  // it. If the results are not ready, nothing happens and stopSimulation runs the remaining steps.
  if (steps_left > 0 && created() && Physx.scene->checkResults(false)) {
    Dbl start = Time.curTime();
    fetch();
    runStep();
    steps_left--;
    simulate_time += Flt(Time.curTime() - start);
  }
  lock.leaveWrite();
}

void PhysicsClass::stopSimulation() {
  if (state == 0) return;
  Dbl start = Time.curTime();
  simulated_prev = simulated;
  last_step_time_prev = last_step_time;
  if (state == 2) {
    simulated = stepping;
    last_step_time = step_total;
    if (stepping && created()) {
      lock.enterWrite();
      // One step is always in flight here, so each pass fetches it before running the next, and
      // the fetch after the loop collects the last one.
      for (; steps_left > 0; steps_left--) {
        fetch();
        runStep();
      }
      fetch();
      lock.leaveWrite();
    }
  } else {
    simulated = false;
    last_step_time = 0;
  }
  update_time = Flt(Time.curTime() - start) + simulate_time;
  state = 0;
  if (simulated) {
    simulated_frames++;
    if (!EditorBuild()) updateVehicles();
  }
}
}  // namespace XN
