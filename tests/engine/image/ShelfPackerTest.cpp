#include "image/ShelfPacker.h"

#include <gtest/gtest.h>

#include "engine/image/PackRectTesting.h"

using namespace XN;
using XNTest::Rects;
using Rs = std::vector<PackRect>;

namespace {
TEST(ShelfPacker, NextFitOpensShelvesBelowEachOther) {
  ShelfPacker bin(100, 100, false, false);
  ASSERT_EQ(bin.shelves.elms(), 1);
  EXPECT_EQ(bin.shelves[0].height, 0);
  EXPECT_EQ(bin.insert(60, 10, 0), (PackRect{0, 0, 60, 10}));
  EXPECT_EQ(bin.shelves[0].height, 10);  // the first shelf took its first rectangle's height
  EXPECT_EQ(bin.insert(60, 10, 0), (PackRect{0, 10, 60, 10}));
  EXPECT_EQ(bin.shelves.elms(), 2);
  EXPECT_EQ(bin.insert(101, 1, 0), PackRect{});  // wider than the bin
  EXPECT_EQ(bin.insert(50, 81, 0), PackRect{});  // not beside the last one, and no room for a shelf that high
  EXPECT_FLOAT_EQ(bin.usedFraction(), 0.12f);
}

TEST(ShelfPacker, FlippingTurnsToFitTheShelf) {
  ShelfPacker bin(100, 100, false, true);
  EXPECT_EQ(bin.insert(60, 10, 0), (PackRect{0, 0, 60, 10}));
  // 60 + 10 fits beside the first one turned, and 60 > 100 - 60 turns it: the shelf grows.
  EXPECT_EQ(bin.insert(60, 10, 0), (PackRect{60, 0, 10, 60}));
  EXPECT_EQ(bin.shelves[0].height, 60);
  EXPECT_EQ(bin.shelves.elms(), 1);
  // Too wide either way.
  EXPECT_EQ(bin.insert(101, 101, 0), PackRect{});
}

TEST(ShelfPacker, RulesChooseTheShelf) {
  // Shelf 0 at y 0, 30 high with 50 used; shelf 1 at y 30, 10 high with 60 used. A 30 x 10 to place.
  ShelfPacker base(100, 100, false, false);
  base.insert(50, 30, 0);
  base.insert(60, 10, 0);
  ASSERT_EQ(base.shelves.elms(), 2);
  struct Case {
    Int rule;
    PackRect at;
  } cases[] = {
      {0, {60, 30, 30, 10}},  // next fit: the last shelf
      {1, {50, 0, 30, 10}},   // first fit
      {2, {60, 30, 30, 10}},  // room left 40 x 10 against 50 x 30
      {3, {50, 0, 30, 10}},
      {4, {60, 30, 30, 10}},  // height left 0 against 20
      {5, {60, 30, 30, 10}},  // width left 10 against 20
      {6, {50, 0, 30, 10}},
      {7, {0, 40, 30, 10}},  // no such rule: a new shelf
  };
  for (const Case &c : cases) {
    ShelfPacker bin = base;
    EXPECT_EQ(bin.insert(30, 10, c.rule), c.at) << c.rule;
  }
}

TEST(ShelfPacker, WasteMapTakesWhatClosedShelvesLeft) {
  ShelfPacker bin(100, 100, true, false);
  EXPECT_EQ(bin.wasteMap.free.elms(), 0);
  bin.insert(40, 30, 0);
  bin.insert(40, 10, 0);
  EXPECT_EQ(bin.insert(50, 20, 0), (PackRect{0, 30, 50, 20}));  // closes the first shelf
  EXPECT_EQ(Rects(bin.wasteMap.free), (Rs{{40, 10, 40, 20}, {80, 0, 20, 30}}));
  EXPECT_EQ(bin.shelves[0].used.elms(), 0);
  // Below the shorter rectangle of the closed shelf, before any new shelf.
  EXPECT_EQ(bin.insert(30, 15, 0), (PackRect{40, 10, 30, 15}));
  EXPECT_EQ(bin.shelves.elms(), 2);
  EXPECT_EQ(bin.usedArea, 1200u + 400 + 1000 + 450);
}
}  // namespace
