// Skeleton::setBoneShapes: the body capsule of every bone from its segment.
#include "animation/Skeleton.h"
#include "geometry/EdgeDist.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// Where the body part of bone i ends: down the chain of single in-line children (a child that
// lies along the bone further than it lies off it), to the end of the last that is not a body
// part itself or to the start of the first that is. to is left alone without such a child.
void BodyPartEnd(const Skeleton &skel, Int i, Vec &to) {
  while (UInt(i) < UInt(skel.bones.elms())) {
    const SkelBone &b = skel.bones[i];
    Int inline_child = -1, count = 0;
    for (Int c = b.childrenOffset + b.childrenNum - 1; c >= b.childrenOffset; c--) {
      // Children lie after their parent: any other entry is not followed.
      if (c <= i || c >= skel.bones.elms()) continue;
      const Vec &pos = skel.bones[c].pos;
      Flt along = Dot(pos - b.pos, b.dir) / b.length;
      Flt off = DistPointLine(pos, b.pos, b.dir) / (b.length * b.width);
      if (along > off * off + 0.5f) {
        inline_child = c;
        count++;
      }
    }
    if (count != 1) return;
    const SkelBone &child = skel.bones[inline_child];
    if (child.flag & BONE_BODY_PART) {
      to = child.pos;
      return;
    }
    to = child.pos + child.dir * child.length;
    i = inline_child;
  }
}
}  // namespace

void Skeleton::setBoneShapes() {
  for (Int i = bones.elms() - 1; i >= 0; i--) {
    SkelBone &b = bones[i];
    Vec from = b.pos, to = b.pos + b.dir * b.length;
    Flt r = b.width * b.length;
    if (b.flag & BONE_BODY_PART) BodyPartEnd(*this, i, to);
    Vec up = to - from;
    up.normalize();
    if (b.parent != SkelNoBone) from -= up * r;
    Flt h = Dist(from, to);
    b.shape = Capsule(r, h > 2 * r ? h : 2 * r, b.offset + (from + to) * 0.5f, up);
  }
}
}  // namespace XN
