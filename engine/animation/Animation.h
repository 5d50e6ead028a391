#pragma once
// An animation clip: for every animated bone a key set (AnimKeys.h) and the bone's name and
// classification (BoneType.h), a key set for the root (the whole model), named events on the
// time line, two flags and a length in seconds. Bones are matched to a skeleton's by name, and
// failing that by the classification triple, so one animation drives any skeleton whose bones
// carry the same names. Names compare without regard to case. The object owns its arrays;
// copies copy every array. Not shared between threads while it changes; loaded animations are
// shared through the "Animation" cache (AnimationCache.h).
//
// Files: "ANIM" (AnimationFile.cpp), versions 0-8 read, 8 written. Older versions are converted
// on load (their extra key data is dropped). A bad magic, an unknown version, counts the bytes
// left cannot hold or a short read give false with the animation empty. Names read from files
// are terminated within their 32 bytes. Saves by name write "name@new" and rename it over the
// target (SaveFile), so a failed save keeps the previous file; a read-only target is kept. The text form (AnimationText.cpp) is written
// only.
#include "animation/AnimKeys.h"
#include "animation/BoneName.h"
#include "animation/BoneType.h"
#include "memory/Memp.h"

namespace XN {
class File;
struct Skeleton;
class Str;
struct Matrix3;
struct SkelBone;
struct TextNode;

enum ANIM_FLAG : Byte {
  ANIM_LINEAR = 0x1,  // keys interpolated linearly instead of along the spline
  ANIM_LOOP = 0x2,    // the clip loops
};

struct AnimBone {
  AnimKeys keys;
  Char8 name[BoneNameSize] = {};  // at most 31 characters, zero-terminated
  Byte type = BONE_UNKNOWN;       // the classification of the skeleton bone the keys were made for
  SByte typeIndex = 0;
  Byte typeSub = 0;

  void set(CChar8 *name, BoneType type = BONE_UNKNOWN, SByte type_index = 0, Byte type_sub = 0);
  void set(const SkelBone &bone);  // the bone's name and classification
};

// 36 bytes, the record of the file.
struct AnimEvent {
  Char8 name[BoneNameSize] = {};  // zero-terminated, zero-padded
  Flt time = 0;

  void set(CChar8 *event_name, Flt event_time) {
    SetBoneName(name, event_name);
    time = event_time;
  }
};
static_assert(sizeof(AnimEvent) == 36 && offsetof(AnimEvent, time) == 32);

struct Animation {
  Mems<AnimBone> bones;
  Mems<AnimEvent> events;
  AnimKeys keys;  // the root's
  Byte flags = 0;  // ANIM_FLAG bits
  Flt length = 0;  // seconds, >= 0

  void del();
  Bool linear() const { return flags & ANIM_LINEAR; }
  Bool loop() const { return flags & ANIM_LOOP; }
  void linear(Bool on);
  void loop(Bool on);

  // From the last bone to the first: a bone named name is taken at once (so the last of equal
  // names); failing that, unless type is BONE_UNKNOWN, the lowest index whose type, typeIndex
  // and typeSub are the given ones; else -1.
  Int findBoneI(CChar8 *name, BoneType type = BONE_UNKNOWN, SByte type_index = 0, Byte type_sub = 0) const;
  AnimBone *findBone(CChar8 *name, BoneType type = BONE_UNKNOWN, SByte type_index = 0, Byte type_sub = 0);
  // findBone, or a new last bone with that name (cut to 31 characters) and classification.
  AnimBone &getBone(CChar8 *name, BoneType type = BONE_UNKNOWN, SByte type_index = 0, Byte type_sub = 0);

  // The smallest and largest time of the root's keys, every bone's keys and every event; false
  // with both 0 when nothing has a time.
  Bool timeRange(Flt &min, Flt &max) const;

  // Events (AnimationEvents.cpp). Names compare without regard to case; where one event of a
  // name is taken it is the last one. A looping clip (AnimParams.h) first wraps the time into
  // [0, length).
  const AnimEvent *findEvent(CChar8 *name) const;
  Int eventCount(CChar8 *name) const;
  // Some event of the name is at or before time (looping ignored).
  Bool eventAfter(CChar8 *name, Flt time) const;
  // Some event of the name lies in [time, time + dt); when looping, an event before the wrapped
  // time counts a loop later.
  Bool eventOccurred(CChar8 *name, Flt time, Flt dt) const;
  // [time, time + dt] overlaps the span from the from-event to the to-event (a to-event before
  // the from-event counts a loop later when looping, and so does the time when it is before the
  // from-event); false when either is missing.
  Bool eventBetween(CChar8 *from, CChar8 *to, Flt time, Flt dt) const;
  // Where time lies from the from-event (0) to the to-event (1), a to-event before the from-event
  // counting a loop later when looping; 0 when either is missing or both are at the same time.
  Flt eventProgress(CChar8 *from, CChar8 *to, Flt time) const;

