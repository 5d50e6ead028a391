// Bone type names, the word test and the vocabulary of bone names.
#include "animation/BoneType.h"

#include <cstring>

#include "animation/Skeleton.h"
#include "base/Variant.h"
#include "string/TextCompare.h"
#include "string/TextSearch.h"

namespace XN {
namespace {
constexpr CChar8 *BoneTypeNames[] = {"Unknown", "Spine",  "Shoulder", "UpperArm", "Forearm", "Hand",   "Finger",
                                     "UpperLeg", "LowerLeg", "Foot",  "Toe",      "Neck",    "Head",   "Jaw",
                                     "Tongue",  "Nose",   "Eye",      "Eyelid",   "Eyebrow", "Ear",    "Breast",
                                     "Butt",    "Tail",   "Wing",     "Cape",     "Hair"};
// Ties the table's length to the enum, since BoneTypeName indexes it by type. The order is not
// checked here and must be kept by hand.
static_assert(sizeof(BoneTypeNames) / sizeof(BoneTypeNames[0]) == BONE_HAIR + 1);

// Digits, spaces, underscores and capitals all fail this test, which is what lets them bound a
// word in NameHasWord.
Bool LowerAscii(Char8 c) { return c >= 'a' && c <= 'z'; }

// One row of the vocabulary: the name has one of words and none of unless, or equals one of
// equals. Rows are tried in order; the first that holds gives the type.
// Word lists end at the first null.
struct BoneTypeRow {
  BoneType type;
  // The spine row fills all eleven places and so has no closing null; NameHasAny therefore stops
  // at the array's end as well.
  CChar8 *words[11];
  CChar8 *unless[3] = {};
  CChar8 *equals[2] = {};
  Bool editorOnly = false;
};

// Order matters where one row's word sits inside another's. 'ForeArm' and 'LowerLeg' also hold
// "Arm" and "Leg" as words, so the forearm and lower leg rows must come before those for the upper
// limbs. 'LegPalm' is refused by the palm row and reaches the foot row before "Leg" is tried.
const BoneTypeRow BoneTypeRows[] = {
    {BONE_SPINE, {"Spine", "Pelvis", "Hip", "Hips", "Chest", "Torso", "Body", "Ribs", "Ribcage", "Rib Cage", "Rib_Cage"}},
    {BONE_SHOULDER, {"Shoulder", "Shoulders", "Clavicle", "Collarbone"}},
    {BONE_FOREARM, {"Forearm", "Elbow"}},
    {BONE_HAND, {"Hand", "Wrist"}},
    {BONE_HAND, {"Palm"}, {"LegPalm"}},
    {BONE_FINGER, {"Finger", "Fingers", "Fing"}},
    {BONE_LOWER_LEG, {"Calf", "Crus", "Shin", "LowerLeg", "HorseLink"}},
    {BONE_TOE, {"Toe", "Toes"}, {}, {"FootL0", "FootR0"}},
    {BONE_FOOT, {"Foot", "Ankle", "LegPalm"}},
    {BONE_NECK, {"Neck"}},
    {BONE_JAW, {"Jaw"}},
    {BONE_TONGUE, {"Tongue"}},
    {BONE_NOSE, {"Nose", "Snout"}},
    {BONE_EYELID, {"Eyelid", "Eyelids"}},
    {BONE_EYEBROW, {"Eyebrow", "Eyebrows", "brows"}},
    {BONE_EAR, {"Ear"}},
    {BONE_HAIR, {"Hair"}, {}, {}, true},
    {BONE_BREAST, {"Breast", "Boob"}},
    {BONE_BUTT, {"Butt"}},
    {BONE_TAIL, {"Tail"}, {"PonyTail", "Pony Tail", "Pony_Tail"}},
    {BONE_WING, {"Wing", "Wings"}},
    {BONE_CAPE, {"Cape", "Cloak"}},
    {BONE_EYE, {"Eye"}},
    {BONE_HEAD, {"Head"}},
    {BONE_UPPER_ARM, {"Arm", "UpArm", "UpperArm"}},
    {BONE_UPPER_LEG, {"Thigh", "Leg", "UpLeg", "UpperLeg"}},
};

template <Int N> Bool NameHasAny(const SkelBone &bone, CChar8 *const (&words)[N]) {
  for (Int i = 0; i < N && words[i]; i++)
    if (NameHasWord(bone, words[i])) return true;
  return false;
}

// The unless words veto a match by words but not one by equals. The whole name 'FootL0' is thus a
// toe, while 'FootL' fails the toe row and goes on to the foot row.
Bool BoneTypeRowHolds(const BoneTypeRow &row, const SkelBone &bone) {
  if (row.editorOnly && !EditorBuild()) return false;
  if (NameHasAny(bone, row.words) && !NameHasAny(bone, row.unless)) return true;
  for (CChar8 *e : row.equals)
    if (e && !Compare(bone.name, e)) return true;
  return false;
}
}  // namespace

Bool BoneTypeCentre(BoneType type) {
  switch (type) {
    case BONE_SPINE:
    case BONE_NECK:
    case BONE_HEAD:
    case BONE_JAW:
    case BONE_TONGUE:
    case BONE_NOSE:
    case BONE_TAIL:
    case BONE_CAPE: return true;
    default: return false;
  }
}

CChar8 *BoneTypeName(BoneType type) {
  // Hair directly follows cape in the enum, so lowering the limit by one is enough to hide its
  // name outside the editor.
  Int last = EditorBuild() ? BONE_HAIR : BONE_CAPE;
  return Int(type) <= last ? BoneTypeNames[type] : nullptr;
}

Bool NameHasWord(const SkelBone &bone, CChar8 *word) {
  if (!word || !word[0]) return false;
  // The name field may hold no terminator: search a terminated copy.
  Char8 name[sizeof(bone.name) + 1];
  std::memcpy(name, bone.name, sizeof(bone.name));
  name[sizeof(bone.name)] = 0;
  Int length = Int(std::strlen(word));
  // A rejected occurrence does not end the search: in 'Spines Spine' the first fails on the 's'
  // behind it and the second is accepted.
  for (CChar8 *from = name; CChar8 *at = TextPos(from, word);) {
    // The test against name comes first because at[-1] would otherwise read before the buffer.
    // After a retry at[-1] still looks at the real preceding character, since from points into the
    // same copy.
    Bool joined_inside = at != name && LowerAscii(at[-1]) && LowerAscii(at[0]);
    if (!joined_inside && !LowerAscii(at[length])) return true;
    from = at + length;
  }
  return false;
}

BoneType BoneTypeByName(const SkelBone &bone) {
  for (const BoneTypeRow &row : BoneTypeRows)
    if (BoneTypeRowHolds(row, bone)) return row.type;
  return BONE_UNKNOWN;
}
}  // namespace XN
