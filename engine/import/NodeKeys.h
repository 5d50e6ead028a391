#pragma once
// The keys of a bone that follows a node of a transform hierarchy (COLLADA, FBX through the
// plugin): the node's local matrix at a time, against its bind pose, turned into the bone's
// orientation, position offset and scale offsets in its parent bone's frame.
#include <algorithm>
#include <vector>

#include "animation/AnimKeys.h"
#include "math/Matrix.h"

namespace XN {
struct SkelBone;
struct Skeleton;

struct NodeKeyBasis {
  // bind_local: the node's local matrix in the bind pose; world: its world matrix there;
  // parent_world: its parent node's world matrix (identity at the root); bone: the node's bone in
  // skeleton (its parent, when it has one, gives the frame the keys are written in).
  NodeKeyBasis(const Matrix &bind_local, const Matrix &world, const Matrix3 &parent_world, const Skeleton &skeleton, const SkelBone &bone);
  // Key k of keys' orientations, positions and scales at time t for current, the node's local
  // matrix then (the three lists sized by the caller).
  void key(AnimKeys &keys, Int k, Flt t, const Matrix &current) const;
  // keys made of one key at each of times (sorted in place, each kept once; a time is
  // time * seconds seconds) for the local matrix current(time) gives.
  template <typename Time, typename Current> void keysAt(AnimKeys &keys, std::vector<Time> &times, double seconds, Current current) const {
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    keys.orns.setNum(Int(times.size()));
    keys.poss.setNum(Int(times.size()));
    keys.scales.setNum(Int(times.size()));
    for (size_t k = 0; k < times.size(); k++) key(keys, Int(k), Flt(times[k] * seconds), current(times[k]));
  }

 private:
  Matrix bind_local_;
  Matrix3 p_, q_, parent_world_;  // the parent's bind orientation; into the parent bone's frame
  Bool has_parent_;
};
}  // namespace XN
