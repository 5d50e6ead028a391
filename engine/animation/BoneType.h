#pragma once
// Bone classification: every skeleton bone carries a type, an instance index and a place in a
// chain (SkelBone::type, typeIndex, typeSub), so that an animation made for one skeleton can
// drive another whose bones are named differently: an animation bone that finds no bone of its
// name binds to the bone of the same classification (Skeleton::findBoneI).
//
// Skeleton::setBoneTypes derives it: the type from words in the name, refined by the parents
// (digits under hands and feet) and children (middle limb bones); chains of one type numbered
// from 0 by typeSub; instances numbered by typeIndex, centre types 0, 1, 2 ... and sided types
// 0, 1, ... on the side of positive x (from the lowest spine bone's x) and -1, -2, ... on the
// other, in order of their parent's index and then of height (y + z), sideways place (fingers)
// or distance from the middle (toes).
//
// The editor program knows a 26th type, BONE_HAIR (EditorBuild()); the tutorial program's
// classification never gives it and has no name for it. Pure functions; any thread.
#include "base/Types.h"

namespace XN {
struct SkelBone;

enum BoneType : Byte {
  BONE_UNKNOWN,
  BONE_SPINE,  // centre
  BONE_SHOULDER,
  BONE_UPPER_ARM,
  BONE_FOREARM,
  BONE_HAND,
  BONE_FINGER,
  BONE_UPPER_LEG,
  BONE_LOWER_LEG,
  BONE_FOOT,
  BONE_TOE,
  BONE_NECK,    // centre
  BONE_HEAD,    // centre
  BONE_JAW,     // centre
  BONE_TONGUE,  // centre
  BONE_NOSE,    // centre
  BONE_EYE,
  BONE_EYELID,
  BONE_EYEBROW,
  BONE_EAR,
  BONE_BREAST,
  BONE_BUTT,
  BONE_TAIL,  // centre
  BONE_WING,
  BONE_CAPE,  // centre
  BONE_HAIR,  // the editor program's only
};

// Types numbered along the body's middle line rather than per side.
Bool BoneTypeCentre(BoneType type);
// "Unknown", "Spine", ... "Cape" ("Hair" in the editor program); null past the last type.
CChar8 *BoneTypeName(BoneType type);
// Whether the bone's name holds word (without case) as a word of its own: the occurrence starts
// the name, follows a character that is not a lower-case ASCII letter, or starts with an
// upper-case letter ('BackSpine'); and it is not followed by a lower-case ASCII letter. So
// 'Char Spine1' and 'BackSpine' have "Spine", 'Spines' and 'backspine' have not. An empty word:
// false.
Bool NameHasWord(const SkelBone &bone, CChar8 *word);
// The type the bone's name gives by itself (the first row of the vocabulary table it matches).
BoneType BoneTypeByName(const SkelBone &bone);
}  // namespace XN
