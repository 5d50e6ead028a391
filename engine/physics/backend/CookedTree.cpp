// CookedTree: a cooked triangle mesh's quantised tree from flat per-leaf arrays.
#include "physics/backend/CookedTree.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace XN::Backend {
namespace {
// A leaf on its way down the tree in one register: the middle of its unquantised box in lanes 0
// to 2, its triangle's number (the bits) in lane 3.
using CookedTreeLeaf = Flt __attribute__((vector_size(16)));
using CookedTreeBits = Int __attribute__((vector_size(16)));

// A leaf's middle, lane 3 zero.
inline CookedTreeLeaf CookedTreeMiddle(CookedTreeLeaf leaf) {
  const CookedTreeBits keep = {-1, -1, -1, 0};
  return CookedTreeLeaf(CookedTreeBits(leaf) & keep);
}

class CookedTreeBuilder : public btOptimizedBvh {
 public:
  void build(const CookedData &data, const btVector3 &lo, const btVector3 &hi);

 private:
  std::vector<CookedTreeLeaf> leaves;  // reordered as the splits go; the leaf nodes stay by triangle
  std::vector<CookedTreeLeaf> rest;    // a split's leaves not above the mean, queued

  void split(Int start, Int end);
  Int splitAxis(Int start, Int end, CookedTreeLeaf mean) const;
};

// The corners of triangle t.
inline void CookedTreeCorners(const CookedData &data, Int t, btVector3 (&corner)[3]) {
  for (Int k = 0; k < 3; k++) {
    UInt index;
    if (data.indices16) {
      UShort v;
      std::memcpy(&v, data.indices.data() + (Long(t) * 3 + k) * 2, 2);
      index = v;
    } else {
      std::memcpy(&index, data.indices.data() + (Long(t) * 3 + k) * 4, 4);
    }
    const Vec &p = data.positions[Int(index)];
    corner[k].setValue(p.x, p.y, p.z);
  }
}

void CookedTreeBuilder::build(const CookedData &data, const btVector3 &lo, const btVector3 &hi) {
  m_useQuantization = true;
  setQuantizationValues(lo, hi);
  Int n = data.triangles;
  m_quantizedLeafNodes.resize(n);
  leaves.resize(size_t(n));
  rest.resize(size_t(n));
  // As Bullet's leaves: a triangle's box, widened to 0.002 on each flat axis.
  const btScalar least = btScalar(0.002), half = btScalar(0.001);
  for (Int t = 0; t < n; t++) {
    btVector3 corner[3];
    CookedTreeCorners(data, t, corner);
    btVector3 min = corner[0], max = corner[0];
    min.setMin(corner[1]), max.setMax(corner[1]);
    min.setMin(corner[2]), max.setMax(corner[2]);
    for (Int a = 0; a < 3; a++)
      if (max[a] - min[a] < least) max[a] += half, min[a] -= half;
    btQuantizedBvhNode &leaf = m_quantizedLeafNodes[t];
    quantize(leaf.m_quantizedAabbMin, min, 0);
    quantize(leaf.m_quantizedAabbMax, max, 1);
    leaf.m_escapeIndexOrTriangleIndex = t;
    btVector3 middle = btScalar(0.5) * (unQuantize(leaf.m_quantizedAabbMax) + unQuantize(leaf.m_quantizedAabbMin));
    CookedTreeBits bits = CookedTreeBits(CookedTreeLeaf{middle[0], middle[1], middle[2], 0});
    bits[3] = t;
    leaves[size_t(t)] = CookedTreeLeaf(bits);
  }
  m_quantizedContiguousNodes.resize(2 * n);
  m_curNodeIndex = 0;
  split(0, n);
  if (!m_SubtreeHeaders.size()) {
    btBvhSubtreeInfo &root = m_SubtreeHeaders.expand();
    root.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
    root.m_rootNodeIndex = 0;
    root.m_subtreeSize = m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
  }
  m_subtreeHeaderCount = m_SubtreeHeaders.size();
  m_quantizedLeafNodes.clear();
  std::vector<CookedTreeLeaf>().swap(leaves);
  std::vector<CookedTreeLeaf>().swap(rest);
}

// Each lane summed in leaf order, as Bullet's vector sums it.
Int CookedTreeBuilder::splitAxis(Int start, Int end, CookedTreeLeaf mean) const {
  CookedTreeLeaf variance = {0, 0, 0, 0};
  for (Int i = start; i < end; i++) {
    CookedTreeLeaf d = CookedTreeMiddle(leaves[size_t(i)]) - mean;
    variance += d * d;
  }
  variance *= btScalar(1) / (btScalar(end - start) - 1);
  return btVector3(variance[0], variance[1], variance[2]).maxAxis();
}

// Nodes for leaves [start, end) from m_curNodeIndex on, in Bullet's order: the node, its left
// subtree, its right subtree.
void CookedTreeBuilder::split(Int start, Int end) {
  Int node = m_curNodeIndex, count = end - start;
  CookedTreeLeaf *leaf = leaves.data();
  if (count == 1) {
    m_quantizedContiguousNodes[node] = m_quantizedLeafNodes[CookedTreeBits(leaf[start])[3]];
    m_curNodeIndex++;
    return;
  }
  CookedTreeLeaf mean = {0, 0, 0, 0};
  for (Int i = start; i < end; i++) mean += CookedTreeMiddle(leaf[i]);
  mean *= btScalar(1) / btScalar(count);
  Int axis = splitAxis(start, end, mean), middle = start;
  btScalar at = mean[axis];
  // The leaves above the mean to the front, in the order and with the swaps of a walk that swaps
  // each with the leaf at middle, without a branch (the comparison goes either way about half
  // the time). Each swap moves the first leaf not above to the end of those, so they queue in
  // rest: a leaf above is written to middle and rotates the queue by one (an empty queue keeps
  // empty), another joins the queue's end.
  CookedTreeLeaf *queue = rest.data();
  Int head = 0, tail = 0;
  for (Int i = start; i < end; i++, tail++) {
    CookedTreeLeaf x = leaf[i], first = queue[head];
    Int above = -Int(reinterpret_cast<const Flt *>(&leaf[i])[axis] > at);
    CookedTreeBits take = {above, above, above, above};
    leaf[middle] = x;
    queue[tail] = CookedTreeLeaf((CookedTreeBits(first) & take) | (CookedTreeBits(x) & ~take));
    middle -= above;
    head -= above;
  }
  std::memcpy(static_cast<void *>(leaf + middle), queue + head, size_t(tail - head) * sizeof(CookedTreeLeaf));
  Int third = count / 3;
  if (middle <= start + third || middle >= end - 1 - third) middle = start + (count >> 1);

  m_curNodeIndex++;
  Int left = m_curNodeIndex;
  split(start, middle);
  Int right = m_curNodeIndex;
  split(middle, end);
  btQuantizedBvhNode &box = m_quantizedContiguousNodes[node];
  const btQuantizedBvhNode &l = m_quantizedContiguousNodes[left], &r = m_quantizedContiguousNodes[right];
  for (Int a = 0; a < 3; a++) {
    box.m_quantizedAabbMin[a] = std::min(l.m_quantizedAabbMin[a], r.m_quantizedAabbMin[a]);
    box.m_quantizedAabbMax[a] = std::max(l.m_quantizedAabbMax[a], r.m_quantizedAabbMax[a]);
  }
  Int escape = m_curNodeIndex - node;
  if (escape * Int(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) updateSubtreeHeaders(left, right);
  setInternalNodeEscapeIndex(node, escape);
}
}  // namespace

btOptimizedBvh *BuildCookedTree(const CookedData &data, btVector3 &lo, btVector3 &hi) {
  Int n = data.triangles;
  if (n <= 0 || n >= (1 << (31 - MAX_NUM_PARTS_IN_BITS))) return nullptr;
  btVector3 corner[3];
  CookedTreeCorners(data, 0, corner);
  lo = hi = corner[0];
  for (Int t = 0; t < n; t++) {
    CookedTreeCorners(data, t, corner);
    for (const btVector3 &c : corner) lo.setMin(c), hi.setMax(c);
  }
  CookedTreeBuilder *tree = new CookedTreeBuilder;
  tree->build(data, lo, hi);
  return tree;
}
}  // namespace XN::Backend
