// Animation records: flags, emptying and the bone lookups.
#include "animation/Animation.h"

#include "animation/BoneBinding.h"
#include "animation/Skeleton.h"

namespace XN {
void AnimBone::set(CChar8 *bone_name, BoneType bone_type, SByte type_index, Byte type_sub) {
  SetBoneName(name, bone_name);
  type = bone_type;
  typeIndex = type_index;
  typeSub = type_sub;
}

void AnimBone::set(const SkelBone &bone) { set(bone.name, BoneType(bone.type), bone.typeIndex, bone.typeSub); }

// With flags and length zeroed, an emptied clip does not loop, so AnimParams does not divide by
// its length.
void Animation::del() {
  bones.del();
  events.del();
  keys.del();
  flags = 0;
  length = 0;
}

// Changes one bit and leaves the other: flags 3 (linear and looping) with linear turned off become
// 2.
void Animation::linear(Bool on) { flags = on ? flags | ANIM_LINEAR : flags & ~ANIM_LINEAR; }
void Animation::loop(Bool on) { flags = on ? flags | ANIM_LOOP : flags & ~ANIM_LOOP; }

Int Animation::findBoneI(CChar8 *name, BoneType type, SByte type_index, Byte type_sub) const {
  return FindBoneBinding(bones, name, type, type_index, type_sub);
}

AnimBone *Animation::findBone(CChar8 *name, BoneType type, SByte type_index, Byte type_sub) {
  Int i = findBoneI(name, type, type_index, type_sub);
  return i >= 0 ? &bones[i] : nullptr;
}

AnimBone &Animation::getBone(CChar8 *name, BoneType type, SByte type_index, Byte type_sub) {
  // With a type given, the match may be by classification under another name; that bone is
  // returned as it is, not renamed.
  if (AnimBone *b = findBone(name, type, type_index, type_sub)) return *b;
  AnimBone &b = bones.New();
  b.set(name, type, type_index, type_sub);
  return b;
}
}  // namespace XN
