#include "image/MaxRectsPacker.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/image/PackRectTesting.h"
#include "math/Random.h"

using namespace XN;
using XNTest::Overlap;
using XNTest::Rects;
using Rs = std::vector<PackRect>;

namespace {
TEST(MaxRectsPacker, FirstPlacementSplitsTheBinAndKeepsTheListOrder) {
  MaxRectsPacker bin(64, 64, true);
  // The turned candidate only ties with the upright one, so upright wins.
  EXPECT_EQ(bin.insert(32, 16, 0), (PackRect{0, 0, 32, 16}));
  EXPECT_EQ(Rects(bin.free), (Rs{{32, 0, 32, 64}, {0, 16, 64, 48}}));
  EXPECT_EQ(Rects(bin.used), (Rs{{0, 0, 32, 16}}));
  EXPECT_FLOAT_EQ(bin.usedFraction(), 512.f / 4096);
}

TEST(MaxRectsPacker, FullBinsFlipsAndTies) {
  MaxRectsPacker full(20, 10, false);
  EXPECT_EQ(full.insert(20, 10, 0), (PackRect{0, 0, 20, 10}));
  EXPECT_EQ(full.free.elms(), 0);
  EXPECT_EQ(full.insert(1, 1, 0), PackRect{});
  EXPECT_EQ(full.used.elms(), 1);

  MaxRectsPacker upright(20, 10, false), turned(20, 10, true);
  EXPECT_EQ(upright.insert(10, 20, 0), PackRect{});
  EXPECT_EQ(turned.insert(10, 20, 0), (PackRect{0, 0, 20, 10}));

  // After a 32 x 32 corner both free rectangles score (0, 32) for another 32 x 32: the earlier
  // one in the list wins.
  MaxRectsPacker tie(64, 64, false);
  tie.insert(32, 32, 0);
  EXPECT_EQ(Rects(tie.free), (Rs{{32, 0, 32, 64}, {0, 32, 64, 32}}));
  EXPECT_EQ(tie.insert(32, 32, 0), (PackRect{32, 0, 32, 32}));
}

TEST(MaxRectsPacker, EachRuleChoosesAndScores) {
  // Free rectangles (60, 0, 40, 100) and (0, 30, 100, 70) beside a used 60 x 30; a 30 x 20 to place.
  MaxRectsPacker base(100, 100, false);
  base.insert(60, 30, 0);
  ASSERT_EQ(Rects(base.free), (Rs{{60, 0, 40, 100}, {0, 30, 100, 70}}));
  struct Case {
    Int rule;
    PackRect at;
    Int score1, score2;
  } cases[] = {
      {0, {60, 0, 30, 20}, 10, 80},       // short sides 10 against 50
      {1, {0, 30, 30, 20}, 70, 50},       // long sides 80 against 70
      {2, {60, 0, 30, 20}, 3400, 10},     // areas left 3400 against 6400
      {3, {60, 0, 30, 20}, 20, 60},       // bottom edge 20 against 50
      {4, {60, 0, 30, 20}, -50, INT_MAX}, // contact 50 on both: the earlier wins
      {5, {}, INT_MAX, INT_MAX},          // no such rule
  };
  for (const Case &c : cases) {
    MaxRectsPacker bin = base;
    Int s1 = 0, s2 = 0;
    EXPECT_EQ(bin.score(30, 20, c.rule, s1, s2), c.at) << c.rule;
    EXPECT_EQ(s1, c.score1) << c.rule;
    EXPECT_EQ(s2, c.score2) << c.rule;
    EXPECT_EQ(bin.insert(30, 20, c.rule), c.at) << c.rule;
  }
  EXPECT_EQ(base.contactScore(0, 30, 30, 20), 50);  // the bin's left side 20, the used one's bottom 30
  EXPECT_EQ(IntervalOverlap(0, 10, 10, 20), 0);
  EXPECT_EQ(IntervalOverlap(0, 10, 11, 20), 0);
  EXPECT_EQ(IntervalOverlap(0, 10, 4, 20), 6);
}

TEST(MaxRectsPacker, BatchPlacesTheBestEntryFirstAndLeavesTheRest) {
  MaxRectsPacker bin(10, 10, false);
  Memc<PackSize> sizes;
  for (PackSize s : {PackSize{8, 8, 0}, PackSize{6, 6, 1}, PackSize{7, 7, 2}, PackSize{4, 4, 3}}) sizes.add(s);
  Memc<PackPlacement> placed;
  placed.New();  // emptied first
  bin.insert(sizes, placed, 0);
  ASSERT_EQ(placed.elms(), 1);
  EXPECT_EQ(placed[0].id, 0);
  EXPECT_EQ(placed[0].rect, (PackRect{0, 0, 8, 8}));
  // Entry 0 left by unordered removal: the last entry took its slot; none of the rest fits.
  ASSERT_EQ(sizes.elms(), 3);
  EXPECT_EQ(sizes[0].id, 3);
  EXPECT_EQ(sizes[1].id, 1);
  EXPECT_EQ(sizes[2].id, 2);
}

TEST(MaxRectsPacker, FreeListStaysMaximalAndApartFromUsedRectangles) {
  Random random(11, 5);
  for (Int rule = 0; rule <= 4; rule++)
    for (Bool flip : {false, true}) {
      MaxRectsPacker bin(97, 61, flip);
      for (Int n = 0; n < 60; n++) {
        if (!bin.insert(1 + random.below(24), 1 + random.below(16), rule).height) continue;
        for (const PackRect &f : bin.free) {
          EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.width <= 97 && f.y + f.height <= 61) << f;
          for (const PackRect &u : bin.used) EXPECT_FALSE(Overlap(f, u)) << f << " and used " << u;
          for (const PackRect &g : bin.free) EXPECT_TRUE(&f == &g || !PackRectInside(f, g)) << f << " inside " << g;
        }
      }
      for (Int i = 0; i < bin.used.elms(); i++)
        for (Int j = 0; j < i; j++) EXPECT_FALSE(Overlap(bin.used[i], bin.used[j])) << "rule " << rule;
      EXPECT_GT(bin.used.elms(), 5) << "rule " << rule;
    }
}
}  // namespace
