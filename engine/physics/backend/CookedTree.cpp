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
  // The tree of data's triangles, lo and hi set to their corners' bounds.
  void build(const CookedData &data, btVector3 &lo, btVector3 &hi);

 private:
  std::vector<CookedTreeLeaf> leaves;  // reordered as the splits go; the leaf nodes stay by triangle
  std::vector<CookedTreeLeaf> rest;    // a split's leaves not above the mean, queued

  void split(Int start, Int end);
  Int splitAxis(Int start, Int end, CookedTreeLeaf mean) const;
};

// Each triangle's box as Bullet makes its leaves' (widened to 0.002 on each flat axis): lower
// corners to lower, upper to upper; lo and hi the bounds of all corners (each lane's first
// smallest and largest, as one pass over the corners finds them).
template <typename Index> void CookedTreeBoxes(const CookedData &data, CookedTreeLeaf *lower, CookedTreeLeaf *upper, CookedTreeLeaf &lo, CookedTreeLeaf &hi) {
  const Vec *positions = data.positions.data();
  const Byte *indices = data.indices.data();
  const Flt least = 0.002f, half = 0.001f;
  for (Int t = 0; t < data.triangles; t++) {
    Index index[3];
    std::memcpy(index, indices + Long(t) * 3 * Int(sizeof(Index)), sizeof(index));
    CookedTreeLeaf corner[3];
    for (Int k = 0; k < 3; k++) {
      const Vec &p = positions[index[k]];
      corner[k] = CookedTreeLeaf{p.x, p.y, p.z, 0};
    }
    CookedTreeLeaf min = corner[0], max = corner[0];
    for (Int k = 1; k < 3; k++) {
      min = corner[k] < min ? corner[k] : min;
      max = corner[k] > max ? corner[k] : max;
    }
    if (!t) lo = min, hi = max;
    lo = min < lo ? min : lo;
    hi = max > hi ? max : hi;
    CookedTreeBits flat = max - min < least;
    lower[t] = flat ? min - half : min;
    upper[t] = flat ? max + half : max;
  }
}

void CookedTreeBuilder::build(const CookedData &data, btVector3 &lo, btVector3 &hi) {
  Int n = data.triangles;
  leaves.resize(size_t(n));
  rest.resize(size_t(n));
  CookedTreeLeaf low = {}, high = {};
  if (data.indices16)
    CookedTreeBoxes<UShort>(data, leaves.data(), rest.data(), low, high);
  else
    CookedTreeBoxes<UInt>(data, leaves.data(), rest.data(), low, high);
  lo.setValue(low[0], low[1], low[2]);
  hi.setValue(high[0], high[1], high[2]);
  m_useQuantization = true;
  setQuantizationValues(lo, hi);
  // Bullet's quantize and unQuantize, a lane each: the box's corners to 16-bit steps from the
  // tree's lower corner (down to even, up to odd), and the leaf's middle from the steps.
  const CookedTreeLeaf from = {m_bvhAabbMin[0], m_bvhAabbMin[1], m_bvhAabbMin[2], 0};
  const CookedTreeLeaf scale = {m_bvhQuantization[0], m_bvhQuantization[1], m_bvhQuantization[2], 1};
  m_quantizedLeafNodes.resize(n);
  for (Int t = 0; t < n; t++) {
    CookedTreeBits min = __builtin_convertvector((leaves[size_t(t)] - from) * scale, CookedTreeBits) & 0xFFFE;
    CookedTreeBits max = (__builtin_convertvector((rest[size_t(t)] - from) * scale + 1.0f, CookedTreeBits) & 0xFFFF) | 1;
    btQuantizedBvhNode &leaf = m_quantizedLeafNodes[t];
    for (Int a = 0; a < 3; a++) leaf.m_quantizedAabbMin[a] = UShort(min[a]), leaf.m_quantizedAabbMax[a] = UShort(max[a]);
    leaf.m_escapeIndexOrTriangleIndex = t;
    CookedTreeLeaf middle = 0.5f * ((__builtin_convertvector(max, CookedTreeLeaf) / scale + from) + (__builtin_convertvector(min, CookedTreeLeaf) / scale + from));
    CookedTreeBits bits = CookedTreeBits(middle);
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
  CookedTreeBuilder *tree = new CookedTreeBuilder;
  tree->build(data, lo, hi);
  return tree;
}
}  // namespace XN::Backend
