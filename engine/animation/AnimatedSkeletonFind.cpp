// The animated skeleton's lookups through its skeleton, their stopping forms and the skeleton's
// animation bindings.
#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
namespace {
// Cast to unsigned, -1 becomes a huge number and fails the one comparison, so not found and past
// the end both give null.
template <typename T> T *At(Mems<T> &records, Int i) { return UInt(i) < UInt(records.elms()) ? &records[i] : nullptr; }
// Hands a found index back unchanged, so a get form can wrap its find in one expression; a
// negative one goes to SkeletonLookupExit, also when skel is null.
Int Found(const Skeleton *skel, Int i, CChar8 *what, CChar8 *name) {
  if (i < 0) SkeletonLookupExit(skel, what, name);
  return i;
}
}  // namespace

Int AnimatedSkeleton::findBoneI(CChar8 *name) const { return skeleton ? skeleton->findBoneI(name) : -1; }
Int AnimatedSkeleton::findBoneI(BoneType type, SByte type_index, Byte type_sub) const {
  return skeleton ? skeleton->findBoneI(type, type_index, type_sub) : -1;
}
Int AnimatedSkeleton::findPointI(CChar8 *name) const { return skeleton ? skeleton->findPointI(name) : -1; }
PoseBone *AnimatedSkeleton::findBone(CChar8 *name) { return At(bones, findBoneI(name)); }
OrientP *AnimatedSkeleton::findPoint(CChar8 *name) { return At(points, findPointI(name)); }

Int AnimatedSkeleton::getBoneI(CChar8 *name) const { return Found(skeleton, findBoneI(name), "Bone", name); }
// The index comes from the skeleton, so it can lie past this object's bones when the two counts
// differ; At then gives null and the program goes on.
PoseBone *AnimatedSkeleton::getBone(CChar8 *name) { return At(bones, getBoneI(name)); }
Int AnimatedSkeleton::getPointI(CChar8 *name) const { return Found(skeleton, findPointI(name), "Point", name); }
OrientP *AnimatedSkeleton::getPoint(CChar8 *name) { return At(points, getPointI(name)); }

SkelAnim *AnimatedSkeleton::findSkelAnim(const Str &anim_name) const {
  return skeleton ? skeleton->skelAnims.get(anim_name) : nullptr;
}
SkelAnim *AnimatedSkeleton::findSkelAnim(const UID &anim_id) const {
  return skeleton ? skeleton->skelAnims.get(anim_id) : nullptr;
}

SkelAnim *AnimatedSkeleton::getSkelAnim(const Str &anim_name) const {
  SkelAnim *found = findSkelAnim(anim_name);
  // Without a skeleton the find gives null too, so a non-empty name then ends here with a null
  // skeleton passed on.
  if (!found && anim_name.length()) SkeletonLookupExit(skeleton, "SkelAnim", anim_name);
  return found;
}
SkelAnim *AnimatedSkeleton::getSkelAnim(const UID &anim_id) const {
  SkelAnim *found = findSkelAnim(anim_id);
  // The zero identifier falls through as a plain null, as the empty name does above.
  if (!found && anim_id.valid()) SkeletonLookupExit(skeleton, "SkelAnim", anim_id.asCode());
  return found;
}
}  // namespace XN
