// Skeleton records: bone and point names (and the fixed names' copy), copying and emptying.
#include "animation/Skeleton.h"

#include "animation/BoneName.h"

namespace XN {
// At most 31 characters are kept, so a 40-character text is cut, and zeros fill the rest so
// nothing of a longer old name remains.
void SetBoneName(Char8 (&name)[BoneNameSize], CChar8 *text) {
  Int i = 0;
  if (text)
    for (; i < BoneNameSize - 1 && text[i]; i++) name[i] = text[i];
  for (; i < BoneNameSize; i++) name[i] = 0;
}

void SkelBone::setName(CChar8 *text) { SetBoneName(name, text); }
void SkelPoint::setName(CChar8 *text) { SetBoneName(name, text); }

namespace {
Bool LoadSkelAnim(SkelAnim &binding, const Str &anim_file, Ptr skeleton) { return binding.create(anim_file, *static_cast<const Skeleton *>(skeleton)); }
}  // namespace

Skeleton::Skeleton() : skelAnims("Animation", 8, nullptr) { skelAnims.setLoadUser(LoadSkelAnim, this); }

// Delegating registers the new object's own address with the loader, so its bindings are made
// against its own bones.
Skeleton::Skeleton(const Skeleton &src) : Skeleton() {
  bones = src.bones;
  points = src.points;
}

Skeleton &Skeleton::operator=(const Skeleton &src) {
  if (this != &src) {
    // Bindings hold indices into the old bones, so they go before those are replaced.
    skelAnims.clear();
    bones = src.bones;
    points = src.points;
  }
  return *this;
}

void Skeleton::del() {
  skelAnims.del();
  bones.del();
  points.del();
}
}  // namespace XN
