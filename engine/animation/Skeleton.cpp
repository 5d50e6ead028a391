// Skeleton lookups and the hierarchy distance between bones.
#include "animation/Skeleton.h"

#include "string/TextCompare.h"

namespace XN {
void SkelBone::setName(CChar8 *text) {
  Int i = 0;
  if (text)
    for (; i < Int(sizeof(name)) - 1 && text[i]; i++) name[i] = text[i];
  for (; i < Int(sizeof(name)); i++) name[i] = 0;
}

Int Skeleton::findBoneI(CChar8 *name) const {
  if (!name || !name[0]) return -1;
  for (Int i = bones.elms() - 1; i >= 0; i--)
    if (!Compare(bones[i].name, name)) return i;
  return -1;
}

namespace {
// The valid parent of bone i, -1 at a root (or a parent that breaks the order).
Int SkelParent(const Skeleton &skel, Int i) {
  Int p = skel.bones[i].parent;
  return p < i ? p : -1;
}
Int SkelLevel(const Skeleton &skel, Int i) {
  if (UInt(i) >= UInt(skel.bones.elms())) return 0;
  Int level = 1;
  for (Int p = SkelParent(skel, i); p >= 0; p = SkelParent(skel, p)) level++;
  return level;
}
}  // namespace

}  // namespace XN