  // Editing (AnimationEdit.cpp), on the root's keys and every bone's (AnimKeys.h).
  // setLength: a negative t reverses the clip first and takes -t; then, unless t is the length,
  // with scale_keys every key and event time is scaled by t / length (by 0 when the length is
  // 3.5e-5 or less), and the length becomes t. extendLength: the length grows to the latest key
  // or event time. reverse: the keys run backwards over the length (events stay). clip: nothing
  // for [0, length]; else every key set clipped to [start, end] (swapped when start > end; events
  // stay), the bones left without keys removed when remove_unused, and the length end - start.
  // clipToKeys: clip to timeRange, removing unused bones. scale: positions x s.
  void setLength(Flt t, Bool scale_keys);
  void extendLength();
  void reverse();
  void clip(Flt start, Flt end, Bool remove_unused);
  void clipToKeys();
  void scale(Flt s);
  void mirrorX();
  // The motion transformed by m: root positions x m; with root orientations, those turned by m
  // normalised and every bone's positions x m's average scale; else the bones that are roots of
  // the skeleton (found by name, then classification) turned and moved by m, every other bone,
  // and each the skeleton lacks, only its positions x the average scale. Scales never change.
  void transform(const Matrix3 &m, const Skeleton &skeleton);
  // From a z-up frame of the other handedness: transform by -pi/2 about x, then mirrorX.
  void convertAxes(const Skeleton &skeleton);
  void sortKeys();
  // Removes the bones without keys; the bones whose name (without regard to case) an earlier
  // bone has. Both keep the order of the rest.
  void removeUnusedBones();
  void removeDuplicateBones();
  // Each bone takes the name (as written there) and classification of the skeleton's bone of its
  // name; the others keep theirs, or get classification 0 with clear_unmatched.
  void setBoneTypes(const Skeleton &skeleton, Bool clear_unmatched);
  // Key reduction (AnimKeys::optimize) of the root's keys and every bone's with the clip's loop,
  // linear and length; then removeUnusedBones when remove_unused.
  void optimize(Flt angle_eps, Flt pos_eps, Flt scale_eps, Bool remove_unused);

  // Moving between skeletons (AnimationRetarget.cpp). retarget: the animation, made for source,
  // is rebuilt for target (root keys, events, flags and length kept): a target bone whose source
  // namesake sits on a parent of the same name at the same offset (AnimationRetarget.h) gets that
  // bone's keys converted between the two rest poses; any other target bone with a namesake gets
  // keys rebuilt by posing both skeletons at the key times of both chains, reduced with
  // tolerances 2e-4; bones without a namesake get none. adjustForSkeleton: after old_skeleton's
  // rest pose became new_skeleton's, adds the orientation keys (at time 0) and position offsets
  // that keep the animation looking as before; nothing when both are one object.
  void retarget(const Skeleton &source, const Skeleton &target);
  void adjustForSkeleton(const Skeleton &old_skeleton, const Skeleton &new_skeleton);

  // The "ANIM" form with its magic.
  Bool load(File &f);
  Bool save(File &f) const;
  // By name: loaded from the archives, then the disk (false and empty when it cannot be opened);
  // saved through "name@new" (false when any step fails, the old file kept).
  Bool load(const Str &name);
  Bool save(const Str &name) const;
  // load, stopping the program with 'Can't load Animation "name"' (in Polish when the
  // application's language is) when it fails.
  void loadOrFail(const Str &name);
  // Appends the text form: "Linear", "Loop", "Length", "Bones" (when there are bones: a node per
  // bone with its keys), "Events" (when there are events: a node per event with its "Time") and
  // "Keys" (the root's). A key set gives "Orientations", "Positions" and "Scales", each only
  // when it has keys: an unnamed node per key with "time" and "orn.dir", "orn.perp" / "pos" /
  // "scale".
  void save(Memp<TextNode> nodes) const;
};
}  // namespace XN
