/*
 * Exercises the allocation functions and their live-block counter, the raw copy and reorder
 * routines, the size and bit helpers, and the report given when memory runs out. The counter is
 * shared by the whole program, so tests compare it with a reading taken at their start.
 * `FailNextAlloc` arms a single refusal that the next allocation uses up; left armed, it would hit
 * an unrelated later allocation. Cases that end the program run as death tests, in a child
 * process.
 */
#include "memory/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <new>
#include <thread>
#include <vector>

#include "application/Application.h"
#include "memory/OutOfMemory.h"
#include "memory/ShrinkBlock.h"
#include "support/ExactText.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Narrow;

namespace {
}  // namespace

TEST(Memory, AllocCountsLiveBlocks) {
  Int before = App.live_allocs;
  // A size of zero or less yields no block and leaves the counter alone, and freeing null is
  // equally neutral.
  EXPECT_EQ(Alloc(0), nullptr);
  EXPECT_EQ(Alloc(-5), nullptr);
  Ptr none = nullptr;
  Free(none);
  EXPECT_EQ(App.live_allocs, before);
  Ptr p = Alloc(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(App.live_allocs, before + 1);
  // `Free` takes the pointer by reference and clears it, so the caller is not left with a stale
  // address.
  Free(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(App.live_allocs, before);

  // 33 is not a multiple of 16, and the block goes back through the matching `FreeAlign16`, which
  // brings the counter down again.
  Ptr a = AllocAlign16(33);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  FreeAlign16(a);
  EXPECT_EQ(App.live_allocs, before);
}

// Blocks whose size outside data asked for: counted like any, null where the heap refuses.
TEST(Memory, AllocOrNullNeverStops) {
  const Int before = App.live_allocs;
  EXPECT_EQ(AllocOrNull(0), nullptr);
  EXPECT_EQ(AllocOrNull(-1), nullptr);
  Ptr p = AllocOrNull(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(App.live_allocs, before + 1);
  Free(p);
  // A refused request returns null and is not counted as a live block.
  FailNextAlloc();
  EXPECT_EQ(AllocOrNull(100), nullptr);
  EXPECT_EQ(App.live_allocs, before);
  p = Alloc(16);  // the refusal was used up
  Free(p);
}

TEST(MemoryThreaded, CounterStaysExactAcrossThreads) {
  Int before = App.live_allocs;
  // Each thread makes 100000 balanced pairs, so one lost update between the two would leave the
  // total off. The counter is read only after both joins.
  auto work = [] {
    for (int i = 0; i < 100000; i++) {
      Ptr p = Alloc(16);
      Free(p);
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(App.live_allocs, before);
}

TEST(Memory, GlobalNewIsCountedAndNeverNull) {
  // The operators are called as functions: an optimising compiler may leave out the allocation
  // of a new-expression whose block is never used, but never a call.
  Int before = App.live_allocs;
  // Unlike `Alloc(0)`, the language requires a non-null result for a zero-size request, so it
  // takes a real, counted block.
  void *zero = ::operator new[](0);
  EXPECT_NE(zero, nullptr);
  EXPECT_EQ(App.live_allocs, before + 1);
  ::operator delete[](zero);
  void *wide = ::operator new(64, std::align_val_t(64));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
  EXPECT_EQ(App.live_allocs, before + 1);
  ::operator delete(wide, std::align_val_t(64));
  EXPECT_EQ(App.live_allocs, before);
}

TEST(Memory, Realloc) {
  Ptr p = Alloc(40);
  memset(p, 7, 40);
  // The new size comes before the old one: growing from 40 to 100 must carry over the first 40
  // bytes.
  Realloc(p, 100, 40);
  for (int i = 0; i < 40; i++) EXPECT_EQ(static_cast<Byte *>(p)[i], 7);
  Ptr q = p;
  Realloc(p, 100, 100);
  EXPECT_EQ(p, q);  // equal sizes keep the block
  // Only the bytes past the old size, 100 to 199, have to be zero.
  ReallocZero(p, 200, 100);
  for (int i = 100; i < 200; i++) EXPECT_EQ(static_cast<Byte *>(p)[i], 0);
  // A new size of 0 frees the block and clears the pointer.
  Realloc(p, 0, 200);
  EXPECT_EQ(p, nullptr);
  Ptr fresh = nullptr;
  Realloc(fresh, 16, 8);  // no old block: the kept part is zero-filled
  for (int i = 0; i < 8; i++) EXPECT_EQ(static_cast<Byte *>(fresh)[i], 0);
  Free(fresh);
}

TEST(Memory, ShrinkBlockKeepsTheFirstBytes) {
  const Int before = App.live_allocs;
  Ptr p = Alloc(1 << 20);
  // Each byte differs from its neighbours, for example byte 37 holds 259 - 256 = 3, so content
  // shifted by a few bytes would show.
  for (Int i = 0; i < (1 << 20); i++) static_cast<Byte *>(p)[i] = Byte(i * 7);
  ShrinkBlock(p, 1000);
  ASSERT_NE(p, nullptr);
  for (Int i = 0; i < 1000; i++) ASSERT_EQ(static_cast<Byte *>(p)[i], Byte(i * 7)) << i;
  EXPECT_EQ(App.live_allocs, before + 1);  // still one block
  ShrinkBlock(p, 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(App.live_allocs, before);
  ShrinkBlock(p, 10);  // no block: nothing
  EXPECT_EQ(p, nullptr);
}

TEST(Memory, RawOperations) {
  Byte a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // A null source fills the target with zeros.
  Copy(b, nullptr, 8);
  for (Byte x : b) EXPECT_EQ(x, 0);
  // The same address counts as equal, null against a block does not, and a length of 0 is equal
  // even though `a` and `b` differ.
  EXPECT_TRUE(EqualMem(a, a, 10));
  EXPECT_FALSE(EqualMem(nullptr, a, 10));
  EXPECT_TRUE(EqualMem(a, b, 0));
  // Seven bytes are no multiple of 4 or 8, so a swap working in larger units would still have a
  // tail to handle.
  Byte c[7] = {1, 2, 3, 4, 5, 6, 7}, d[7] = {11, 12, 13, 14, 15, 16, 17};
  Swap(c, d, 7);
  EXPECT_EQ(c[6], 17);
  EXPECT_EQ(d[0], 1);
  // A plain forward byte copy would smear the leading 1 over the range; the old `a[5]`, which is
  // 6, must arrive at `a[6]`.
  Copy(a + 1, a, 6);  // overlapping
  EXPECT_EQ(a[6], 6);

  Byte packed[6] = {1, 2, 3, 4, 5, 6};
  UInt wide[2];
  // Three bytes widen to four with the first byte lowest and the top byte zero: 1, 2, 3 become
  // 0x00030201. Narrowing drops that top byte again.
  Copy24To32(wide, packed, 2);
  EXPECT_EQ(wide[0], 0x00030201u);
  EXPECT_EQ(wide[1], 0x00060504u);
  Byte back[6] = {};
  Copy32To24(back, wide, 2);
  EXPECT_EQ(memcmp(back, packed, 6), 0);
}

TEST(Memory, Reordering) {
  Int v[5] = {0, 1, 2, 3, 4};
  // Count 5, element size 4, then from and to. The target 100 is clamped to the last place, while
  // a source outside 0..4 makes the call do nothing.
  MoveElm(v, 5, 4, 2, 100);
  EXPECT_EQ(std::vector<Int>(v, v + 5), (std::vector<Int>{0, 1, 3, 4, 2}));
  MoveElm(v, 5, 4, -1, 0);
  MoveElm(v, 5, 4, 5, 0);
  EXPECT_EQ(std::vector<Int>(v, v + 5), (std::vector<Int>{0, 1, 3, 4, 2}));
  MoveElm(v, 5, 4, 4, 0);
  EXPECT_EQ(std::vector<Int>(v, v + 5), (std::vector<Int>{2, 0, 1, 3, 4}));

  struct Case {
    // An element at i ends at (i + offset) modulo 4: with 6 the value 0 lands at index 2, and with
    // -1 at index 3.
    Int offset;
    std::vector<Int> result;
  } cases[] = {{1, {3, 0, 1, 2}}, {-1, {1, 2, 3, 0}}, {4, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {6, {2, 3, 0, 1}}};
  for (auto &c : cases) {
    Int r[4] = {0, 1, 2, 3};
    RotateOrder(r, 4, 4, c.offset);
    EXPECT_EQ(std::vector<Int>(r, r + 4), c.result) << c.offset;
  }
  for (Int size : {1, 3, 4, 8}) {
    std::vector<Byte> bytes(size * 5);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = Byte(i);
    ReverseOrder(bytes.data(), 5, size);
    // The byte values are their own offsets, so the first element must now begin with the offset
    // of old element 4, for example 12 at size 3, and the last with 0.
    EXPECT_EQ(bytes[0], Byte(4 * size)) << size;
    EXPECT_EQ(bytes[size * 4], 0) << size;
  }
  Int s[100];
  for (Int i = 0; i < 100; i++) s[i] = i;
  RandomizeOrder(s, 100, 4);
  // The shuffled order cannot be predicted, so sorting it back shows only that no element was lost
  // or duplicated.
  std::vector<Int> sorted(s, s + 100);
  std::sort(sorted.begin(), sorted.end());
  for (Int i = 0; i < 100; i++) EXPECT_EQ(sorted[i], i);
}

TEST(Memory, SizeAndBitHelpers) {
  EXPECT_EQ(CeilPow2(0), 1);
  EXPECT_EQ(CeilPow2(1), 1);
  EXPECT_EQ(CeilPow2(5), 8);
  EXPECT_EQ(CeilPow2(64), 64);
  // The casts compare bit 31 as an ordinary value bit instead of a sign. Above 2^31 there is no
  // higher power of two in 32 bits, so the result stays at 2^31.
  EXPECT_EQ(UInt(CeilPow2((1u << 30) + 1)), 1u << 31);
  EXPECT_EQ(UInt(CeilPow2(0xFFFFFFFFu)), 1u << 31);
  EXPECT_EQ(BitHi(1u << 31), 31);
  EXPECT_EQ(BitHi(1u << 16), 16);
  // Zero has no set bit but still gets an answer: 0 from `BitHi`, the same as for 1, and 31 from
  // `BitLo`. Callers that care must test for zero themselves.
  EXPECT_EQ(BitHi(0), 0);
  EXPECT_EQ(BitHi(1), 0);
  EXPECT_EQ(BitLo(8), 3);
  EXPECT_EQ(BitLo(0), 31);
  EXPECT_EQ(ByteHi(0), 0);
  // Counts the bytes up to the highest non-zero one: 255 fits in 1, 256 needs 2.
  EXPECT_EQ(ByteHi(255), 1);
  EXPECT_EQ(ByteHi(256), 2);
  EXPECT_EQ(ByteHi(65536), 3);
  EXPECT_EQ(ByteHi(0x1000000), 4);
  EXPECT_EQ(Align16(17), 32);
  EXPECT_EQ(Align4(4), 4);
}

TEST(Memory, OutOfMemoryText) {
  Char text[512];
  // Without statistics the text ends after the application type; digits are grouped in threes by
  // spaces.
  OutOfMemoryText(1048576, nullptr, text, 512);
  EXPECT_EQ(Narrow(text), "Can't allocate 1 048 576 bytes of memory.\nApplication Type: 64-bit");

  // The last two pairs, paged and virtual, are equal here, and the paged line is left out. The
  // next case makes them differ, and the line appears.
  MemStats same{50, 1000, 2000, 3000, 4000, 3000, 4000};
  OutOfMemoryText(123, &same, text, 512);
  EXPECT_EQ(Narrow(text),
            "Can't allocate 123 bytes of memory.\nApplication Type: 64-bit\nPhysical Available: 1 000 / 2 000"
            "\nVirtual Available: 3 000 / 4 000");
  MemStats paged{50, 1000, 2000, 5000, 6000, 3000, 4000};
  OutOfMemoryText(123, &paged, text, 512);
  EXPECT_NE(Narrow(text).find("\nPaged Available: 5 000 / 6 000"), std::string::npos);

  Char small[10];
  // The size includes the terminator: 10 characters of room give 9 of text, and that length is
  // returned.
  EXPECT_EQ(OutOfMemoryText(1, nullptr, small, 10), 9);
  EXPECT_EQ(Narrow(small), "Can't all");
}

TEST(MemoryDeathTest, OutOfMemoryStops) {
  // The refusal is armed in the child process, so it cannot leak into later tests. The pattern
  // stops before the first figure because available memory differs between machines.
  EXPECT_EXIT(
      {
        FailNextAlloc();
        Alloc(1048576);
      },
      testing::ExitedWithCode(255),
      "^" + XNTest::ExactText("Can't allocate 1 048 576 bytes of memory.\nApplication Type: 64-bit\nPhysical Available: "));
  // 2^31 is one more than a signed 32-bit size can hold, so the message also shows that the size
  // was not cut or turned negative.
  EXPECT_EXIT((void)::operator new(size_t(1) << 31), testing::ExitedWithCode(255),
              XNTest::ExactText("Can't allocate 2 147 483 648 bytes of memory."));
}

TEST(Memory, MemoryStatusAnswers) {
  MemStats s;
  // The figures depend on the machine, so only relations between them can be checked.
  ASSERT_TRUE(MemoryStatus(s));
  EXPECT_GT(s.total_phys, 0u);
  EXPECT_LE(s.avail_phys, s.total_phys);
  EXPECT_LE(s.usage, 100);
  EXPECT_GE(s.total_page, s.total_phys);
}
