/*
 * Checks selections held as one Bool per element: counting and testing them, building them from
 * index lists, and using them to pack elements together. The builders are given the wanted flag
 * count, and list entries beyond it have no effect. The copy tests run the same flags or indexes
 * over several element sizes, passed in bytes.
 */
#include "memory/Selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "memory/Memory.h"

using namespace XN;

namespace {
// Widens each Bool to an Int, so that results compare with plain lists of 0 and 1.
std::vector<Int> Flags(const Memc<Bool> &is) {
  std::vector<Int> out;
  for (Bool b : is) out.push_back(b);
  return out;
}
}  // namespace

TEST(Selection, CountAndTest) {
  Bool flags[] = {1, 0, 1};
  Memp<Bool> is(flags, 3);
  EXPECT_EQ(CountSelected(is), 2);
  EXPECT_TRUE(IsSelected(is, 0));
  EXPECT_FALSE(IsSelected(is, 1));
  // Index 3 is one past the last flag; outside indexes count as not selected, on either side.
  EXPECT_FALSE(IsSelected(is, 3));
  EXPECT_FALSE(IsSelected(is, -1));
  EXPECT_TRUE(InRange(2, is));
  EXPECT_FALSE(InRange(-1, is));
}

TEST(Selection, FlagsFromAnIndexList) {
  Memc<Int> selection;
  selection.add(3).add(0).add(7).add(-2);  // 7 and -2 are outside and ignored
  Memc<Bool> is;
  CreateIs(is, selection, 5);
  EXPECT_EQ(Flags(is), (std::vector<Int>{1, 0, 0, 1, 0}));
  // The container still holds five flags from the call before; the result must have exactly four,
  // with nothing left over.
  CreateIsNot(is, selection, 4);
  EXPECT_EQ(Flags(is), (std::vector<Int>{0, 1, 1, 0}));
}

TEST(Selection, TwoSetFlags) {
  Memc<Int> selection;
  // The top bit of an entry sends it to the second set and the remaining bits are the index there.
  // So 0x80000000 + 1 flags element 1 of is1, while 0x80000000 + 2 is outside its two flags and 7
  // is outside the three of is0.
  selection.add(1).add(Int(0x80000000u + 1)).add(7).add(Int(0x80000000u + 2));
  Memc<Bool> is0, is1;
  CreateIs(is0, is1, selection, 3, 2);
  EXPECT_EQ(Flags(is0), (std::vector<Int>{0, 1, 0}));
  EXPECT_EQ(Flags(is1), (std::vector<Int>{0, 1}));
  CreateIsNot(is0, is1, selection, 3, 2);
  EXPECT_EQ(Flags(is0), (std::vector<Int>{1, 0, 1}));
  EXPECT_EQ(Flags(is1), (std::vector<Int>{1, 0}));
}

TEST(CopySelected, PacksTheFlaggedElements) {
  Bool flags[] = {1, 0, 1, 1};
  Byte bytes[] = {10, 11, 12, 13}, bytes_out[3] = {};
  // The output has room for just the three flagged elements, as the copy packs them without gaps.
  CopySelected(bytes_out, bytes, Memp<Bool>(flags, 4), 1);
  EXPECT_EQ(std::vector<Byte>(bytes_out, bytes_out + 3), (std::vector<Byte>{10, 12, 13}));
  Int ints[] = {100, 101, 102, 103}, ints_out[3] = {};
  CopySelected(ints_out, ints, Memp<Bool>(flags, 4), 4);
  EXPECT_EQ(std::vector<Int>(ints_out, ints_out + 3), (std::vector<Int>{100, 102, 103}));
  Short shorts[] = {1, 2, 3, 4}, shorts_out[3] = {};
  CopySelected(shorts_out, shorts, Memp<Bool>(flags, 4), 2);
  EXPECT_EQ(std::vector<Short>(shorts_out, shorts_out + 3), (std::vector<Short>{1, 3, 4}));
  CopySelected(nullptr, ints, Memp<Bool>(flags, 4), 4);  // nothing
}

TEST(CopySelected, IndexedGathers) {
  // An index may repeat and go backwards: 3, 0, 3 gathers 8, 5, 8.
  UInt index[] = {3, 0, 3};
  Long longs[] = {5, 6, 7, 8}, out[3] = {};
  CopyIndexed(out, longs, Memp<UInt>(index, 3), 8);
  EXPECT_EQ(std::vector<Long>(out, out + 3), (std::vector<Long>{8, 5, 8}));
  Int ints[] = {5, 6, 7, 8}, ints_out[3] = {};
  CopyIndexed(ints_out, ints, Memp<UInt>(index, 3), 4);
  EXPECT_EQ(std::vector<Int>(ints_out, ints_out + 3), (std::vector<Int>{8, 5, 8}));
}
