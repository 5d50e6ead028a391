// Skeleton bone names and the lookup of bones by name.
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
}  // namespace XN
