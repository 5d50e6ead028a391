#pragma once
// The pieces of moving an animation between skeletons (Animation::retarget and
// adjustForSkeleton) that callers and tests use on their own.
#include "animation/AnimKeys.h"
#include "memory/Memt.h"

namespace XN {
struct SkelBone;

// Sorted key times, inline up to 4096.
using RetargetTimes = Memt<Flt, 4096 * Int(sizeof(Flt))>;

// Whether bone a sits on its parent as bone b does on its: with a parent, b has one of the same
// name (without regard to case) and the offsets from the parents are equal within 3.5e-5 per
// component; without one, b has none and the positions are equal.
Bool SameBoneOffset(const SkelBone &a, const SkelBone &b, const SkelBone *a_parent, const SkelBone *b_parent);

// Inserts each key time of the three arrays into the matching sorted list, unless the list holds
// a time within 3.5e-5 of it.
void AnimKeysCollectTimes(const AnimKeys &keys, RetargetTimes &orn, RetargetTimes &pos, RetargetTimes &scale);
}  // namespace XN
