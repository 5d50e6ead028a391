// Skeleton::hierarchyDistance: walks of parent indices.
#include "animation/Skeleton.h"

namespace XN {
namespace {
// The parent of bone i, or -1 when it has none (255) or its parent index is not below i.
Int HierarchyParent(const Skeleton &skel, Int i) {
  Int p = skel.bones[i].parent;
  return p != 255 && p < i ? p : -1;
}
Int HierarchyLevel(const Skeleton &skel, Int i) {
  if (UInt(i) >= UInt(skel.bones.elms())) return 0;
  Int level = 1;
  while ((i = HierarchyParent(skel, i)) >= 0) level++;
  return level;
}
}  // namespace

Int Skeleton::hierarchyDistance(Int a, Int b) const {
  Int la = HierarchyLevel(*this, a), lb = HierarchyLevel(*this, b);
  if (!la || !lb) return la + lb;
  // Climb the deeper bone to the other's level, then both together until they meet; bones of
  // different trees run out of parents together and meet at the root above them.
  Int steps = 0;
  for (; la > lb; la--, steps++) a = HierarchyParent(*this, a);
  for (; lb > la; lb--, steps++) b = HierarchyParent(*this, b);
  while (a != b) {
    a = a >= 0 ? HierarchyParent(*this, a) : -1;
    b = b >= 0 ? HierarchyParent(*this, b) : -1;
    steps += 2;
  }
  return steps;
}
}  // namespace XN
