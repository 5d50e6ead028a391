#pragma once
// The lookup that binds an animation's bones to a skeleton's (both keep a name and the
// classification triple per bone): from the last bone to the first, a bone named name is taken
// at once (an empty name equals an empty bone name); failing that, unless type is BONE_UNKNOWN,
// the lowest index whose type, typeIndex and typeSub are the given ones; else -1.
#include "animation/BoneType.h"
#include "memory/Mems.h"
#include "string/TextCompare.h"

namespace XN {
template <typename Bone> Int FindBoneBinding(const Mems<Bone> &bones, CChar8 *name, BoneType type, SByte type_index, Byte type_sub) {
  Int by_type = -1;
  for (Int i = bones.elms() - 1; i >= 0; i--) {
    const Bone &b = bones[i];
    if (!Compare(b.name, name)) return i;
    if (type != BONE_UNKNOWN && b.type == type && b.typeIndex == type_index && b.typeSub == type_sub) by_type = i;
  }
  return by_type;
}
}  // namespace XN
