// Editing a whole animation: length and direction, clipping, scaling, transforming, mirroring and
// converting axes, sorting keys and cleaning up the bone list. Each key-set edit runs on the
// root's keys and on every bone's.
#include <algorithm>
#include <utility>

#include "animation/AnimParams.h"
#include "animation/Animation.h"
#include "animation/Skeleton.h"
#include "math/Matrix.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
constexpr Flt ConvertAxesAngle = -1.5707964f;  // -pi/2 about x

template <typename Edit> void EachKeySet(Animation &anim, Edit edit) {
  edit(anim.keys);
  for (AnimBone &bone : anim.bones) edit(bone.keys);
}
}  // namespace

void Animation::setLength(Flt t, Bool scale_keys) {
  if (t < 0) {
    reverse();
    t = -t;
  }
  if (t == length) return;
  if (scale_keys) {
    Flt s = length > AnimShortest ? t / length : 0;  // nothing to stretch: every time to 0
    EachKeySet(*this, [s](AnimKeys &k) { k.scaleTime(s); });
    for (AnimEvent &e : events) e.time *= s;
  }
  length = t;
}

void Animation::extendLength() {
  Flt min, max;
  timeRange(min, max);
  setLength(std::max(length, max), false);
}

void Animation::reverse() {
  EachKeySet(*this, [this](AnimKeys &k) { k.reverse(length); });
}

void Animation::clip(Flt start, Flt end, Bool remove_unused) {
  if (start == 0 && end == length) return;
  if (start > end) std::swap(start, end);
  EachKeySet(*this, [&](AnimKeys &k) { k.clip(loop(), linear(), length, start, end); });
  if (remove_unused) removeUnusedBones();
  length = end - start;
}

void Animation::clipToKeys() {
  Flt min, max;
  timeRange(min, max);
  clip(min, max, true);
}

void Animation::scale(Flt s) {
  EachKeySet(*this, [s](AnimKeys &k) { k.scalePos(s); });
}

void Animation::mirrorX() {
  EachKeySet(*this, [](AnimKeys &k) { k.mirrorX(); });
}

void Animation::transform(const Matrix3 &m, const Skeleton &skeleton) {
  Flt avg = m.avgScale();
  Matrix3 turn = m;
  turn.normalize();
  for (AnimKeys::Pos &key : keys.poss) key.pos *= m;
  auto turn_orientations = [&turn](AnimKeys &k) {
    for (AnimKeys::Orn &key : k.orns) key.orn.mul(turn, false);
  };
  if (keys.orns.elms()) {
    turn_orientations(keys);
    for (AnimBone &bone : bones) bone.keys.scalePos(avg);
    return;
  }
  // Without root orientations the skeleton's root bones carry the turn; the others (and bones
  // the skeleton lacks) only take its scale.
  for (Int i = bones.elms(); --i >= 0;) {
    AnimBone &bone = bones[i];
    const SkelBone *sb = skeleton.findBone(bone.name, BoneType(bone.type), bone.typeIndex, bone.typeSub);
    if (sb && sb->parent == SkelNoBone) {
      turn_orientations(bone.keys);
      for (AnimKeys::Pos &key : bone.keys.poss) key.pos *= m;
    } else {
      bone.keys.scalePos(avg);
    }
  }
}

void Animation::convertAxes(const Skeleton &skeleton) {
  Matrix3 m;
  m.setRotateX(ConvertAxesAngle);
  transform(m, skeleton);
  mirrorX();
}

void Animation::sortKeys() {
  EachKeySet(*this, [](AnimKeys &k) { k.sort(); });
}

void Animation::removeUnusedBones() {
  for (Int i = bones.elms(); --i >= 0;)
    if (bones[i].keys.empty()) bones.remove(i);
}

void Animation::removeDuplicateBones() {
  for (Int i = bones.elms(); --i >= 1;)
    for (Int j = 0; j < i; j++)
      if (!Compare(bones[i].name, bones[j].name)) {
        bones.remove(i);
        break;
      }
}

void Animation::setBoneTypes(const Skeleton &skeleton, Bool clear_unmatched) {
  for (AnimBone &bone : bones) {
    if (const SkelBone *sb = skeleton.findBone(bone.name))
      bone.set(*sb);
    else if (clear_unmatched)
      bone.type = bone.typeIndex = bone.typeSub = 0;
  }
}
}  // namespace XN
