// Skeleton bone order: sorting parents first with children lists, remapping bone indices and
// the test of the order.
#include "animation/Skeleton.h"
#include "memory/Memt.h"

namespace XN {
namespace {
using BoneOrder = Memt<Byte, 256>;

// Appends every bone whose parent is p (255: the roots) as one group, counting them in p's
// children list, then the groups under each of them in turn.
void ListChildren(Skeleton &skel, BoneOrder &order, Int p) {
  Int start = order.elms();
  Int n = skel.bones.elms() < 255 ? skel.bones.elms() : 255;
  for (Int j = 0; j < n; j++) {
    if (skel.bones[j].parent != p) continue;
    if (p != SkelNoBone) {
      SkelBone &parent = skel.bones[p];
      if (!parent.childrenNum) parent.childrenOffset = Byte(order.elms());
      parent.childrenNum++;
    }
    order.New() = Byte(j);
  }
  for (Int i = start, end = order.elms(); i < end; i++) ListChildren(skel, order, order[i]);
}
}  // namespace

namespace {
// Sorts the bones; table gets each old bone's new index, 255 for a dropped one.
void SortBones(Skeleton &skel, BoneOrder &table) {
  for (SkelBone &b : skel.bones) b.childrenOffset = b.childrenNum = 0;
  BoneOrder order;
  ListChildren(skel, order, SkelNoBone);
  table.setNum(skel.bones.elms());
  for (Int i = 0; i < table.elms(); i++) table[i] = SkelNoBone;
  for (Int i = 0; i < order.elms(); i++) table[order[i]] = Byte(i);
  Mems<SkelBone> sorted;
  sorted.setNum(order.elms());
  for (Int i = 0; i < order.elms(); i++) sorted[i] = skel.bones[order[i]];
  Swap(skel.bones, sorted);  // the arrays hold no pointer into themselves
  skel.boneRemap(table);
}
}  // namespace

void Skeleton::sortBones() {
  BoneOrder table;
  SortBones(*this, table);
}

void Skeleton::sortBones(const Memp<Byte> &old_to_new) {
  BoneOrder table;
  SortBones(*this, table);
  if (old_to_new.null()) return;
  old_to_new.setNum(table.elms());
  for (Int i = 0; i < table.elms(); i++) *old_to_new[i] = table[i];
}

void Skeleton::boneRemap(const Memp<Byte> &old_to_new) {
  Int n = old_to_new.elms();
  auto remap = [&](Byte &index) { index = index < n ? *old_to_new[index] : SkelNoBone; };
  for (Int i = bones.elms() - 1; i >= 0; i--) remap(bones[i].parent);
  for (SkelPoint &p : points) remap(p.bone);
}

Bool Skeleton::bonesOrdered() const {
  Int n = bones.elms();
  if (n > 255) return false;
  const SkelBone *b = bones.data();
  // Every children list lies after its bone, every bone after its parent inside the parent's
  // list, and the lists hold as many bones as have parents: so they hold exactly the children.
  Int listed = 0, children = 0;
  for (Int i = 0; i < n; i++) {
    Int first = b[i].childrenOffset, count = b[i].childrenNum;
    if (count && (first <= i || first + count > n)) return false;
    listed += count;
    Int p = b[i].parent;
    if (p == SkelNoBone) continue;
    if (p >= i || i < b[p].childrenOffset || i >= b[p].childrenOffset + b[p].childrenNum) return false;
    children++;
  }
  if (listed != children) return false;
  for (const SkelPoint &p : points)
    if (p.bone != SkelNoBone && p.bone >= n) return false;
  return true;
}
}  // namespace XN
