/*
 * Reads the bone section of a skeletal export and builds a skeleton from it. PSKSections validates
 * a section header against the bytes left before records are decoded at fixed offsets.
 * ReadPSKBones then checks the count and the parent indexes, which CreatePSKSkeleton relies on, as
 * it indexes bones by parent unchecked.
 */
#include "import/PSKFile.h"

#include "animation/BoneName.h"
#include "animation/Skeleton.h"
#include "math/Matrix.h"

namespace XN {
constexpr Long PSKHeaderSize = 32;

Bool PSKSections::header() {
  in.skip(PSKHeaderSize);
  return !in.shortRead;
}

Bool PSKSections::section(Int record_size, Int &count) {
  count = 0;
  if (!in.fits(PSKHeaderSize)) return false;
  in.skip(24);  // the identifier and the type flag
  Int record = in.i32(), n = in.i32();
  // Widening to Long keeps a huge count from overflowing the product. An empty section passes with
  // whatever record size it states.
  if (n < 0 || (n && record != record_size) || Long(n) * record_size > in.left()) return false;
  count = n;
  return true;
}

Quaternion PSKQuaternion(const Byte *p) { return Quaternion(ImportF32(p), ImportF32(p + 4), ImportF32(p + 8), ImportF32(p + 12)); }

Str8 PSKText(const Byte *p, Int n) {
  // One byte more than the longest field, zeroed, so 64 characters still end in 0.
  Char8 text[65] = {};
  for (Int i = 0; i < n && i < 64 && p[i]; i++) text[i] = Char8(p[i]);
  return Str8(static_cast<CChar8 *>(text));
}

Bool ReadPSKBones(PSKSections &file, std::vector<PSKBone> &bones) {
  bones.clear();
  // The name, flags, child count, parent, quaternion, position, length and sizes.
  Bool read = file.records(PSKBoneRecord, bones, [](const Byte *p) {
    return PSKBone{PSKText(p, 64), Int(ImportU32(p + 72)), PSKQuaternion(p + 76), ImportVec(p + 92)};
  });
  Int count = Int(bones.size());
  if (!read || count > PSKMaxBones) return false;
  // Starts at 1 because the first bone becomes the root whatever parent it states.
  for (Int i = 1; i < count; i++)
    if (bones[size_t(i)].parent < 0 || bones[size_t(i)].parent >= count) return false;
  return true;
}

// The record's name cut to 31 characters, trailing blanks removed.
static void PSKBoneName(SkelBone &bone, const Str8 &name) {
  Char8 cut[BoneNameSize] = {};
  Int n = 0;
  for (; n < BoneNameSize - 1 && n < name.length(); n++) cut[n] = name[n];
  while (n > 0 && cut[n - 1] == ' ') cut[--n] = 0;
  bone.setName(cut);
}

void CreatePSKSkeleton(Skeleton &skeleton, const std::vector<PSKBone> &bones) {
  skeleton.del();
  skeleton.bones.setNum(Int(bones.size()));
  for (Int i = 0; i < skeleton.bones.elms(); i++) {
    const PSKBone &record = bones[size_t(i)];
    SkelBone &bone = skeleton.bones[i];
    Quaternion q = record.orientation;
    if (!i) q.w = -q.w;
    Matrix3 m(q);
    bone.dir = m.z;
    bone.perp = m.y;
    bone.pos = record.position;
    bone.parent = i ? Byte(record.parent) : SkelNoBone;
    // Needs the parent's axes as the record gave them, so the final direction change waits for the
    // loop below.
    if (i) bone *= Matrix(OrientP(skeleton.bones[record.parent]));
    PSKBoneName(bone, record.name);
  }
  // A separate pass: turning a direction earlier would hand children a parent frame with different
  // axes.
  for (SkelBone &bone : skeleton.bones) bone.dir = Cross(bone.perp, bone.dir);
  skeleton.setBoneLengths();
}
}  // namespace XN
