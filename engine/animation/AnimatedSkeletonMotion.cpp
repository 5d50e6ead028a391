// The animated skeleton's motion: bone velocities, the smoothed fur velocity, and moving the
// whole pose with or without velocity.
#include <cmath>

#include "animation/AnimatedSkeleton.h"
#include "animation/PhysicsStep.h"
#include "animation/Skeleton.h"
#include "services/Time.h"

namespace XN {
namespace {
// The world position of bone i's centre: half way along its skeleton bone, through its matrix.
Vec BoneCenter(const AnimatedSkeleton &s, Int i) {
  const SkelBone &b = s.skeleton->bones[i];
  return (b.pos + b.dir * (b.length * 0.5f)) * s.bones[i].matrix;
}

struct FurStep {
  Flt factor, gravity, retain;  // retain: the part of the difference left after this frame

  void operator()(PoseBone &b) const {
    Vec target(b.vel.x * factor, b.vel.y * factor + gravity, b.vel.z * factor);
    target.clampLength(0.92f);
    b.furVel = target + (b.furVel - target) * retain;
  }
};

void Advance(PoseBone &b, const Vec &center, Flt rate, const FurStep &fur) {
  b.vel = (center - b.center) * rate;
  b.center = center;
  fur(b);
}
}  // namespace

// Flattened: the per-bone centre and velocity steps are inlined into the loop over the bones.
[[gnu::flatten]] void AnimatedSkeleton::updateVelocities(Bool physics_step, Bool body_parts_only) {
  Int n = boneLimit();
  if (!velReady) {
    root.center = root.matrix.pos;
    for (Int i = n - 1; i >= 0; i--) bones[i].center = BoneCenter(*this, i);
    velReady = true;
    return;
  }
  Flt dt = Flt(Time.delta), rate;
  PhysicsStepCalls &physics = PhysicsStep.used();
  if (physics_step && physics.created()) {
    if (!physics.simulated()) return;  // the bodies did not move: keep what was measured
    Flt step = physics.lastStepTime();
    rate = step > 0 ? 1 / step : 1;
  } else {
    rate = dt > 3.5e-5f ? 1 / dt : 1;
  }
  const FurStep fur{furVelFactor, furGravity, std::pow(furRetain, dt)};
  Advance(root, root.matrix.pos, rate, fur);
  for (Int i = 0; i < n; i++) {
    PoseBone &b = bones[i];
    const SkelBone &sb = skeleton->bones[i];
    if (body_parts_only && !(sb.flag & BONE_BODY_PART)) {
      const PoseBone &parent = sb.parent < bones.elms() ? bones[sb.parent] : root;
      b.center = parent.center;
      b.vel = parent.vel;
      b.furVel = parent.furVel;
    } else {
      Advance(b, BoneCenter(*this, i), rate, fur);
    }
  }
}

void AnimatedSkeleton::move(const Vec &delta) {
  root.center += delta;
  for (PoseBone &b : bones) b.center += delta;
  offset(delta);
}

void AnimatedSkeleton::offset(const Vec &delta) {
  root.matrix.pos += delta;
  for (PoseBone &b : bones) b.matrix.pos += delta;
  for (OrientP &p : points) p.pos += delta;
}
}  // namespace XN
