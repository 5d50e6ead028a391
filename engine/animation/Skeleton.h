#pragma once
// A skeleton, so far in its least form: its bones, each beginning with its orientation and
// position (the bone's position is that of its OrientP) and naming its parent. The skeleton owns
// its bones. Not shared between threads while it changes.
#include "geometry/Orient.h"
#include "memory/Mems.h"

namespace XN {
struct SkelBone : OrientP {
  Byte parent = 255;  // index of the parent bone; 255 = no parent
};

struct Skeleton {
  Mems<SkelBone> bones;

  // The parent steps between bones a and b through their closest common ancestor. A bone's
  // level is its ancestor count + 1; an index outside the bones (such as -1) has level 0 and
  // stands for a root above every root bone, so with either level 0 the answer is the other's
  // level, and bones of different trees meet at that root. A parent is followed only while it
  // is a bone index lower than its child's.
  Int hierarchyDistance(Int a, Int b) const;
};
}  // namespace XN
