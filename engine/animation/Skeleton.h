#pragma once
// A skeleton, so far in its least form: its bones, each an orientation and position (the bone's
// start, that of its OrientP) with a name and a parent, and its named points, each attached to a
// bone. The skeleton owns its bones and points. Bones are ordered parents first: a parent's index
// is lower than its child's, and 255 stands for no parent (so at most 255 bones form the
// hierarchy). Not shared between threads while it changes; meshes and animated skeletons borrow
// it without counting.
#include "math/Orient.h"
#include "memory/Mems.h"

namespace XN {
constexpr Byte SkelNoBone = 255;  // the parent of a root bone, the bone of a free point

struct SkelBone : OrientP {
  Char8 name[32] = {};  // zero-terminated within the 32 bytes
  Byte parent = SkelNoBone;

  SkelBone() : OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 0)) {}
  void setName(CChar8 *text);  // bounded copy, always terminated; null empties it
};

struct SkelPoint : OrientP {
  Char8 name[32] = {};
  Byte bone = SkelNoBone;  // the bone it moves with

  SkelPoint() : OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 0)) {}
};

struct Skeleton {
  Mems<SkelBone> bones;
  Mems<SkelPoint> points;

  // The highest index whose name equals name without case; -1 for none, null or "".
  Int findBoneI(CChar8 *name) const;
  // Parent steps between bones a and b through their closest common ancestor. A bone's level is
  // its ancestor count + 1; an index outside the bones has level 0 and stands for a root above
  // every root bone, so with either level 0 the result is the other's level. Parents are followed
  // only while they are valid and below their child.
  Int hierarchyDistance(Int a, Int b) const;
};
}  // namespace XN
