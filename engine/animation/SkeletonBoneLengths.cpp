// Skeleton::setBoneLengths: lengths from where the children start, with a fallback for bones
// that have none.
#include "animation/Skeleton.h"
#include "geometry/Box.h"
#include "math/VecGeometry.h"

namespace XN {
void Skeleton::setBoneLengths() {
  Int n = bones.elms();
  // Parents come first, so a parent's length is reset before its children extend it.
  for (Int i = 0; i < n; i++) {
    SkelBone &b = bones[i];
    b.length = 0;
    if (b.parent == SkelNoBone || b.parent >= n) continue;
    SkelBone &parent = bones[b.parent];
    Flt d = DistPointPlane(b.pos, parent.pos, parent.dir);
    if (d > parent.length) parent.length = d;
  }
  Dbl sum = 0;
  Int counted = 0;
  for (const SkelBone &b : bones)
    if (b.length) {
      sum += b.length;
      counted++;
    }
  Flt avg = counted ? Flt(sum / counted) : 0;
  if (!counted && n) {
    Box box(bones[0].pos, bones[0].pos);
    for (const SkelBone &b : bones) box.include(b.pos);
    avg = 0.08f * (box.max - box.min).length();
  }
  if (!(avg >= 0.0002f)) avg = 0.0002f;
  Flt tiny = avg * 0.05f > 0.0002f ? avg * 0.05f : 0.0002f;
  for (Int i = 0; i < n; i++) {
    SkelBone &b = bones[i];
    if (b.length <= tiny) b.length = b.parent != SkelNoBone && b.parent < n ? bones[b.parent].length : avg;
  }
}
}  // namespace XN
