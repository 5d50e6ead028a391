// CookedTree: a cooked triangle mesh's quantised tree from flat per-leaf arrays.
#include "physics/backend/CookedTree.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace XN::Backend {
namespace {
class CookedTreeBuilder : public btOptimizedBvh {
 public:
  void build(const CookedData &data, const btVector3 &lo, const btVector3 &hi);

 private:
  std::vector<btVector3> centres;  // per leaf, moved with it: the middle of its unquantised box

  void split(Int start, Int end);
  Int splitAxis(Int start, Int end, const btVector3 &mean) const;
  void swapLeaves(Int a, Int b);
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
  centres.resize(size_t(n));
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
    centres[size_t(t)] = btScalar(0.5) * (unQuantize(leaf.m_quantizedAabbMax) + unQuantize(leaf.m_quantizedAabbMin));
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
  std::vector<btVector3>().swap(centres);
}

Int CookedTreeBuilder::splitAxis(Int start, Int end, const btVector3 &mean) const {
  btVector3 variance(0, 0, 0);
  for (Int i = start; i < end; i++) {
    btVector3 d = centres[size_t(i)] - mean;
    variance += d * d;
  }
  variance *= btScalar(1) / (btScalar(end - start) - 1);
  return variance.maxAxis();
}

void CookedTreeBuilder::swapLeaves(Int a, Int b) {
  std::swap(m_quantizedLeafNodes[a], m_quantizedLeafNodes[b]);
  std::swap(centres[size_t(a)], centres[size_t(b)]);
}

// Nodes for leaves [start, end) from m_curNodeIndex on, in Bullet's order: the node, its left
// subtree, its right subtree.
void CookedTreeBuilder::split(Int start, Int end) {
  Int node = m_curNodeIndex, count = end - start;
  if (count == 1) {
    m_quantizedContiguousNodes[node] = m_quantizedLeafNodes[start];
    m_curNodeIndex++;
    return;
  }
  btVector3 mean(0, 0, 0);
  for (Int i = start; i < end; i++) mean += centres[size_t(i)];
  mean *= btScalar(1) / btScalar(count);
  Int axis = splitAxis(start, end, mean), middle = start;
  btScalar at = mean[axis];
  for (Int i = start; i < end; i++)
    if (centres[size_t(i)][axis] > at) swapLeaves(i, middle++);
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
