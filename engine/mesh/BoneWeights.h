#pragma once
// Bone influences of one vertex as (bone, weight) pairs, reduced to the four bone bytes and four
// weight bytes a mesh vertex stores. Pure functions; any thread.
#include "math/Vec4.h"
#include "memory/Memp.h"

namespace XN {
struct Skeleton;

struct BoneWeight {
  Int bone;    // as stored in the bone bytes: the skeleton bone index + 1, 0 = no bone
  Flt weight;
};

// Repeated bones merge (weights added), pairs of weight 0 or less go. With a skeleton, while four
// or more pairs are left the lightest one goes, its weight shared evenly among the heavier pairs
// (never the one just above it) whose bones are nearest to its bone in the hierarchy
// (Skeleton::boneDistance of the bone values less 1). Then the heaviest three stay
// (the rest dropped without redistribution) renormalised to 255 in total: two pairs give
// (w0, 255 - w0), three (w0, w1, 255 - w0 - w1) with w1 kept within what w0 leaves. A bone whose
// weight byte comes out 0 gets bone byte 0. Nothing left gives bones (0, 0, 0, 0) and weights
// (255, 0, 0, 0). The bone bytes are the low bytes of the bone values.
void PackBoneWeights(const Memp<BoneWeight> &list, VecB4 &bones, VecB4 &weights, const Skeleton *skeleton = nullptr);
}  // namespace XN
