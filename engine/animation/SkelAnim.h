#pragma once
// The binding of one animation to the bones of one skeleton: for each animation bone, in the
// animation's order, the index of the skeleton bone it drives, found by name and failing that by
// classification (BoneBinding.h); SkelNoAnimBone where the skeleton has no such bone (bone
// indices from 255 on are not bound either). A skeleton keeps its bindings in a cache keyed by
// the animation's file name (Skeleton::skelAnims), made on first use; the animation comes then
// from the "Animation" cache, which keeps it for the binding. A binding made from an animation
// object refers to it without owning it: the caller keeps it alive.
#include "memory/Mems.h"

namespace XN {
class Str;
struct Animation;
struct Skeleton;

constexpr Byte SkelNoAnimBone = 255;

struct SkelAnim {
  Mems<Byte> bone;                      // per animation bone: the skeleton bone, or SkelNoAnimBone
  const Animation *animation = nullptr;  // null when unbound

  SkelAnim() = default;
  SkelAnim(const Skeleton &skeleton, const Animation &anim) { create(skeleton, anim); }

  SkelAnim &create(const Skeleton &skeleton, const Animation &anim);
  // Binds the animation of that file name from the "Animation" cache; false, unbound, when it
  // cannot be loaded.
  Bool create(const Str &anim_file, const Skeleton &skeleton);
  void del();

  // The animation bone that drives skeleton bone skel_bone: the highest such index, -1 for none,
  // a negative index or no animation.
  Int animBoneI(Int skel_bone) const;
};
}  // namespace XN
