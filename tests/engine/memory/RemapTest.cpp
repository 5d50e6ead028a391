/*
 * Checks that flags become a table of packed new indexes, that such a table rewrites an index list
 * in place, and that triangles and quads come out as one triangle list.
 */
#include "memory/Remap.h"

#include <gtest/gtest.h>

#include <vector>

using namespace XN;

TEST(Remap, FromFlags) {
  Bool flags[] = {1, 0, 1, 1};
  Memc<Int> remap;
  SetRemap(remap, Memp<Bool>(flags, 4), 4);
  EXPECT_EQ(std::vector<Int>(remap.begin(), remap.end()), (std::vector<Int>{0, -1, 1, 2}));
  SetRemap(remap, Memp<Bool>(flags, 4), 6);  // beyond the flags: dropped
  EXPECT_EQ(std::vector<Int>(remap.begin(), remap.end()), (std::vector<Int>{0, -1, 1, 2, -1, -1}));
}

TEST(Remap, AppliedToIndexes) {
  Int table[] = {2, -1, 0};
  Int index[] = {0, 1, 2, 3, -5};
  // The entries 3 and -5 lie outside the three-entry table and come out as -1, the same result as
  // entry 1, whose table value is -1.
  RemapIndexes(Memp<Int>(table, 3), index, 5);
  EXPECT_EQ(std::vector<Int>(index, index + 5), (std::vector<Int>{2, -1, 0, -1, -1}));
}

TEST(Remap, QuadsBecomeTwoTriangles) {
  Int tris[] = {1, 2, 3};
  Int quads[] = {10, 11, 12, 13};
  Int out32[9];
  // A quad a, b, c, d is expected as a, b, d and then d, b, c, so both halves share the side from
  // b to d.
  CopyTrisQuads(out32, tris, 1, quads, 1, false);
  EXPECT_EQ(std::vector<Int>(out32, out32 + 9), (std::vector<Int>{1, 2, 3, 10, 11, 13, 13, 11, 12}));
  Int big[] = {0x10005, 0x10006, 0x10007, 0x10008};
  UShort out16[6];
  // With 16-bit output only the low half of each index stays: 0x10005 is written as 5.
  CopyTrisQuads(out16, nullptr, 0, big, 1, true);
  EXPECT_EQ(std::vector<UShort>(out16, out16 + 6), (std::vector<UShort>{5, 6, 8, 8, 6, 7}));
}
