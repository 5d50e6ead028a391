// CookedTree: a cooked triangle mesh's quantised tree from flat per-leaf arrays.
#include "physics/backend/CookedTree.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstring>
#include <memory>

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

// Where Bullet splits a run of leaves: the axis of the largest variance of their middles and the
// mean along it.
struct CookedTreeCut {
  Int axis;
  Flt at;
};

// The sums of term over two runs of leaves, each lane in leaf order as Bullet's vector sums it;
// side by side, so the processor adds both at once.
template <typename TermA, typename TermB>
void CookedTreeSums(const CookedTreeLeaf *a, Int a_count, TermA term_a, const CookedTreeLeaf *b, Int b_count, TermB term_b,
                    CookedTreeLeaf (&sum)[2]) {
  sum[0] = sum[1] = CookedTreeLeaf{0, 0, 0, 0};
  Int both = std::min(a_count, b_count);
  for (Int i = 0; i < both; i++) sum[0] += term_a(a[i]), sum[1] += term_b(b[i]);
  for (Int i = both; i < a_count; i++) sum[0] += term_a(a[i]);
  for (Int i = both; i < b_count; i++) sum[1] += term_b(b[i]);
}

// The cuts of two runs of leaves (two leaves at least each; an empty run gets none).
void CookedTreeCuts(const CookedTreeLeaf *a, Int a_count, const CookedTreeLeaf *b, Int b_count, CookedTreeCut (&cut)[2]) {
  CookedTreeLeaf sum[2], mean[2];
  CookedTreeSums(a, a_count, CookedTreeMiddle, b, b_count, CookedTreeMiddle, sum);
  const Int count[2] = {a_count, b_count};
  for (Int k = 0; k < 2; k++) mean[k] = count[k] ? sum[k] * (btScalar(1) / btScalar(count[k])) : sum[k];
  auto spread = [](CookedTreeLeaf m) {
    return [m](CookedTreeLeaf leaf) {
      CookedTreeLeaf d = CookedTreeMiddle(leaf) - m;
      return d * d;
    };
  };
  CookedTreeSums(a, a_count, spread(mean[0]), b, b_count, spread(mean[1]), sum);
  for (Int k = 0; k < 2; k++)
    if (count[k]) {
      CookedTreeLeaf variance = sum[k] * (btScalar(1) / (btScalar(count[k]) - 1));
      cut[k].axis = btVector3(variance[0], variance[1], variance[2]).maxAxis();
      cut[k].at = mean[k][cut[k].axis];
    }
}

class CookedTreeBuilder : public btOptimizedBvh {
 public:
  // The tree of data's triangles, lo and hi set to their corners' bounds.
  void build(const CookedData &data, btVector3 &lo, btVector3 &hi);

 private:
  std::unique_ptr<CookedTreeLeaf[]> leaves;  // reordered as the splits go; the leaf nodes stay by triangle
  std::unique_ptr<CookedTreeLeaf[]> rest;    // a split's leaves not above the mean, queued

  Int divide(Int start, Int end, const CookedTreeCut &cut);
  void leafNode(Int at);
  void pairNodes(Int at);
  void joinBoxes(Int node, Int left, Int right);
  void split(Int start, Int middle, Int end);
  // The nodes of leaves [start, end): split at middle when more than two, else a pair or a leaf.
  void subtree(Int start, Int middle, Int end);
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
  leaves.reset(new CookedTreeLeaf[size_t(n)]);  // every array here is written before it is read
  rest.reset(new CookedTreeLeaf[size_t(n)]);
  CookedTreeLeaf low = {}, high = {};
  if (data.indices16)
    CookedTreeBoxes<UShort>(data, leaves.get(), rest.get(), low, high);
  else
    CookedTreeBoxes<UInt>(data, leaves.get(), rest.get(), low, high);
  lo.setValue(low[0], low[1], low[2]);
  hi.setValue(high[0], high[1], high[2]);
  m_useQuantization = true;
  setQuantizationValues(lo, hi);
  // Bullet's quantize and unQuantize, a lane each: the box's corners to 16-bit steps from the
  // tree's lower corner (down to even, up to odd), and the leaf's middle from the steps.
  const CookedTreeLeaf from = {m_bvhAabbMin[0], m_bvhAabbMin[1], m_bvhAabbMin[2], 0};
  const CookedTreeLeaf scale = {m_bvhQuantization[0], m_bvhQuantization[1], m_bvhQuantization[2], 1};
  m_quantizedLeafNodes.resizeNoInitialize(n);
  for (Int t = 0; t < n; t++) {
    CookedTreeBits min = __builtin_convertvector((leaves[size_t(t)] - from) * scale, CookedTreeBits) & 0xFFFE;
    CookedTreeBits max = (__builtin_convertvector((rest[size_t(t)] - from) * scale + 1.0f, CookedTreeBits) & 0xFFFF) | 1;
    btQuantizedBvhNode &leaf = m_quantizedLeafNodes[t];
    for (Int a = 0; a < 3; a++) leaf.m_quantizedAabbMin[a] = UShort(min[a]), leaf.m_quantizedAabbMax[a] = UShort(max[a]);
    leaf.m_escapeIndexOrTriangleIndex = t;
    CookedTreeLeaf middle =
        0.5f * ((__builtin_convertvector(max, CookedTreeLeaf) / scale + from) + (__builtin_convertvector(min, CookedTreeLeaf) / scale + from));
    CookedTreeBits bits = CookedTreeBits(middle);
    bits[3] = t;
    leaves[size_t(t)] = CookedTreeLeaf(bits);
  }
  m_quantizedContiguousNodes.resizeNoInitialize(2 * n);
  m_quantizedContiguousNodes[2 * n - 1] = btQuantizedBvhNode();  // the one node a tree leaves unused
  m_curNodeIndex = 0;
  if (n > 2) {
    CookedTreeCut cut[2];
    CookedTreeCuts(leaves.get(), n, nullptr, 0, cut);
    split(0, divide(0, n, cut[0]), n);
  } else {
    subtree(0, 0, n);
  }
  if (!m_SubtreeHeaders.size()) {
    btBvhSubtreeInfo &root = m_SubtreeHeaders.expand();
    root.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
    root.m_rootNodeIndex = 0;
    root.m_subtreeSize = m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
  }
  m_subtreeHeaderCount = m_SubtreeHeaders.size();
  m_quantizedLeafNodes.clear();
  leaves.reset();
  rest.reset();
}

