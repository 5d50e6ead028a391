/*
 * Checks the reordering of triangles for a vertex cache, along with the pieces it rests on: miss
 * counting, runs of equal attributes and the table of usable neighbours. Triangles are three
 * indices each, with three adjacency entries naming the triangle across each side. The result is a
 * remap that gives, for each new position, the old triangle. Small hand-made cases pin the rules
 * for neighbours and refused input; generated grids then check that the remap is a permutation and
 * that the miss ratio does not rise.
 */
#include "mesh/CacheOrderFaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "mesh/FaceOrderState.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
// Marks a side without a neighbour. Its bits are those of the Int -1, the value neighbour() is
// expected to give for such a side.
constexpr UInt NoFace = 0xFFFFFFFFu;

// Both arrays hold three entries per triangle in the same order, so entry 3 * f + k belongs to
// triangle f in each.
struct OrderTris {
  std::vector<UInt> indices, adjacency;
  UInt faces() const { return UInt(indices.size() / 3); }
};

// An n x n vertex grid, two triangles per cell, with its adjacency; shuffled puts the triangles
// in a random order.
OrderTris OrderGrid(Int n, Bool shuffled) {
  MeshBase m(n * n, 0, 2 * (n - 1) * (n - 1), 0, 0);
  for (Int y = 0, t = 0; y + 1 < n; y++)
    for (Int x = 0; x + 1 < n; x++) {
      // The corners go round the cell, and both triangles use the diagonal from a to c. In a grid
      // of 3 the first cell gives (0, 1, 4) and (0, 4, 3).
      Int a = y * n + x, b = a + 1, c = a + n + 1, d = a + n;
      m.triVertices[t++] = VecI(a, b, c);
      m.triVertices[t++] = VecI(a, c, d);
    }
  if (shuffled) {
    std::mt19937 rng(7);
    // Must come before the adjacency is built, as that names triangles by their position;
    // shuffling later would leave it pointing at the wrong ones.
    std::shuffle(m.triVertices, m.triVertices + m.triCount, rng);
  }
  m.setAdjacencies(true, false);
  OrderTris out;
  const UInt *v = reinterpret_cast<const UInt *>(m.triVertices), *a = reinterpret_cast<const UInt *>(m.triAdjFaces);
  // Copied out because the pointers lead into m, which is gone when the function returns.
  out.indices.assign(v, v + size_t(m.triCount) * 3);
  out.adjacency.assign(a, a + size_t(m.triCount) * 3);
  return out;
}

std::vector<UInt> ReorderedIndices(const OrderTris &t, const std::vector<UInt> &remap) {
  std::vector<UInt> out;
  // Each remap entry is an old triangle number, so its three indices are appended in the order of
  // the new positions.
  for (UInt old : remap) out.insert(out.end(), t.indices.begin() + old * 3, t.indices.begin() + old * 3 + 3);
  return out;
}

// Takes the remap by value because it sorts it. Sorted, a permutation reads 0, 1, 2 and so on, and
// a repeated or skipped number breaks that.
Bool IsWholePermutation(std::vector<UInt> remap) {
  std::sort(remap.begin(), remap.end());
  for (size_t i = 0; i < remap.size(); i++)
    if (remap[i] != i) return false;
  return true;
}
}  // namespace

TEST(CacheOrderFaces, OneTriangleAndMissCounting) {
  const UInt ind[] = {0, 1, 2}, adj[] = {NoFace, NoFace, NoFace};
  // Starts at 77, so that a remap left unwritten cannot pass for the right answer, 0.
  UInt remap[1] = {77};
  ASSERT_TRUE(CacheOrderFaces(ind, 1, adj, nullptr, remap, 12, 7));
  EXPECT_EQ(remap[0], 0u);
  EXPECT_FLOAT_EQ(FifoMissRatio(ind, 1, 12), 3);
  const UInt two[] = {0, 1, 2, 2, 1, 3}, three[] = {0, 1, 2, 3, 4, 5, 0, 1, 2};
  // The second triangle reuses 2 and 1 and misses only 3: four misses over two triangles make 2.
  EXPECT_FLOAT_EQ(FifoMissRatio(two, 2, 12), 2);
  EXPECT_FLOAT_EQ(FifoMissRatio(three, 3, 3), 3);  // the cache of 3 lost 0, 1, 2
  // With room for six, the last triangle finds 0, 1, 2 still cached: six misses over three
  // triangles.
  EXPECT_FLOAT_EQ(FifoMissRatio(three, 3, 6), 2);
}

