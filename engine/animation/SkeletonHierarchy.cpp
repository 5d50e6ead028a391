// Skeleton hierarchy queries: walks of parent indices.
#include <algorithm>

#include "animation/Skeleton.h"
#include "memory/Memt.h"

namespace XN {
Int Skeleton::boneParent(Int bone) const {
  if (UInt(bone) >= UInt(bones.elms())) return -1;
  Int p = bones[bone].parent;
  return p < bone ? p : -1;  // 255 is never below a bone index
}

Bool Skeleton::isAncestor(Int parent, Int bone) const {
  if (parent < 0) parent = SkelNoBone;
  if (bone < 0) bone = SkelNoBone;
  if (parent == bone) return true;
  if (bone >= bones.elms()) return false;
  for (;;) {
    Int p = bones[bone].parent;
    if (p == parent) return true;
    if (p >= bone) return false;  // also a root, whose 255 differs from parent here
    bone = p;
  }
}

Int Skeleton::parentsNum(Int bone) const {
  Int n = 0;
  while ((bone = boneParent(bone)) >= 0) n++;
  return n;
}

Int Skeleton::boneDepth(Int bone) const { return UInt(bone) < UInt(bones.elms()) ? parentsNum(bone) + 1 : 0; }

Int Skeleton::boneDistance(Int a, Int b) const {
  Int da = boneDepth(a), db = boneDepth(b);
  if (!da) return db;
  if (!db) return da;
  Int m = std::min(da, db), steps = (da - m) + (db - m);
  for (Int i = da - m; i > 0; i--) a = boneParent(a);
  for (Int i = db - m; i > 0; i--) b = boneParent(b);
  // Both stand at depth m now; bones of different trees run out of parents together and meet at
  // the root above them.
  while (a != b) {
    steps += 2;
    if (m == 1) break;
    a = boneParent(a);
    b = boneParent(b);
    m--;
  }
  return steps;
}

Int Skeleton::findParentOfType(Int bone, BoneType type) const {
  while ((bone = boneParent(bone)) >= 0)
    if (bones[bone].type == type) return bone;
  return -1;
}

Int Skeleton::findBodyPart(Int bone) const {
  if (UInt(bone) >= UInt(bones.elms())) return -1;
  for (; bone >= 0; bone = boneParent(bone))
    if (bones[bone].flag & BONE_BODY_PART) return bone;
  return -1;
}

Byte Skeleton::findCommonParent(const Memp<Byte> &list) const {
  Int n = list.elms();
  if (!n) return SkelNoBone;
  struct Entry {
    Int bone, parents;
  };
  Memt<Entry, 2048> entries;
  entries.setNum(n);
  Int min = 0x7FFFFFFF;
  for (Int i = n - 1; i >= 0; i--) {
    Entry &e = entries[i];
    e.bone = *list[i];
    e.parents = parentsNum(e.bone);
    min = std::min(min, e.parents);
  }
  if (!min) return SkelNoBone;
  // Every entry climbs to depth min - 1: a proper ancestor of its bone.
  for (Entry &e : entries)
    for (Int i = e.parents - min + 1; i > 0; i--) e.bone = boneParent(e.bone);
  for (;;) {
    Bool same = true;
    for (const Entry &e : entries) same &= e.bone == entries[0].bone;
    if (same) return Byte(entries[0].bone);
    if (!--min) return SkelNoBone;
    for (Entry &e : entries) e.bone = boneParent(e.bone);
  }
}
}  // namespace XN
