/*
 * Checks a container whose elements stay at one address while only their order changes. Elements
 * live in slots, a separate list gives the valid order, and a header before each element links a
 * slot back to its place in that list. Removed slots go on a stack and are handed out again, the
 * latest first. Most tests therefore compare values, addresses and both kinds of index, and
 * `verify` stops the program when headers and lists disagree. A random run against a simple model
 * ties the operations together.
 */
#include "memory/Memx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "application/Application.h"
#include "file/File.h"
#include "support/ExactText.h"
#include "support/GuardedPage.h"

using namespace XN;

namespace {
std::vector<Int> Values(const Memx<Int> &m) {
  std::vector<Int> out;
  for (Int i = 0; i < m.elms(); i++) out.push_back(m[i]);
  return out;
}

// The header before an element: its valid index, or 0x80000000 + its free-stack position.
Int Header(const _Memx &m, CPtr elm) { return m.absToValidIndex(m.absIndex(elm)); }

// Logs destruction only; the id stays -1 until a test sets it, which would expose an element
// destroyed before that.
struct TrackedDtor {
  static inline std::vector<int> log;
  int id = -1;
  ~TrackedDtor() { log.push_back(id); }
};
}  // namespace

TEST(Memx, RemovedSlotsAreReusedMostRecentFirst) {
  Memx<Int> m;
  Int *a = &m.New(), *b = &m.New(), *c = &m.New();
  *a = 1, *b = 2, *c = 3;
  // Without the order flag the last element takes the freed place, so `c` moves from valid index 2
  // to 1 while its slot stays.
  m.removeData(b);
  EXPECT_EQ(Values(m), (std::vector<Int>{1, 3}));
  EXPECT_EQ(m.validIndex(c), 1);
  EXPECT_EQ(m.validIndex(b), -1);
  EXPECT_EQ(m.absIndex(b), 1);  // its slot, now on the free stack
  Int *d = &m.New();
  EXPECT_EQ(d, b);  // b's slot again
  EXPECT_EQ(m.validIndex(d), 2);
  // Reusing the slot kept the slot count at 3.
  EXPECT_EQ(m.absElms(), 3);

  // `c` is freed last, so it must be handed out first.
  m.removeData(a);
  m.removeData(c);
  EXPECT_EQ(&m.New(), c);
  EXPECT_EQ(&m.New(), a);
  m.verify();
}

TEST(Memx, OrderedRemovalRenumbersTheHeaders) {
  Memx<Int> m;
  m.add(1).add(2).add(3);
  Int *b = &m[1], *c = &m[2];
  // Keeping the order shifts the later elements down, and each of their headers has to follow, or
  // looking them up by address would give the old index.
  m.removeValid(0, true);
  EXPECT_EQ(Values(m), (std::vector<Int>{2, 3}));
  EXPECT_EQ(m.validIndex(b), 0);
  EXPECT_EQ(m.validIndex(c), 1);
  m.verify();
}

