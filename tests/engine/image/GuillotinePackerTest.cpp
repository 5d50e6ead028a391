#include "image/GuillotinePacker.h"

#include <gtest/gtest.h>

#include "engine/image/PackRectTesting.h"

using namespace XN;
using XNTest::Rects;
using Rs = std::vector<PackRect>;

namespace {
GuillotinePacker WithFree(Rs free, Bool flip) {
  GuillotinePacker bin(100, 100, flip);
  bin.free.clear();
  for (const PackRect &r : free) bin.free.add(r);
  return bin;
}

TEST(GuillotinePacker, PlacesAtTheCornerAndKeepsNonEmptyPieces) {
  GuillotinePacker bin(64, 64, false);
  EXPECT_EQ(bin.insert(64, 16, false, 1, 0), (PackRect{0, 0, 64, 16}));
  EXPECT_EQ(Rects(bin.free), (Rs{{0, 16, 64, 48}}));  // the piece to the right is 0 wide
  EXPECT_EQ(bin.insert(65, 1, false, 1, 0), PackRect{});
  EXPECT_FLOAT_EQ(bin.usedFraction(), 0.25f);
}

TEST(GuillotinePacker, ExactFitsWinAndUprightFitsStayUpright) {
  // Worst area fit would prefer the big rectangle; the exact one is taken at once.
  GuillotinePacker exact = WithFree({{0, 0, 30, 30}, {40, 0, 10, 10}, {60, 0, 10, 10}}, false);
  Int index = -1;
  EXPECT_EQ(exact.find(10, 10, 3, index), (PackRect{40, 0, 10, 10}));
  EXPECT_EQ(index, 1);
  GuillotinePacker turned_exact = WithFree({{0, 0, 30, 30}, {40, 0, 5, 10}}, true);
  EXPECT_EQ(turned_exact.find(10, 5, 3, index), (PackRect{40, 0, 5, 10}));

  // Turned, 8 x 4 would leave a shorter side (worst short side fit prefers that), but an
  // upright fit is never tried turned.
  GuillotinePacker upright = WithFree({{0, 0, 10, 20}}, true);
  EXPECT_EQ(upright.insert(8, 4, false, 4, 0), (PackRect{0, 0, 8, 4}));
  // One that fits only turned is placed turned; one that fits neither way nowhere.
  GuillotinePacker lying = WithFree({{0, 0, 10, 20}}, true);
  EXPECT_EQ(lying.insert(12, 4, false, 4, 0), (PackRect{0, 0, 4, 12}));
  EXPECT_EQ(lying.insert(25, 1, false, 4, 0), PackRect{});
}

TEST(GuillotinePacker, SplitRules) {
  // A 4 x 5 placed in a 10 x 20 free rectangle leaves 6 in x and 15 in y.
  PackRect f{0, 0, 10, 20}, p{0, 0, 4, 5};
  Rs along_x{{0, 5, 10, 15}, {4, 0, 6, 5}}, along_y{{0, 5, 4, 15}, {4, 0, 6, 20}};
  struct Case {
    Int rule;
    Bool along_x;
  } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}, {5, false}, {9, true}};
  for (const Case &c : cases) {
    GuillotinePacker bin = WithFree({}, false);
    bin.split(f, p, c.rule);
    EXPECT_EQ(Rects(bin.free), c.along_x ? along_x : along_y) << c.rule;
  }
}

TEST(GuillotinePacker, MergesRectanglesThatLineUp) {
  struct Case {
    Rs free, merged;
  } cases[] = {
      {{{0, 0, 10, 5}, {0, 5, 10, 5}}, {{0, 0, 10, 10}}},
      {{{0, 5, 10, 5}, {0, 0, 10, 5}}, {{0, 0, 10, 10}}},
      {{{0, 0, 5, 10}, {5, 0, 5, 10}}, {{0, 0, 10, 10}}},
      {{{5, 0, 5, 10}, {0, 0, 5, 10}}, {{0, 0, 10, 10}}},
      {{{0, 0, 10, 5}, {0, 6, 10, 5}}, {{0, 0, 10, 5}, {0, 6, 10, 5}}},  // a gap
      {{{0, 0, 10, 5}, {0, 5, 9, 5}}, {{0, 0, 10, 5}, {0, 5, 9, 5}}},    // widths differ
      {{{0, 0, 10, 5}, {0, 20, 7, 7}, {0, 5, 10, 5}}, {{0, 0, 10, 10}, {0, 20, 7, 7}}},
  };
  for (const Case &c : cases) {
    GuillotinePacker bin = WithFree(c.free, false);
    bin.merge();
    EXPECT_EQ(Rects(bin.free), c.merged);
  }
}

TEST(GuillotinePacker, BatchTakesTheBestPairAndExactFitsFirst) {
  GuillotinePacker bin(10, 10, true);
  Memc<PackSize> sizes;
  for (PackSize s : {PackSize{5, 10, 0}, PackSize{10, 5, 1}, PackSize{11, 1, 2}}) sizes.add(s);
  Memc<PackPlacement> placed;
  bin.insert(sizes, placed, true, 0, 0);
  // Both first entries score 50 in the empty bin: the first wins; the second then fits the
  // remaining 5 x 10 exactly, turned. The 11 wide one fits nowhere.
  ASSERT_EQ(placed.elms(), 2);
  EXPECT_EQ(placed[0].id, 0);
  EXPECT_EQ(placed[0].rect, (PackRect{0, 0, 5, 10}));
  EXPECT_EQ(placed[1].id, 1);
  EXPECT_EQ(placed[1].rect, (PackRect{5, 0, 5, 10}));
  ASSERT_EQ(sizes.elms(), 1);
  EXPECT_EQ(sizes[0].id, 2);
  EXPECT_EQ(bin.free.elms(), 0);
  EXPECT_EQ(Rects(bin.used), (Rs{{0, 0, 5, 10}, {5, 0, 5, 10}}));
}
}  // namespace
