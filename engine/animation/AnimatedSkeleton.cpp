// The animated skeleton's pose records: creation, clearing and the blend of animations.
#include "animation/AnimatedSkeleton.h"

#include "animation/AnimParams.h"
#include "animation/AnimationCache.h"
#include "animation/Skeleton.h"
#include "math/Easing.h"
#include "platform/UID.h"

namespace XN {
namespace {
// The sampling parameters with the weight of the blend.
struct AnimBlend : AnimParams {
  Bool replace;
  // blendInv is 1 - weight held to 0..1: a weight of 1.5 gives 0 rather than -0.5, so an
  // overweight blend does not flip the old value's sign.
  Flt blend, blendInv;

  AnimBlend(const Animation &anim, Flt time, Flt weight, Bool replace_old)
      : AnimParams(anim, time), replace(replace_old), blend(weight), blendInv(1 - weight < 0 ? 0 : 1 - weight > 1 ? 1 : 1 - weight) {}

  template <typename Value> void add(Value &record, const Value &sample) const {
    // Fading comes before adding, so the new sample keeps its full weight: record 4, sample 2 and
    // weight 0.25 give 4 * 0.75 + 2 * 0.25 = 3.5.
    if (replace) record *= blendInv;
    record += sample * blend;
  }
};

[[gnu::flatten]] void AnimateBone(PoseBone &b, const AnimKeys &keys, const AnimBlend &p) {
  if (b.disabled) return;
  Orient orn;
  Vec v;
  // A channel whose call returns false is skipped whole, so even with replace its record keeps the
  // old value unfaded.
  if (keys.orn(orn, p)) p.add(b.orn, orn);
  if (keys.pos(v, p)) p.add(b.pos, v);
  if (keys.scale(v, p)) p.add(b.scale, v);
}

// An animation by file name or identifier: through the skeleton's bindings, or into the root
// alone from the "Animation" cache.
template <typename Key> void AnimateByKey(AnimatedSkeleton &s, const Key &key, Flt time, Flt blend, Bool replace) {
  // The negated test also turns away a weight that is not a number, before a binding is looked up
  // or a file required.
  if (!(blend > AnimShortest)) return;
  if (s.skeleton)
    s.animate(s.getSkelAnim(key), time, blend, replace);
  else
    s.animateRoot(Animations.require(key), time, blend, replace);
}
}  // namespace

// Leaves disabled, the matrices and the velocities as they are, so a disabled bone stays disabled
// from frame to frame.
void PoseBone::clear() {
  orn = Orient(Vec(0, 0, 0), Vec(0, 0, 0));
  rot = pos = scale = Vec(0, 0, 0);
  roll = 0;
  manual = worldTransform = false;
}

void PoseBone::clear(Flt blend) {
  if (!(blend > 0)) return;
  // The full clear also drops manual; a partial fade does not, so a forced matrix stays in force
  // through it.
  if (blend >= 1) return clear();
  Flt keep = 1 - blend;
  orn *= keep;
  rot *= keep;
  roll *= keep;
  pos *= keep;
  scale *= keep;
  if (worldTransform) worldMatrix.identity(blend);
}

void AnimatedSkeleton::create(const Skeleton *skel, Flt s, const Matrix &initial_matrix) {
  skeleton = skel;
  scale = s;
  bones.del();
  points.del();
  if (skel) {
    bones.setNum(skel->bones.elms());
    points.setNum(skel->points.elms());
    for (OrientP &p : points) p.zero();
  }
  // Reset before initial_matrix is read below, so the caller must not pass a reference to this
  // object's own root.matrix.
  root = PoseBone();
  furRetain = 0.0001f;
  furGravity = -1;
  furVelFactor = -0.75f;
  velReady = false;
  Matrix m = initial_matrix;
  Flt lx = m.x.length(), ly = m.y.length(), lz = m.z.length();
  // All three lengths are tested before dividing; one zero axis replaces all three, while the
  // position stays. With s = 2 an x axis of (0, 4, 0) becomes (0, 2, 0).
  if (lx && ly && lz) {
    m.x *= s / lx;
    m.y *= s / ly;
    m.z *= s / lz;
  } else {
    m.x = Vec(s, 0, 0);
    m.y = Vec(0, s, 0);
    m.z = Vec(0, 0, s);
  }
  root.matrix = m;
}

void AnimatedSkeleton::del() {
  bones.del();
  points.del();
  root = PoseBone();
  skeleton = nullptr;
  scale = 0;
  furRetain = 0.0001f;
  furGravity = -1;
  furVelFactor = -0.75f;
  velReady = false;
}

void AnimatedSkeleton::clear() {
  root.clear();
  for (PoseBone &b : bones) b.clear();
}

void AnimatedSkeleton::clear(Flt blend) {
  root.clear(blend);
  for (PoseBone &b : bones) b.clear(blend);
}

void AnimatedSkeleton::animate(const SkelAnim &skel_anim, Flt time, Flt blend, Bool replace) {
  if (!(blend > AnimShortest) || !skel_anim.animation) return;
  const Animation &anim = *skel_anim.animation;
  AnimBlend p(anim, time, blend, replace);
  AnimateBone(root, anim.keys, p);
  for (Int n = anim.bones.elms() - 1; n >= 0; n--) {
    Int s = skel_anim.bone[n & 0xFF];
    // Skips animation bones without a counterpart, and entries past this object's bones, which
    // would index outside the array.
    if (s != SkelNoAnimBone && s < bones.elms()) AnimateBone(bones[s], anim.bones[n].keys, p);
  }
}

void AnimatedSkeleton::animate(const SkelAnim *skel_anim, Flt time, Flt blend, Bool replace) {
  if (skel_anim) animate(*skel_anim, time, blend, replace);
}

void AnimatedSkeleton::animate(const AnimMotion &motion, Bool replace) {
  if (motion.skelAnim) animate(*motion.skelAnim, motion.time, SmoothCube(motion.blend), replace);
}

void AnimatedSkeleton::animate(const Str &anim_name, Flt time, Flt blend, Bool replace) {
  if (anim_name.length()) AnimateByKey(*this, anim_name, time, blend, replace);
}

void AnimatedSkeleton::animate(const UID &anim_id, Flt time, Flt blend, Bool replace) {
  if (anim_id.valid()) AnimateByKey(*this, anim_id, time, blend, replace);
}

void AnimatedSkeleton::animateRoot(const Animation *animation, Flt time, Flt blend, Bool replace) {
  // No weight threshold here: with replace, a weight of 0 multiplies the record by 1 and adds the
  // sample times 0.
  if (animation) AnimateBone(root, animation->keys, AnimBlend(*animation, time, blend, replace));
}

void AnimatedSkeleton::disable(Int bone, Bool disable) {
  // As unsigned, a negative index becomes huge and fails the same single test.
  if (UInt(bone) < UInt(bones.elms())) bones[bone].disabled = disable;
}

void AnimatedSkeleton::getMatrixes(const Memp<Matrix> &matrixes) const {
  matrixes.setNum(bones.elms() + 1);
  *matrixes[0] = root.matrix;
  for (Int i = 0; i < bones.elms(); i++) *matrixes[i + 1] = bones[i].matrix;
}
}  // namespace XN