TEST(CacheOrderFaces, RunsByAttribute) {
  const UInt attrs[] = {0, 0, 1, 1, 1, 4};
  Memc<AttributeRun> runs;
  AttributeRuns(runs, attrs, 6);
  ASSERT_EQ(runs.elms(), 3);
  EXPECT_TRUE(runs[0].first == 0 && runs[0].count == 2 && runs[1].first == 2 && runs[1].count == 3 && runs[2].first == 5 && runs[2].count == 1);
  AttributeRuns(runs, nullptr, 6);
  ASSERT_EQ(runs.elms(), 1);
  EXPECT_TRUE(runs[0].first == 0 && runs[0].count == 6);
  AttributeRuns(runs, nullptr, 0);
  EXPECT_EQ(runs.elms(), 0);

  // A 2 x 1 cell strip of four triangles, two runs: each keeps its positions.
  OrderTris t = OrderGrid(3, false);
  // The 3 x 3 vertex grid has eight triangles and the first four are kept. Neighbours numbered 4
  // and up no longer exist and must become NoFace.
  t.indices.resize(12), t.adjacency.resize(12);
  for (UInt &a : t.adjacency)
    if (a >= 4) a = NoFace;
  const UInt two_runs[] = {0, 0, 1, 1};
  std::vector<UInt> remap(4);
  ASSERT_TRUE(CacheOrderFaces(t.indices.data(), 4, t.adjacency.data(), two_runs, remap.data(), 12, 7));
  EXPECT_TRUE(IsWholePermutation(remap));
  // Positions 0 and 1 may only receive triangles 0 and 1, the first run, in either order.
  EXPECT_LT(remap[0], 2u);
  EXPECT_LT(remap[1], 2u);
  EXPECT_GE(remap[2], 2u);
  EXPECT_GE(remap[3], 2u);
}

TEST(CacheOrderFaces, UsableNeighbours) {
  // Triangle 0 (0, 1, 2) and a second one across its side 1 (from 1 to 2).
  struct Case {
    const char *what;
    UInt second[3], adj0[3], adj1[3];
    // The neighbour expected across each side, -1 where the adjacency entry is not usable.
    Int expect0[3], expect1[3];
  };
  const Case cases[] = {
      {"shared side, reversed", {2, 1, 3}, {NoFace, 1, NoFace}, {0, NoFace, NoFace}, {-1, 1, -1}, {0, -1, -1}},
      {"not named back", {2, 1, 3}, {NoFace, 1, NoFace}, {NoFace, NoFace, NoFace}, {-1, -1, -1}, {-1, -1, -1}},
      {"same direction", {1, 2, 3}, {NoFace, 1, NoFace}, {0, NoFace, NoFace}, {-1, -1, -1}, {-1, -1, -1}},
      {"named on two sides", {2, 1, 3}, {NoFace, 1, 1}, {0, NoFace, NoFace}, {-1, -1, -1}, {-1, -1, -1}},
      {"degenerate second", {2, 1, 1}, {NoFace, 1, NoFace}, {0, NoFace, NoFace}, {-1, -1, -1}, {-1, -1, -1}},
  };
  for (const Case &c : cases) {
    const UInt ind[] = {0, 1, 2, c.second[0], c.second[1], c.second[2]};
    const UInt adj[] = {c.adj0[0], c.adj0[1], c.adj0[2], c.adj1[0], c.adj1[1], c.adj1[2]};
    Memc<AttributeRun> runs;
    AttributeRuns(runs, nullptr, 2);
    FaceOrderState st;
    ASSERT_TRUE(st.init(ind, 2, adj, runs)) << c.what;
    for (Int k = 0; k < 3; k++) {
      EXPECT_EQ(st.neighbour(0, k), c.expect0[k]) << c.what << " side " << k;
      EXPECT_EQ(st.neighbour(1, k), c.expect1[k]) << c.what << " side " << k;
    }
    ASSERT_TRUE(st.setRange(0, 2)) << c.what;
    // A usable link gives both triangles one neighbour and puts them on stack 1; otherwise both
    // have none and are on stack 0.
    Bool linked = c.expect0[1] == 1;
    EXPECT_EQ(st.heads[linked ? 1 : 0], 1) << c.what;  // the later one on top of its stack
    UInt remap[2];
    // Unusable adjacency is ignored, not refused: the ordering must still succeed and cover both
    // triangles.
    ASSERT_TRUE(CacheOrderFaces(ind, 2, adj, nullptr, remap, 12, 7)) << c.what;
    EXPECT_TRUE(IsWholePermutation({remap[0], remap[1]})) << c.what;
  }

  // Triangles of different runs are never neighbours.
  const UInt ind[] = {0, 1, 2, 2, 1, 3}, adj[] = {NoFace, 1, NoFace, 0, NoFace, NoFace};
  Memc<AttributeRun> runs;
  const UInt attrs[] = {0, 1};
  AttributeRuns(runs, attrs, 2);
  FaceOrderState st;
  ASSERT_TRUE(st.init(ind, 2, adj, runs));
  // The triangles name each other across a properly reversed side, so the differing attributes
  // alone keep them apart.
  EXPECT_EQ(st.neighbour(0, 1), -1);
  EXPECT_EQ(st.maxRange, 1u);
  EXPECT_FALSE(st.setRange(0, 2));  // larger than the largest run
}