TEST(Memx, InsertMoveAndSwapKeepAddresses) {
  Memx<Int> m;
  m.add(1).add(2);
  Int *a = &m[0], *b = &m[1];
  // Inserting in front shifts the valid order only; the two existing elements must still be found
  // at `a` and `b`.
  m.NewAt(0) = 0;
  EXPECT_EQ(Values(m), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(&m[1], a);
  EXPECT_EQ(&m[2], b);
  for (Int v = 0; v < 3; v++) EXPECT_EQ(Header(m, &m[v]), v);

  // The target 5 is clamped to the last place.
  m.moveElm(0, 5);
  EXPECT_EQ(Values(m), (std::vector<Int>{1, 2, 0}));
  m.moveToStart(2);
  EXPECT_EQ(Values(m), (std::vector<Int>{0, 1, 2}));
  // This leaves {1, 2, 0}, and the swap of both ends then gives {0, 2, 1}.
  m.moveToEnd(0);
  m.swapOrder(0, 2);
  EXPECT_EQ(Values(m), (std::vector<Int>{0, 2, 1}));
  m.reverseOrder();
  EXPECT_EQ(Values(m), (std::vector<Int>{1, 2, 0}));
  m.verify();
  // The value 1 was created first, so it occupies slot 0, and the moves have brought it to the
  // front of the order. Indices outside either range give -1.
  EXPECT_EQ(m.validToAbsIndex(0), 0);
  EXPECT_EQ(m.validToAbsIndex(3), -1);
  EXPECT_EQ(m.absToValidIndex(0), 0);
  EXPECT_EQ(m.absToValidIndex(7), -1);
}

TEST(Memx, ForeignAndRemovedPointersAreIgnored) {
  Memx<Int> m, other;
  m.add(1).add(2);
  other.add(7).add(8).add(9);
  m.removeData(&other[1]);  // its header says 1, but m's element 1 is elsewhere
  m.removeData(nullptr);
  EXPECT_EQ(m.elms(), 2);
  EXPECT_EQ(m.validIndex(&other[1]), -1);
  EXPECT_EQ(m.absIndex(&other[2]), -1);
  // An address just after unreadable memory: asked about without a byte before it being read.
  XNTest::GuardedPage page;
  ASSERT_NE(page.data(), nullptr);
  EXPECT_EQ(m.validIndex(page.data()), -1);
  EXPECT_EQ(m.absIndex(page.data()), -1);
  m.removeData(page.data());
  // One byte past an element's start is not an element, even though it lies within a slot.
  EXPECT_EQ(m.validIndex(reinterpret_cast<Byte *>(&m[1]) + 1), -1);  // inside an element
  Int *gone = &m[0];
  m.removeData(gone);
  // The first removal freed slot 0, so removing it again by address or by slot number must leave
  // the remaining element alone.
  m.removeData(gone);  // already removed
  m.removeAbs(0);
  EXPECT_EQ(Values(m), (std::vector<Int>{2}));
}

TEST(Memx, ShrinkingDestroysFromTheLast) {
  Memx<TrackedDtor> m;
  m.setNum(3);
  for (Int i = 0; i < 3; i++) m[i].id = i;
  TrackedDtor::log.clear();
  m.setNum(1);
  // The elements go from the last to the first, and the one that is kept is not logged.
  EXPECT_EQ(TrackedDtor::log, (std::vector<int>{2, 1}));
  TrackedDtor::log.clear();
  m.clear();
  EXPECT_EQ(TrackedDtor::log, (std::vector<int>{0}));
  EXPECT_EQ(m.absElms(), 0);
}

TEST(Memx, ElementsKeepTheirAlignment) {
  // The 4-byte header must sit before each element without pushing it off its 16-byte boundary.
  struct alignas(16) Wide {
    Byte b[48];
  };
  // Header and element make 10 bytes, which is no multiple of 4, so this size puts the placing of
  // the following headers to the test.
  struct Odd {
    Byte b[6];
  };
  Memx<Wide> wide(4);
  Memx<Long> longs(4);
  Memx<Odd> odd(4);
  // Nine elements in blocks of 4 reach into a third block.
  for (Int i = 0; i < 9; i++) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&wide.New()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&longs.New()) % 8, 0u);
    odd.New();
  }
  odd.verify();
  EXPECT_EQ(odd.validIndex(&odd[5]), 5);
}

TEST(Memx, CopyMoveAndJoin) {
  Memx<Int> a;
  a.add(1).add(2).add(3);
  // The gap is filled from the end, giving {3, 2}, so valid order and slot order differ and a copy
  // must follow the valid one.
  a.removeValid(0);
  Memx<Int> copy(a);
  EXPECT_EQ(Values(copy), Values(a));
  Memx<Int> b;
  b.add(7);
  Memx<Int> joined = a + b;
  EXPECT_EQ(Values(joined), (std::vector<Int>{3, 2, 7}));
  Memx<Int> moved(std::move(joined));
  EXPECT_EQ(Values(moved), (std::vector<Int>{3, 2, 7}));
  EXPECT_EQ(joined.elms(), 0);
  // A moved-from container also loses its element size, and with a size of zero `New` stops the
  // program.
  EXPECT_EQ(joined.elmSize(), 0);
}

TEST(Memx, RawSaveLoadsIntoLeadingSlots) {
  Memx<Int> m;
  for (Int i = 0; i < 5; i++) m.add(i);
  // The removal gives {0, 4, 2, 3} and the move {3, 0, 4, 2}, so the order no longer matches the
  // slots.
  m.removeValid(1);
  m.moveToStart(3);
  File f;
  f.writeMem();
  ASSERT_TRUE(m.saveRaw(f));
  EXPECT_EQ(f.size(), 1 + 4 * 4);
  f.pos(0);
  Memx<Int> back;
  ASSERT_TRUE(back.loadRaw(f));
  EXPECT_EQ(Values(back), Values(m));
  // Elements are saved in valid order, so after loading each valid index equals its slot number.
  for (Int v = 0; v < back.elms(); v++) EXPECT_EQ(back.validToAbsIndex(v), v);
}

