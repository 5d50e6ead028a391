// Skeleton records: bone and point names, copying and emptying.
#include "animation/Skeleton.h"

namespace XN {
namespace {
void SetSkelName(Char8 (&name)[32], CChar8 *text) {
  Int i = 0;
  if (text)
    for (; i < Int(sizeof(name)) - 1 && text[i]; i++) name[i] = text[i];
  for (; i < Int(sizeof(name)); i++) name[i] = 0;
}
}  // namespace

void SkelBone::setName(CChar8 *text) { SetSkelName(name, text); }
void SkelPoint::setName(CChar8 *text) { SetSkelName(name, text); }

Skeleton &Skeleton::operator=(const Skeleton &src) {
  if (this != &src) {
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
