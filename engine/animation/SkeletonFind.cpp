// Skeleton lookups of bones and points by name and classification, and their stopping forms.
#include "animation/BoneBinding.h"
#include "animation/SkeletonCache.h"
#include "services/ErrorExit.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// The highest index of a record named name, -1 for none or an empty name.
template <typename T> Int FindNamed(const Mems<T> &records, CChar8 *name) {
  // An empty name is refused here, since it would otherwise match a record that has no name.
  if (!name || !name[0]) return -1;
  // Searching from the end makes the last duplicate win: with names A, B, A, looking up A gives 2.
  for (Int i = records.elms() - 1; i >= 0; i--)
    if (!Compare(records[i].name, name)) return i;
  return -1;
}

}  // namespace

void SkeletonLookupExit(const Skeleton *skel, CChar8 *what, const Str &name) {
  Str text = Str(what) + " \"" + name + "\" not found in skeleton";
  // The file name is appended only for a non-null skeleton that the cache has a name for.
  if (CChar *file = skel ? Skeletons.name(skel) : nullptr) text = text + " \"" + file + "\"";
  ErrorExit(text + ".");
}

Int Skeleton::findBoneI(CChar8 *name) const { return FindNamed(bones, name); }
SkelBone *Skeleton::findBone(CChar8 *name) const {
  Int i = findBoneI(name);
  // This points into the bones array, so resizing or sorting that array can leave it stale or on
  // another bone.
  return i >= 0 ? &bones[i] : nullptr;
}

Int Skeleton::findBoneI(CChar8 *name, BoneType type, SByte type_index, Byte type_sub) const {
  return FindBoneBinding(bones, name, type, type_index, type_sub);
}
SkelBone *Skeleton::findBone(CChar8 *name, BoneType type, SByte type_index, Byte type_sub) const {
  Int i = findBoneI(name, type, type_index, type_sub);
  return i >= 0 ? &bones[i] : nullptr;
}

Int Skeleton::findBoneI(BoneType type, SByte type_index, Byte type_sub) const {
  // Unclassified bones all share this type, and setBoneTypes numbers them 0, so a match among them
  // would be arbitrary.
  if (type == BONE_UNKNOWN) return -1;
  for (Int i = bones.elms() - 1; i >= 0; i--) {
    const SkelBone &b = bones[i];
    // Index and sub are both needed: a chain of three spine bones shares one typeIndex and has
    // typeSub 0, 1 and 2, so sub 1 picks its second bone.
    if (b.type == type && b.typeIndex == type_index && b.typeSub == type_sub) return i;
  }
  return -1;
}
SkelBone *Skeleton::findBone(BoneType type, SByte type_index, Byte type_sub) const {
  Int i = findBoneI(type, type_index, type_sub);
  return i >= 0 ? &bones[i] : nullptr;
}

Int Skeleton::findPointI(CChar8 *name) const { return FindNamed(points, name); }
SkelPoint *Skeleton::findPoint(CChar8 *name) const {
  Int i = findPointI(name);
  return i >= 0 ? &points[i] : nullptr;
}

Int Skeleton::getBoneI(CChar8 *name) const {
  Int i = findBoneI(name);
  if (i < 0) SkeletonLookupExit(this, "Bone", name);
  return i;
}
// Relies on SkeletonLookupExit not returning, as a failed lookup would otherwise index bones with
// -1.
SkelBone &Skeleton::getBone(CChar8 *name) const { return bones[getBoneI(name)]; }

Int Skeleton::getPointI(CChar8 *name) const {
  Int i = findPointI(name);
  if (i < 0) SkeletonLookupExit(this, "Point", name);
  return i;
}
SkelPoint &Skeleton::getPoint(CChar8 *name) const { return points[getPointI(name)]; }
}  // namespace XN
