/*
 * Matches each animation bone to a skeleton bone and stores the index as a byte, for lookup in
 * either direction; the form taking a file name fetches the animation from the cache first.
 */
#include "animation/SkelAnim.h"

#include "animation/AnimationCache.h"
#include "animation/Skeleton.h"

namespace XN {
SkelAnim &SkelAnim::create(const Skeleton &skeleton, const Animation &anim) {
  animation = &anim;
  bone.del();
  bone.setNum(anim.bones.elms());
  for (Int i = 0; i < bone.elms(); i++) {
    const AnimBone &b = anim.bones[i];
    Int s = skeleton.findBoneI(b.name, BoneType(b.type), b.typeIndex, b.typeSub);
    bone[i] = s >= 0 && s < SkelNoAnimBone ? Byte(s) : SkelNoAnimBone;
  }
  return *this;
}

Bool SkelAnim::create(const Str &anim_file, const Skeleton &skeleton) {
  if (const Animation *anim = Animations.get(anim_file)) {
    create(skeleton, *anim);
    return true;
  }
  // A failed load also drops an earlier binding, so its indices are not mistaken for the requested
  // animation's.
  del();
  return false;
}

void SkelAnim::del() {
  bone.del();
  animation = nullptr;
}

Int SkelAnim::animBoneI(Int skel_bone) const {
  if (!animation || skel_bone < 0) return -1;
  for (Int i = bone.elms() - 1; i >= 0; i--)
    if (bone[i] == skel_bone) return i;
  return -1;
}
}  // namespace XN
