/*
 * Exercises the flat container Memc and, at the end, Mems, which also stores elements in one
 * array. Memc keeps a capacity that is a power of two and survives clearing, so the tests follow
 * both count and capacity. Tracked elements record construction and destruction, and the log is
 * emptied just before the step under test. Saved forms are compared byte by byte and read back,
 * and damaged ones must leave an empty container without leaking. Misuse that ends the program is
 * checked by exit code and message.
 */
#include "memory/Memc.h"

#include <gtest/gtest.h>

#include <vector>

#include "application/Application.h"
#include "file/File.h"
#include "memory/Mems.h"
#include "support/ExactText.h"
#include "support/Tracked.h"

using namespace XN;
using XNTest::Tracked;

namespace {
// Works as a plain range copy because the elements lie in one block.
std::vector<Int> Values(const Memc<Int> &m) { return std::vector<Int>(m.begin(), m.end()); }
}  // namespace

TEST(Memc, SetNumConstructsAndDestroysInOrder) {
  Memc<Tracked> m;
  m.setNum(2);
  // Drops the records of the first two elements, so the list below holds just the three that
  // growth adds.
  Tracked::built.clear();
  m.setNum(5);  // the new elements, in index order
  EXPECT_EQ(Tracked::built, (std::vector<const Tracked *>{&m[2], &m[3], &m[4]}));
  EXPECT_EQ(m.maxElms(), 8u);
  for (Int i = 0; i < 5; i++) m[i].id = i;
  Tracked::log.clear();
  // A negative count is taken as 0. The log shows the elements going from last to first.
  m.setNum(-3);
  EXPECT_EQ(Tracked::log, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(m.elms(), 0);
  EXPECT_EQ(m.maxElms(), 8u);  // capacity stays
}

TEST(Memc, PlainDataHasNoCallbacksAndGrowsByPowersOfTwo) {
  Memc<Int> m;
  std::vector<UInt> caps;
  for (Int i = 0; i < 9; i++) {
    m.add(i);
    caps.push_back(m.maxElms());
  }
  // The capacity doubles when an add finds it full: the 3rd element takes it from 2 to 4, the 5th
  // from 4 to 8, the 9th from 8 to 16.
  EXPECT_EQ(caps, (std::vector<UInt>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
  m.clear();
  EXPECT_EQ(m.maxElms(), 16u);
  // clear keeps the block for reuse, while del gives it back.
  m.del();
  EXPECT_EQ(m.maxElms(), 0u);
  EXPECT_EQ(m.data(), nullptr);
}

TEST(Memc, GrowingAccessorZeroFills) {
  Memc<Int> m;
  // Index 10 grows the container to 11 elements, and the ten before it are zeroed too.
  Int &last = m(10);
  EXPECT_EQ(m.elms(), 11);
  EXPECT_EQ(&last, &m[10]);
  for (Int v : m) EXPECT_EQ(v, 0);
}

TEST(Memc, InsertAndRemove) {
  Memc<Int> m;
  m.add(1).add(2).add(3);
  // Indexes outside the elements are pulled to the nearer end: -4 inserts at the front, 100 at the
  // back.
  m.NewAt(-4) = 0;
  EXPECT_EQ(Values(m), (std::vector<Int>{0, 1, 2, 3}));
  m.NewAt(100) = 4;
  EXPECT_EQ(Values(m), (std::vector<Int>{0, 1, 2, 3, 4}));
  m.NewAt(2) = 9;  // fits in the block: the tail moves up in place
  EXPECT_EQ(Values(m), (std::vector<Int>{0, 1, 9, 2, 3, 4}));
  m.add(5).add(6);
  // The eight elements fill the capacity of 8 exactly. Elements before the new one and those
  // behind it must each land in their place in the larger block.
  m.NewAt(1) = 7;  // 9 elements: takes a new block while inserting
  EXPECT_EQ(Values(m), (std::vector<Int>{0, 7, 1, 9, 2, 3, 4, 5, 6}));
  EXPECT_EQ(m.maxElms(), 16u);

  struct Case {
    Int index;
    Bool keep_order;
    std::vector<Int> result;
  } cases[] = {{0, false, {30, 20}}, {0, true, {20, 30}}, {3, true, {10, 20, 30}}, {-1, false, {10, 20, 30}},
               {2, false, {10, 20}}};
  // Without keep_order the last element, 30, fills the gap at index 0. Removing the last one
  // itself moves nothing, and indexes 3 and -1 change nothing.
  for (auto &c : cases) {
    Memc<Int> abc;
    abc.add(10).add(20).add(30);
    abc.remove(c.index, c.keep_order);
    EXPECT_EQ(Values(abc), c.result) << c.index << ' ' << c.keep_order;
  }
}

TEST(Memc, IndexOfAddress) {
  Memc<Int> m;
  m.setNum(4);
  const Byte *base = reinterpret_cast<const Byte *>(m.data());
  // Byte 11 is the last byte of element 2, which spans bytes 8 to 11. The address just past the
  // last element, byte 16, already counts as outside.
  EXPECT_EQ(m.index(base + 2 * 4 + 3), 2);
  EXPECT_EQ(m.index(base + 4 * 4), -1);
  EXPECT_EQ(m.index(base - 1), -1);
  // Byte 5 lies inside element 1; an address need not point to the start of an element.
  m.removeData(base + 5, true);
  EXPECT_EQ(m.elms(), 3);
}

TEST(Memc, CopyAndMove) {
  Memc<Int> a;
  a.add(1).add(2);
  Memc<Int> b(a);
  EXPECT_EQ(Values(b), Values(a));
  // Self-assignment must not empty the container before it is copied from.
  b = b;
  EXPECT_EQ(Values(b), (std::vector<Int>{1, 2}));
  Memc<Int> c(std::move(a));
  EXPECT_EQ(Values(c), (std::vector<Int>{1, 2}));
  EXPECT_EQ(a.elms(), 0);
  // The move takes the element size along with the elements, so the source keeps neither.
  EXPECT_EQ(a.elmSize(), 0);
  EXPECT_EQ(c.pop(), 2);
  EXPECT_EQ(c.elms(), 1);
}

TEST(Memc, SavedFormsLayoutAndRoundTrip) {
  Memc<Int> m;
  for (Int i = 0; i < 300; i++) m.add(i * 7 - 100);
  // The forms differ in how they write the count of 300: raw uses seven bits per byte (0xAC,
  // 0x02), fixed uses four bytes with the low one first (0x012C), and versioned puts a zero byte
  // before the raw form.
  struct Form {
    const char *what;
    Bool (*save)(const Memc<Int> &m, File &f);
    Bool (*load)(Memc<Int> &m, File &f);
    std::vector<Byte> header;  // the bytes before the 1200 element bytes
  } forms[] = {
      {"raw", [](const Memc<Int> &m, File &f) { return m.saveRaw(f); }, [](Memc<Int> &m, File &f) { return m.loadRaw(f); }, {0xAC, 0x02}},
      {"raw fixed", [](const Memc<Int> &m, File &f) { return m.saveRawFixed(f); },
       [](Memc<Int> &m, File &f) { return m.loadRawFixed(f); }, {0x2C, 0x01, 0x00, 0x00}},
      {"versioned", [](const Memc<Int> &m, File &f) { return m.save(f); }, [](Memc<Int> &m, File &f) { return m.load(f); },
       {0x00, 0xAC, 0x02}},
  };
  for (const Form &form : forms) {
    SCOPED_TRACE(form.what);
    File f;
    f.writeMem();
    ASSERT_TRUE(form.save(m, f));
    ASSERT_EQ(f.size(), Long(form.header.size()) + 1200);
    EXPECT_EQ(std::vector<Byte>(f.memData(), f.memData() + form.header.size()), form.header);
    EXPECT_TRUE(EqualMem(f.memData() + form.header.size(), m.data(), 1200));  // the bytes as in memory
    File r(f.memData(), Int(f.size()));
    Memc<Int> back;
    // An element already present shows that loading replaces the contents and doesn't append.
    back.add(5);
    ASSERT_TRUE(form.load(back, r));
    EXPECT_EQ(Values(back), Values(m));
    // The load must consume exactly what was saved, or data stored after it would be read from the
    // wrong place.
    EXPECT_TRUE(r.end());
  }
}

TEST(Memc, DamagedRawLoadsLeaveTheContainerEmpty) {
  // Taken outside the inner scope, so the containers and files in it are gone before the counts
  // are compared.
  Int before = App.live_allocs;
  {
    Memc<Int> m;
    for (Int i = 0; i < 300; i++) m.add(i);
    File f;
    f.writeMem();
    m.saveRaw(f);

    Memc<Int> cut;
    cut.add(5);
    // 600 bytes hold the two count bytes and 598 bytes of elements, where the count calls for
    // 1200.
    File r(f.memData(), 600);  // cut short
    EXPECT_FALSE(cut.loadRaw(r));
    EXPECT_EQ(cut.elms(), 0);

    // A count that claims far more than the file holds is refused before any allocation.
    const Byte huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 1, 2, 3, 4};
    // The count reads as 2147483647, with four bytes behind it.
    File h(huge, sizeof(huge));
    Memc<Int> refused;
    EXPECT_FALSE(refused.loadRaw(h));
    EXPECT_EQ(refused.elms(), 0);
    EXPECT_EQ(refused.maxElms(), 0u);

    // The count is 2^30. At four bytes each that is 2^32 bytes, which would wrap to 0 in 32 bits
    // and look as if it fits.
    const Byte fixed[] = {0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4};
    File hf(fixed, sizeof(fixed));
    EXPECT_FALSE(refused.loadRawFixed(hf));
    EXPECT_EQ(refused.maxElms(), 0u);

    // The saved form starts with version 0. This one says 1, and the empty count after it doesn't
    // make it acceptable.
    const Byte badVersion[] = {1, 0};
    File bv(badVersion, sizeof(badVersion));
    Memc<Int> v;
    v.add(1);
    EXPECT_FALSE(v.load(bv));
    EXPECT_EQ(v.elms(), 0);
  }
  EXPECT_EQ(App.live_allocs, before);
}

TEST(Memc, ReplaceClassAndSwapOrder) {
  _Memc m(0, nullptr, nullptr);
  // The container starts without an element size, so it has to get one, here 8 bytes, before it
  // can hold elements.
  m.replaceClass(8, nullptr, nullptr);
  m.setNum(3);
  // Memory follows the capacity, not the count: 3 elements round up to 4, times 8 bytes.
  EXPECT_EQ(m.memUsage(), 32);
  // The untyped base returns a bare address, so the cast must match the 8-byte element size set
  // above.
  for (Int i = 0; i < 3; i++) *static_cast<Long *>(m[i]) = i;
  auto values = [&] { return std::vector<Long>{*static_cast<Long *>(m[0]), *static_cast<Long *>(m[1]), *static_cast<Long *>(m[2])}; };
  m.swapOrder(0, 3);  // out of range: nothing
  m.swapOrder(-1, 1);
  EXPECT_EQ(values(), (std::vector<Long>{0, 1, 2}));
  m.swapOrder(2, 0);
  EXPECT_EQ(values(), (std::vector<Long>{2, 1, 0}));
}

TEST(MemcDeathTest, MisuseStops) {
  EXPECT_EXIT(
      {
        Memc<Int> m;
        m(-1);
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("i<0 inside _Memc.operator()(Int i)") + "\n$");
  EXPECT_EXIT(
      {
        _Memc m(0, nullptr, nullptr);
        m.setNum(1);
      },
      testing::ExitedWithCode(255),
      "^" + XNTest::ExactText("Attempting to create an object of zero size in Memc container.\nThe container is not "
                              "initialized or it is abstract and 'replaceClass' hasn't been called.") +
          "\n$");
}

TEST(Mems, ExactCountStorage) {
  Mems<Tracked> m;
  Tracked::log.clear();
  m.setNum(5);
  for (Int i = 0; i < 5; i++) m[i].id = i;
  Tracked::log.clear();
  m.setNum(3);
  // Mems drops the surplus from first to last, the reverse of Memc. The three kept elements leave
  // no entry.
  EXPECT_EQ(Tracked::log, (std::vector<int>{3, 4}));
  EXPECT_EQ(m.elms(), 3);

  Mems<Int> abc;
  abc.setNum(3);
  abc[0] = 1, abc[1] = 2, abc[2] = 3;
  // Called without a second argument, remove keeps the order: 3 moves down to index 1.
  abc.remove(1);
  ASSERT_EQ(abc.elms(), 2);
  EXPECT_EQ(abc[0], 1);
  EXPECT_EQ(abc[1], 3);
  // Index 5 makes six elements, and the new one reads as 0.
  Int &grown = abc(5);
  EXPECT_EQ(abc.elms(), 6);
  EXPECT_EQ(grown, 0);
  Mems<Int> copy(abc);
  EXPECT_EQ(copy.elms(), 6);
  EXPECT_EQ(copy[1], 3);
}

TEST(MemsDeathTest, NegativeIndexStops) {
  EXPECT_EXIT(
      {
        Mems<Int> m;
        m(-1);
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("i<0 inside 'Mems.operator()(Int i)'") + "\n$");
}
