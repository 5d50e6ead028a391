// The bounds of a skeleton, a member of the box defined with the skeleton so the geometry folder
// does not depend on it.
#include "animation/Skeleton.h"
#include "geometry/Box.h"

namespace XN {
// The bounds of the bone positions; the zero box without bones.
Box &Box::from(const Skeleton &skel) {
  *this = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  for (Int i = 0; i < skel.bones.elms(); i++) {
    if (i == 0)
      min = max = skel.bones[i].pos;
    else
      include(skel.bones[i].pos);
  }
  return *this;
}
}  // namespace XN
