#include "mesh/BoneWeights.h"

#include "animation/Skeleton.h"
#include "memory/Memt.h"
#include "memory/SortCore.h"

namespace XN {
namespace {
// Heaviest first, in the order the engine's quicksort gives (equal weights included), with the
// comparison inlined.
void SortHeavierFirst(MemtBase<BoneWeight> &pairs) {
  SortTyped(pairs.data(), pairs.elms(), [](const BoneWeight &a, const BoneWeight &b) { return a.weight > b.weight ? -1 : a.weight < b.weight ? 1 : 0; });
}

// x*255 rounded half away from zero, its low byte.
Int QuantizeWeight(Flt x) {
  Flt v = x * 255;
  return Int(Long(v >= 0 ? v + 0.5f : v - 0.5f)) & 0xFF;
}

// Pairs sorted heaviest first: while four or more are left, the lightest goes, its weight shared
// by the candidates before the pair above it whose bones are nearest to it in the hierarchy.
void ReduceBySkeleton(MemtBase<BoneWeight> &pairs, const Skeleton &skeleton) {
  while (pairs.elms() >= 4) {
    Int c = pairs.elms();
    const BoneWeight light = pairs[c - 1];
    Int best = 256, nearest = 0;
    for (Int i = 0; i <= c - 3; i++) {
      Int d = skeleton.boneDistance(light.bone - 1, pairs[i].bone - 1);
      if (d < best) {
        best = d;
        nearest = 1;
      } else if (d == best) {
        nearest++;
      }
    }
    if (nearest)
      for (Int i = 0; i <= c - 3; i++)
        if (skeleton.boneDistance(light.bone - 1, pairs[i].bone - 1) == best) pairs[i].weight += light.weight / nearest;
    pairs.removeLast();
    if (nearest) SortHeavierFirst(pairs);
  }
}
}  // namespace

void PackBoneWeights(const Memp<BoneWeight> &list, VecB4 &bones, VecB4 &weights, const Skeleton *skeleton) {
  Memt<BoneWeight, 64 * Int(sizeof(BoneWeight))> pairs;  // longer lists move to the heap
  pairs = list;
  // Merge repeated bones into the earliest pair, each removal filled by the last pair.
  for (Int i = pairs.elms() - 1; i > 0; i--)
    for (Int j = i - 1; j >= 0; j--)
      if (pairs[j].bone == pairs[i].bone) {
        pairs[j].weight += pairs[i].weight;
        pairs.remove(i);
        break;
      }
  for (Int i = pairs.elms() - 1; i >= 0; i--)
    if (!(pairs[i].weight > 0)) pairs.remove(i);
  SortHeavierFirst(pairs);
  if (skeleton) ReduceBySkeleton(pairs, *skeleton);
  Int n = pairs.elms() < 3 ? pairs.elms() : 3;
  Flt sum = 0;
  for (Int i = 0; i < n; i++) sum += pairs[i].weight;
  bones = VecB4(0, 0, 0, 0);
  weights = VecB4(255, 0, 0, 0);
  if (n == 0 || sum == 0) return;
  Int w[3] = {255, 0, 0};
  if (n >= 2) {
    w[0] = QuantizeWeight(pairs[0].weight / sum);
    if (n == 2) {
      w[1] = 255 - w[0];
    } else {
      w[1] = QuantizeWeight(pairs[1].weight / sum);
      if (w[1] >= 255 - w[0])
        w[1] = 255 - w[0];
      else if (w[1] <= 0)
        w[1] = 0;
      w[2] = 255 - w[0] - w[1];
    }
  }
  // w[i] is 0 from n on; the bytes are made whole, not one by one (a byte array read back as
  // one word waits for its stores).
  auto bone = [&](Int i) { return w[i] ? Byte(pairs[i].bone) : Byte(0); };
  bones = VecB4(bone(0), bone(1), bone(2), 0);
  weights = VecB4(Byte(w[0]), Byte(w[1]), Byte(w[2]), 0);
}
}  // namespace XN
