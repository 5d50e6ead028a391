// Skeleton editing: merging another skeleton, removing a bone and changing a bone's parent, each
// with the table that tells mesh owners where their bone indices went.
#include "animation/Skeleton.h"
#include "memory/Memt.h"

namespace XN {
namespace {
// An index shifted past the bones already there; 255 (none) stays.
void Shift(Byte &index, Int by) {
  if (index != SkelNoBone) index = Byte(index + by);
}
}  // namespace

void Skeleton::add(const Skeleton &src, const Memp<Byte> &old_to_new) {
  Skeleton copy;
  if (&src == this) copy = src;  // appending to itself: read a copy
  const Skeleton &from = &src == this ? copy : src;
  Int bone_base = bones.elms(), point_base = points.elms();
  bones.setNum(bone_base + from.bones.elms());
  points.setNum(point_base + from.points.elms());
  for (Int i = 0; i < from.bones.elms(); i++) Shift((bones[bone_base + i] = from.bones[i]).parent, bone_base);
  for (Int i = 0; i < from.points.elms(); i++) Shift((points[point_base + i] = from.points[i]).bone, bone_base);
  sortBones(old_to_new);
  setBoneTypes();
}

Bool Skeleton::removeBone(Int bone, const Memp<Byte> &old_to_new) {
  Int n = bones.elms();
  if (UInt(bone) >= UInt(n)) {
    old_to_new.clear();
    return false;
  }
  const SkelBone removed = bones[bone];
  if (removed.type != BONE_UNKNOWN)
    for (Int i = bone + 1; i < n; i++) {
      SkelBone &b = bones[i];
      if (b.type == removed.type && b.typeIndex == removed.typeIndex && b.typeSub > removed.typeSub) b.typeSub--;
    }
  // The indices after taking the record out; the removed bone's users pass to its parent.
  auto shifted = [&](Int i) { return i < bone ? i : i > bone && i < n ? i - 1 : Int(SkelNoBone); };
  Memt<Byte, 256> table;
  table.setNum(n);
  for (Int i = 0; i < n; i++) table[i] = Byte(i == bone ? shifted(removed.parent) : shifted(i));
  bones.remove(bone);
  boneRemap(table);
  Memt<Byte, 256> sorted;
  sortBones(sorted);
  if (old_to_new.null()) return true;
  old_to_new.setNum(n);
  for (Int i = 0; i < n; i++) *old_to_new[i] = table[i] < sorted.elms() ? sorted[table[i]] : SkelNoBone;
  return true;
}

Bool Skeleton::setBoneParent(Int bone, Int parent, const Memp<Byte> &old_to_new) {
  if (UInt(bone) < UInt(bones.elms()) && bone != parent) {
    if (UInt(parent) >= UInt(bones.elms())) parent = SkelNoBone;
    if (parent != bones[bone].parent) {
      bones[bone].parent = Byte(parent);
      sortBones(old_to_new);
      setBoneTypes();
      return true;
    }
  }
  old_to_new.clear();
  return false;
}
}  // namespace XN
