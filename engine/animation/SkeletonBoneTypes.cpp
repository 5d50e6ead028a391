// Skeleton::setBoneTypes: the classification of every bone in six passes (names, digits under
// hands and feet, middle limb bones, chains, instance numbers, chains again).
#include <cmath>
#include <cstdlib>

#include "animation/Skeleton.h"
#include "math/VecCompare.h"
#include "memory/Memt.h"

namespace XN {
namespace {
// typeIndex of a bone whose instance is not numbered yet.
constexpr SByte BoneIndexPending = 127;

constexpr CChar8 *DigitWords[] = {"Thumb", "Index", "Middle", "Ring", "Pinky", "Little", "Digit"};

Bool ValidBone(const Skeleton &skel, Int i) { return UInt(i) < UInt(skel.bones.elms()); }

// The parent of bone i when it is a valid index below i, else -1.
Int BoneParent(const Skeleton &skel, Int i) {
  Int p = skel.bones[i].parent;
  return p < i && p < skel.bones.elms() ? p : -1;
}

// Pass 2: a bone named after a digit under an arm or hand becomes a finger, under a leg or foot a
// toe; its parents keep the types their names gave them.
void DigitTypes(Skeleton &skel) {
  for (Int i = skel.bones.elms() - 1; i >= 0; i--) {
    SkelBone &b = skel.bones[i];
    if (b.type != BONE_UNKNOWN && b.type != BONE_UPPER_ARM && b.type != BONE_HAND && b.type != BONE_UPPER_LEG && b.type != BONE_FOOT) continue;
    Int p = BoneParent(skel, i);
    while (p >= 0 && skel.bones[p].type == BONE_UNKNOWN) p = BoneParent(skel, p);
    if (p < 0) continue;
    BoneType above = BoneType(skel.bones[p].type), candidate;
    if (above == BONE_UPPER_ARM || above == BONE_HAND || above == BONE_FINGER)
      candidate = BONE_FINGER;
    else if (above == BONE_UPPER_LEG || above == BONE_FOOT || above == BONE_TOE)
      candidate = BONE_TOE;
    else
      continue;
    for (CChar8 *w : DigitWords)
      if (NameHasWord(b, w)) {
        b.type = candidate;
        break;
      }
  }
}

// Whether one of bone i's children has the type.
Bool HasChildOfType(const Skeleton &skel, Int i, BoneType type) {
  const SkelBone &b = skel.bones[i];
  for (Int c = b.childrenOffset + b.childrenNum - 1; c >= b.childrenOffset; c--)
    if (ValidBone(skel, c) && skel.bones[c].type == type) return true;
  return false;
}

// Pass 3: the second of two upper arms becomes a forearm when a hand hangs from it; the second
// of two upper legs a lower leg when a foot does.
void MiddleLimbTypes(Skeleton &skel) {
  for (Int i = skel.bones.elms() - 1; i >= 0; i--) {
    SkelBone &b = skel.bones[i];
    Int p = b.parent;
    if (!ValidBone(skel, p) || skel.bones[p].type != b.type) continue;
    if (b.type == BONE_UPPER_ARM && HasChildOfType(skel, i, BONE_HAND))
      b.type = BONE_FOREARM;
    else if (b.type == BONE_UPPER_LEG && HasChildOfType(skel, i, BONE_FOOT))
      b.type = BONE_LOWER_LEG;
  }
}

struct BoneTypeKey {
  Int bone;
  Int parentIndex;  // the first sort key: how far the parent's instance is from 0
  Flt place;        // the second
};

Int CompareBoneTypeKey(const BoneTypeKey &a, const BoneTypeKey &b) {
  if (a.parentIndex != b.parentIndex) return a.parentIndex < b.parentIndex ? -1 : 1;
  return a.place < b.place ? -1 : a.place > b.place ? 1 : 0;
}

// The second sort key of bone s of its type.
Flt BoneTypePlace(const Skeleton &skel, Int s) {
  const SkelBone &b = skel.bones[s];
  if (b.type == BONE_TOE) return std::fabs(b.pos.x);
  if (b.type != BONE_FINGER) return -b.pos.y - b.pos.z;
  // Fingers: across the hand, in the parent's frame, mirrored on the -x side.
  Int p = b.parent;
  Vec local = b.pos;
  if (ValidBone(skel, p)) {
    const SkelBone &parent = skel.bones[p];
    Vec d = b.pos - parent.pos;
    local = Vec(Dot(d, Cross(parent.perp, parent.dir)), Dot(d, parent.perp), Dot(d, parent.dir));
  }
  local.normalize();
  return ValidBone(skel, p) && skel.bones[p].typeIndex < 0 ? -local.x : local.x;
}

// Pass 5: numbers the first bones of every chain of type, centre types from 0, sided ones from 0
// at or beyond centre_x and from -1 before it.
void NumberType(Skeleton &skel, BoneType type, Flt centre_x) {
  Memt<BoneTypeKey, 256 * sizeof(BoneTypeKey)> positive, negative;
  for (Int s = skel.bones.elms() - 1; s >= 0; s--) {
    const SkelBone &b = skel.bones[s];
    if (b.type != type || b.typeSub != 0) continue;
    Bool plus = true;
    if (!BoneTypeCentre(type)) {
      Flt x = b.pos.x;
      if (Equal(x, centre_x, 0.01f)) {
        // At the middle: the side its children lean to; without children the -x side.
        Flt sum = 0;
        Int n = 0;
        for (Int c = b.childrenOffset; c < b.childrenOffset + b.childrenNum; c++)
          if (ValidBone(skel, c)) sum += skel.bones[c].pos.x, n++;
        plus = n && sum / Flt(n) >= centre_x;
      } else {
        plus = x >= centre_x;
      }
    }
    Int p = b.parent, parent_index = 0;
    if (ValidBone(skel, p)) {
      const SkelBone &parent = skel.bones[p];
      if (parent.type != BONE_UNKNOWN && parent.type != BONE_SPINE && parent.type != BONE_NECK) parent_index = std::abs(Int(parent.typeIndex));
    }
    (plus ? positive : negative).New() = BoneTypeKey{s, parent_index, BoneTypePlace(skel, s)};
  }
  positive.sort(CompareBoneTypeKey);
  negative.sort(CompareBoneTypeKey);
  for (Int k = 0; k < positive.elms(); k++) skel.bones[positive[k].bone].typeIndex = SByte(k);
  for (Int k = 0; k < negative.elms(); k++) skel.bones[negative[k].bone].typeIndex = SByte(-1 - k);
}
}  // namespace

void Skeleton::propagateBoneType(Int bone, BoneType parent_type, SByte parent_index, Byte parent_sub) {
  if (!ValidBone(*this, bone)) return;
  SkelBone &b = bones[bone];
  if (parent_type != BONE_UNKNOWN && parent_type == b.type) {
    b.typeIndex = parent_index;
    b.typeSub = Byte(parent_sub + 1);
  } else {
    b.typeSub = 0;
  }
  // Children come after their parent; any other entry of a list is not followed.
  for (Int c = b.childrenOffset + b.childrenNum - 1; c >= b.childrenOffset; c--)
    if (c > bone) propagateBoneType(c, BoneType(b.type), b.typeIndex, b.typeSub);
}

void Skeleton::setBoneTypes() {
  Int n = bones.elms();
  // Pass 1: names.
  for (Int i = n - 1; i >= 0; i--) {
    bones[i].type = BoneTypeByName(bones[i]);
    bones[i].typeIndex = BoneIndexPending;
  }
  DigitTypes(*this);
  MiddleLimbTypes(*this);
  // Passes 4 and 6: chains from every root.
  auto chains = [&] {
    for (Int r = 0; r < n; r++) {
      SkelBone &root = bones[r];
      if (root.parent != SkelNoBone) continue;
      root.typeSub = 0;
      for (Int c = root.childrenOffset + root.childrenNum - 1; c >= root.childrenOffset; c--)
        if (c > r) propagateBoneType(c, BoneType(root.type), root.typeIndex, root.typeSub);
    }
  };
  chains();
  // Pass 5: instance numbers, around the x of the first spine bone.
  Flt centre_x = 0;
  for (Int i = 0; i < n; i++)
    if (bones[i].type == BONE_SPINE) {
      centre_x = bones[i].pos.x;
      break;
    }
  for (Int i = 0; i < n; i++) {
    SkelBone &b = bones[i];
    if (b.type != BONE_UNKNOWN && b.typeSub == 0 && b.typeIndex == BoneIndexPending) NumberType(*this, BoneType(b.type), centre_x);
    if (b.typeIndex == BoneIndexPending) b.typeIndex = 0;
  }
  chains();
}
}  // namespace XN