TEST(CacheOrderFaces, RefusedInput) {
  const UInt ind[] = {0, 1, 2, 2, 1, 3}, adj[] = {NoFace, 1, NoFace, 0, NoFace, NoFace};
  // In far_adj the second triangle names triangle 9 where only two exist.
  const UInt far_adj[] = {NoFace, 1, NoFace, 9, NoFace, NoFace}, minus_one[] = {0, 1, 2, 2, NoFace, 3};
  const UInt degenerate_far[] = {0, 1, 2, 2, 1, 1};
  UInt remap[2];
  struct Case {
    const char *what;
    const UInt *ind, *adj;
    UInt faces, cache;
  };
  const Case cases[] = {
      {"cache of 0", ind, adj, 2, 0},
      {"no triangles", ind, adj, 0, 12},
      {"no indices", nullptr, adj, 2, 12},
      {"no adjacency", ind, nullptr, 2, 12},
      {"an index of -1 (no complete order)", minus_one, adj, 2, 12},
      {"a degenerate triangle naming a triangle beyond the count", degenerate_far, far_adj, 2, 12},
  };
  for (const Case &c : cases) EXPECT_FALSE(CacheOrderFaces(c.ind, c.faces, c.adj, nullptr, remap, c.cache, 7)) << c.what;
  // A null remap needs its own check, as the table above always passes a real one.
  EXPECT_FALSE(CacheOrderFaces(ind, 2, adj, nullptr, nullptr, 12, 7));
}

// A small grid and one of more than 65536 vertices and triangles, so that no count, index or
// position held in 16 bits passes.
TEST(CacheOrderFaces, GridsPermutedAndNoWorseForTheCache) {
  // 72 gives 5184 vertices and 10082 triangles; 260 gives 67600 and 134162, both past 65536.
  for (Int n : {72, 260})
    for (Bool shuffled : {false, true}) {
      OrderTris t = OrderGrid(n, shuffled);
      std::vector<UInt> remap(t.faces());
      ASSERT_TRUE(CacheOrderFaces(t.indices.data(), t.faces(), t.adjacency.data(), nullptr, remap.data(), 12, 7)) << n << shuffled;
      ASSERT_TRUE(IsWholePermutation(remap)) << n << shuffled;
      std::vector<UInt> out = ReorderedIndices(t, remap);
      // Both ratios are taken with a cache of 12, the size the order was made for, so they can be
      // compared.
      Flt before = FifoMissRatio(t.indices.data(), t.faces(), 12), after = FifoMissRatio(out.data(), t.faces(), 12);
      EXPECT_LE(after, before) << n << " shuffled " << shuffled;
      if (shuffled) {
        EXPECT_LT(after, 1.f) << n;  // from about 3 misses per triangle
      }
    }
}