// The leaves above the mean to the front, in the order and with the swaps of a walk that swaps
// each with the first leaf not yet known above (at to), without a branch (the comparison goes
// either way about half the time). Each swap moves the first leaf not above to the end of
// those, so they queue in rest: a leaf above is written to to and rotates the queue by one (an
// empty queue keeps empty), another joins the queue's end. The halves' boundary, set to the
// middle leaf when a half would hold under a third.
Int CookedTreeBuilder::divide(Int start, Int end, const CookedTreeCut &cut) {
  const Int axis = cut.axis;
  const Flt mean = cut.at;
  CookedTreeLeaf *to = leaves.get() + start, *head = rest.get(), *tail = head;
  for (const CookedTreeLeaf *at = to, *stop = leaves.get() + end; at < stop; at++, tail++) {
    CookedTreeLeaf x = *at, first = *head;
    Int above = -Int(reinterpret_cast<const Flt *>(at)[axis] > mean);
    CookedTreeBits take = {above, above, above, above};
    *to = x;
    *tail = CookedTreeLeaf((CookedTreeBits(first) & take) | (CookedTreeBits(x) & ~take));
    to -= above;
    head -= above;
  }
  std::memcpy(static_cast<void *>(to), head, size_t(tail - head) * sizeof(CookedTreeLeaf));
  Int middle = Int(to - leaves.get()), count = end - start, third = count / 3;
  if (middle <= start + third || middle >= end - 1 - third) middle = start + (count >> 1);
  return middle;
}

// The node of the leaf at position at.
void CookedTreeBuilder::leafNode(Int at) {
  m_quantizedContiguousNodes[m_curNodeIndex++] = m_quantizedLeafNodes[CookedTreeBits(leaves[size_t(at)])[3]];
}

// A node's box: the union of its children's.
void CookedTreeBuilder::joinBoxes(Int node, Int left, Int right) {
  btQuantizedBvhNode &box = m_quantizedContiguousNodes[node];
  const btQuantizedBvhNode &l = m_quantizedContiguousNodes[left], &r = m_quantizedContiguousNodes[right];
  for (Int a = 0; a < 3; a++) {
    box.m_quantizedAabbMin[a] = std::min(l.m_quantizedAabbMin[a], r.m_quantizedAabbMin[a]);
    box.m_quantizedAabbMax[a] = std::max(l.m_quantizedAabbMax[a], r.m_quantizedAabbMax[a]);
  }
}

// The three nodes of the leaves at and at + 1, their halves one leaf each: the pair ordered as the
// partition orders it (swapped when only the second is above the mean), with the cut's sums
// written out.
void CookedTreeBuilder::pairNodes(Int at) {
  CookedTreeLeaf *pair = leaves.get() + at, a = CookedTreeMiddle(pair[0]), b = CookedTreeMiddle(pair[1]);
  CookedTreeLeaf zero = {0, 0, 0, 0}, mean = (zero + a + b) * (btScalar(1) / btScalar(2));
  CookedTreeLeaf da = a - mean, db = b - mean, variance = (zero + da * da + db * db) * (btScalar(1) / (btScalar(2) - 1));
  Int axis = btVector3(variance[0], variance[1], variance[2]).maxAxis();
  if (!(a[axis] > mean[axis]) && b[axis] > mean[axis]) std::swap(pair[0], pair[1]);
  Int node = m_curNodeIndex++;
  leafNode(at);
  leafNode(at + 1);
  joinBoxes(node, node + 1, node + 2);
  setInternalNodeEscapeIndex(node, 3);
}

// Nodes for leaves [start, end) (two at least, put in their halves at middle) from
// m_curNodeIndex on, in Bullet's order: the node, its left subtree, its right subtree. Both
// halves are cut and divided before either subtree is made, their sums side by side.
void CookedTreeBuilder::split(Int start, Int middle, Int end) {
  Int node = m_curNodeIndex++;
  Int left_count = middle - start, right_count = end - middle;
  CookedTreeCut cut[2];
  CookedTreeCuts(leaves.get() + start, left_count > 2 ? left_count : 0, leaves.get() + middle, right_count > 2 ? right_count : 0, cut);
  Int left_middle = left_count > 2 ? divide(start, middle, cut[0]) : 0;
  Int right_middle = right_count > 2 ? divide(middle, end, cut[1]) : 0;

  Int left = m_curNodeIndex;
  subtree(start, left_middle, middle);
  Int right = m_curNodeIndex;
  subtree(middle, right_middle, end);
  joinBoxes(node, left, right);
  Int escape = m_curNodeIndex - node;
  if (escape * Int(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) updateSubtreeHeaders(left, right);
  setInternalNodeEscapeIndex(node, escape);
}

void CookedTreeBuilder::subtree(Int start, Int middle, Int end) {
  Int count = end - start;
  if (count > 2)
    split(start, middle, end);
  else if (count == 2)
    pairNodes(start);
  else
    leafNode(start);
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