TEST(Memx, DamagedRawLoadsAreRefusedBeforeAllocating) {
  std::vector<std::vector<Byte>> inputs = {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, {0x02, 1, 0, 0, 0, 2}, {}};
  for (const auto &bytes : inputs) {
    Memx<Int> m;
    // An element is present beforehand, so the zero counts show that a failed load clears the
    // order list and the slots.
    m.add(5);
    File f(bytes.data(), Int(bytes.size()));
    EXPECT_FALSE(m.loadRaw(f));
    EXPECT_EQ(m.elms(), 0);
    EXPECT_EQ(m.absElms(), 0);
  }
}

TEST(Memx, MemUsageCountsSlotsAndLists) {
  Memx<Int> m(8);
  m.add(1);
  // one block of 8 slots of 4 + 4 bytes, the valid list's capacity of 1
  EXPECT_EQ(m.memUsage(), 8 * 8 + 1 * 4);
}

// Random operations checked against a model: the ids of the live elements in valid order and
// the address each id got when it was created.
TEST(Memx, RandomOperationsMatchAModel) {
  // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
  std::mt19937 rng(12345);
  Memx<Int> m(4);
  std::vector<Int> model;
  std::vector<const Int *> address;
  std::vector<const Int *> freed;  // addresses of removed slots, most recent last
  for (Int step = 0; step < 10000; step++) {
    Int n = Int(model.size());
    Int op = Int(rng() % 6);
    // An empty model must go to creation whatever was drawn, because the other branches take a
    // remainder by `n`.
    if (op <= 1 || n == 0) {
      // Ids are not reused: each creation adds one entry to `address`, and the id is its index
      // there.
      Int id = Int(address.size());
      Int *elm;
      if (op == 1 && n) {
        // n + 1 choices, so inserting at the very end is included.
        Int at = Int(rng() % (n + 1));
        elm = &m.NewAt(at);
        model.insert(model.begin() + at, id);
      } else {
        elm = &m.New();
        model.push_back(id);
      }
      *elm = id;
      if (!freed.empty()) {
        ASSERT_EQ(elm, freed.back()) << "step " << step;  // the most recently freed slot
        freed.pop_back();
      }
      address.push_back(elm);
    } else if (op == 2) {
      Int i = Int(rng() % n);
      Bool keep = rng() % 2;
      // The address has to be taken before the removal; afterwards `m[i]` is another element or
      // out of range.
      freed.push_back(&m[i]);
      m.removeValid(i, keep);
      if (keep || i == n - 1)
        model.erase(model.begin() + i);
      else {
        // Mirrors removal without order: the last element fills the gap. When `i` is the last,
        // nothing is left to move, which is why that case takes the branch above.
        model[i] = model.back();
        model.pop_back();
      }
    } else if (op == 3) {
      Int i = Int(rng() % n), to = Int(rng() % n);
      m.moveElm(i, to);
      Int id = model[i];
      model.erase(model.begin() + i);
      // The target counts positions after the element is taken out: moving 0 to 2 in {a, b, c}
      // gives {b, c, a}.
      model.insert(model.begin() + to, id);
    } else if (op == 4) {
      Int i = Int(rng() % n), j = Int(rng() % n);
      m.swapOrder(i, j);
      std::swap(model[i], model[j]);
    } else {
      Int id = model[rng() % n];
      freed.push_back(address[id]);
      // Removes by address instead of index, so the container has to find the position through the
      // element's header.
      m.removeData(address[id], true);
      model.erase(std::find(model.begin(), model.end(), id));
    }
    m.verify();
    ASSERT_EQ(m.elms(), Int(model.size()));
    // Each live element must keep its value, its original address and a matching index in both
    // directions after each step.
    for (Int v = 0; v < m.elms(); v++) {
      ASSERT_EQ(m[v], model[v]) << "step " << step;
      ASSERT_EQ(&m[v], address[model[v]]);
      ASSERT_EQ(m.validIndex(address[model[v]]), v);
      ASSERT_EQ(m.absToValidIndex(m.validToAbsIndex(v)), v);
    }
    // A freed slot still has a header, but it must not pass for a live element.
    for (const Int *f : freed) ASSERT_EQ(m.validIndex(f), -1);
  }
}

TEST(MemxDeathTest, ZeroSizeAndCorruptionStop) {
  EXPECT_EXIT(
      {
        _Memx m(0, 8, nullptr, nullptr);
        m.New();
      },
      testing::ExitedWithCode(255),
      "^" + XNTest::ExactText("Attempting to create an object of zero size in Memx container.\nThe container is not "
                              "initialized or it is abstract and 'replaceClass' hasn't been called.") +
          "\n$");
  EXPECT_EXIT(
      {
        Memx<Int> m;
        m.add(1).add(2);
        reinterpret_cast<Int *>(&m[1])[-1] = 0;  // element 1's header now says 0
        m.verify();
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("Invalid valid index") + "\n$");
}
