#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/BlocksOcclusion.h"
#include "math/Rounding.h"

using namespace XN;

namespace {
// Every node of the tree, depth first.
void ForOcclusionNodes(const Memc<BlocksOcclusionNode> &list, const std::function<void(const BlocksOcclusionNode &)> &fn) {
  for (const BlocksOcclusionNode &node : list) {
    fn(node);
    ForOcclusionNodes(node.children, fn);
  }
}

// The weight a vertex sealed on every side would read: the roots under mask.
Long SealedWeight(const BlocksOcclusion &occ, Int index, Byte mask) {
  Long sum = 0;
  for (const BlocksOcclusionNode &node : occ.nodes())
    if (node.flags & mask) sum += node.weight[index];
  return sum;
}
}  // namespace

TEST(BlocksOcclusionTree, SettingsAreClampedAndReachFollowsTheRanges) {
  BlocksOcclusion occ;
  occ.create(0, 1, 0, 1, 0, false);
  EXPECT_EQ(occ.nodes().elms(), 0);
  occ.create(5000, 0, -3, 2, 0, false);  // nothing weighs: no tree, even at the largest range
  EXPECT_EQ(occ.range(), 1024);
  EXPECT_EQ(occ.range2(), 0);
  EXPECT_EQ(occ.strength(), 0);
  EXPECT_EQ(occ.strength2(), 1);
  EXPECT_EQ(occ.nodes().elms(), 0);
  EXPECT_EQ(occ.reach(1), 1024);
  EXPECT_EQ(occ.reach(3), 342);
  occ.range(2).strength(-0.5f).strength(7);
  EXPECT_EQ(occ.strength(), 1);
  EXPECT_EQ(occ.range(), 2);
  EXPECT_GT(occ.nodes().elms(), 0);
  occ.mode(1).directional(true).range2(1).strength2(0.25f);
  EXPECT_EQ(occ.mode(), 1);
  EXPECT_TRUE(occ.directional());
  EXPECT_EQ(occ.range2(), 1);
  EXPECT_EQ(occ.strength2(), 0.25f);
  EXPECT_EQ(BlocksOcclusionReach(nullptr, 1), 0);
  EXPECT_EQ(BlocksOcclusionReach(&occ, 2), 1);
}

TEST(BlocksOcclusionTree, WeightsFollowTheTotals) {
  // The tutorial's set: every ray adds 2 * 255 / 4056 to each cell it crosses, so the first
  // cells of all rays sum to 510 (twice the direction-free 255) and half of them lie on each
  // side of an axis.
  BlocksOcclusion occ;
  occ.create(2, 1, 0, 0, 0, false);
  Int nodes = 0;
  ForOcclusionNodes(occ.nodes(), [&](const BlocksOcclusionNode &n) {
    nodes++;
    EXPECT_GT(n.far_total, 0.01f);
    EXPECT_EQ(n.near_total, 0);
    Int q = RoundInt(n.far_total * 65536);
    EXPECT_EQ(n.weight[3], q / 2);
    EXPECT_EQ(n.weight[0], q);
    EXPECT_EQ(n.weight[1], q);
    EXPECT_EQ(n.weight[2], q);
    Byte flags = Byte((n.cell.x >= 0 ? 1 : 2) | (n.cell.y >= 0 ? 4 : 8) | (n.cell.z >= 0 ? 16 : 32));
    EXPECT_EQ(n.flags, flags);
    EXPECT_LE(std::abs(n.cell.x), 2);
    EXPECT_LE(std::abs(n.cell.y), 2);
  });
  EXPECT_GT(nodes, 8);
  EXPECT_NEAR(Flt(SealedWeight(occ, 3, 63)) / 65536, 255, 0.1);
  // Rays in the plane of an axis count on its positive side, so a sealed face reads 0 too.
  for (Int axis = 0; axis < 3; axis++) {
    Flt side = Flt(SealedWeight(occ, axis, Byte(1 << (2 * axis)))) / 65536;
    EXPECT_GE(side, 255);
    EXPECT_LT(side, 270);
  }

  // Mode 1 weighs a cell inside both radii by the larger total, any other mode by their sum.
  BlocksOcclusion sum, larger;
  sum.create(3, 1, 1, 0.5f, 0, false);
  larger.create(3, 1, 1, 0.5f, 1, false);
  Int both = 0;
  ForOcclusionNodes(sum.nodes(), [&](const BlocksOcclusionNode &n) {
    if (n.near_total > 0) both++;
    EXPECT_EQ(n.weight[3], RoundInt((n.far_total + n.near_total) * 65536) / 2);
  });
  ForOcclusionNodes(larger.nodes(), [&](const BlocksOcclusionNode &n) {
    EXPECT_EQ(n.weight[3], RoundInt((n.far_total > n.near_total ? n.far_total : n.near_total) * 65536) / 2);
  });
  EXPECT_EQ(both, 8);  // the eight cells around the vertex lie within radius 1
  EXPECT_LT(SealedWeight(larger, 3, 63), SealedWeight(sum, 3, 63));

  // Directional weights: twice the total times the cell direction's cosine to each axis.
  BlocksOcclusion dir;
  dir.create(2, 1, 0, 0, 0, true);
  ForOcclusionNodes(dir.nodes(), [&](const BlocksOcclusionNode &n) {
    Vec a(n.cell.x + 0.5f, n.cell.y + 0.5f, n.cell.z + 0.5f);
    a.normalize();
    EXPECT_EQ(n.weight[0], RoundInt(n.far_total * 131072 * std::fabs(a.x)));
    EXPECT_EQ(n.weight[2], RoundInt(n.far_total * 131072 * std::fabs(a.z)));
  });
}
