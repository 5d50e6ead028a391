/*
 * Runs each listed container operation on a plain _Memc and on a MemcLocked filled alike, then
 * compares result, contents and number of callback calls. The element callbacks and the compare
 * function report through Note, which looks at the watched container's lock, so work done outside
 * the lock shows up as a count. Watched must be set just around the operation, since filling,
 * reading back and destroying the container are not under test.
 */
#include "thread/MemcLocked.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace XN;

namespace {
// The element callbacks and the compare function note whether the watched container's lock
// is held while they run.
MemcLocked *Watched = nullptr;
Int ElmCalls, CallsWithoutTheLock;
void Note() {
  ElmCalls++;
  // Asks whether the calling thread owns the lock, which is the thread running the operation.
  if (Watched && !Watched->lock().owned()) CallsWithoutTheLock++;
}
void NewInt(Ptr elm) {
  *static_cast<Int *>(elm) = 0;
  Note();
}
void DelInt(Ptr) { Note(); }
Int CompareNoted(const Int &a, const Int &b) {
  Note();
  return a < b ? -1 : a > b ? 1 : 0;
}

template <typename C> std::vector<Int> LockedValues(const C &c) {
  std::vector<Int> values;
  for (Int i = 0; i < c.elms(); i++) values.push_back(*static_cast<const Int *>(c[i]));
  return values;
}
// Four distinct values out of order, so that sorting, moving or removing an element shows in the
// contents.
template <typename C> void FillFour(C &c) {
  c.setNum(0);
  c.setNum(4);
  const Int start[] = {30, 10, 40, 20};
  for (Int i = 0; i < 4; i++) *static_cast<Int *>(c[i]) = start[i];
}

// One operation written once for both containers: its result (0 for none).
struct Operation {
  std::string what;
  std::function<Int(MemcLocked &)> locked;
  std::function<Int(_Memc &)> plain;
  Bool any_order = false;  // the result's order is random
};
// The same generic lambda goes into both members and is compiled once for each container type, so
// each calls that type's own methods.
template <typename F> Operation Op(std::string what, F op, Bool any_order = false) { return {what, op, op, any_order}; }
}  // namespace

TEST(MemcLocked, EveryOperationIsTheMemcOperationInsideTheLock) {
  const Int twenty = 20;
  const Operation operations[] = {
      Op("addNum", [](auto &c) { return c.addNum(2); }),
      Op("binarySearch", [&](auto &c) {
        // Binary search needs sorted elements. In 10, 20, 30, 40 the value 20 has index 1; the
        // return value times 100 plus the index checks both in one Int.
        c.sort(CompareNoted);
        Int index = -1;
        return Int(c.binarySearch(&twenty, index, CompareNoted)) * 100 + index;
      }),
      Op("clear", [](auto &c) { return c.clear(), 0; }),
      Op("del", [](auto &c) { return c.del(), 0; }),
      Op("index", [](auto &c) { return c.index(static_cast<Byte *>(c[2]) + 1); }),
      Op("moveElm", [](auto &c) { return c.moveElm(0, 2), 0; }),
      Op("randomizeOrder", [](auto &c) { return c.randomizeOrder(), 0; }, true),
      Op("remove", [](auto &c) { return c.remove(1, true), 0; }),
      Op("removeData", [](auto &c) { return c.removeData(c[0], false), 0; }),
      Op("removeLast", [](auto &c) { return c.removeLast(), 0; }),
      Op("reverseOrder", [](auto &c) { return c.reverseOrder(), 0; }),
      Op("rotateOrder", [](auto &c) { return c.rotateOrder(1), 0; }),
      Op("setNum", [](auto &c) { return c.setNum(6), c.setNum(3), 0; }),
      Op("setNumZero", [](auto &c) { return c.setNumZero(6), 0; }),
      Op("sort", [](auto &c) { return c.sort(CompareNoted), 0; }),
      Op("swapOrder", [](auto &c) { return c.swapOrder(0, 3), 0; }),
  };
  for (const Operation &op : operations) {
    SCOPED_TRACE(op.what);
    _Memc plain(Int(sizeof(Int)), NewInt, DelInt);
    FillFour(plain);
    // Reset after filling, so that only the operation's own callbacks are counted.
    ElmCalls = 0;
    Int plain_result = op.plain(plain);
    Int plain_calls = ElmCalls;
    std::vector<Int> expected = LockedValues(plain);

    MemcLocked locked(Int(sizeof(Int)), NewInt, DelInt);
    FillFour(locked);
    Watched = &locked;
    ElmCalls = CallsWithoutTheLock = 0;
    Int result = op.locked(locked);
    // Cleared before the container is destroyed at the end of the pass, when DelInt still calls
    // Note.
    Watched = nullptr;
    std::vector<Int> values = LockedValues(locked);

    EXPECT_EQ(result, plain_result);
    // Two random orders need not agree, so only the set of values is compared.
    if (op.any_order) {
      std::sort(values.begin(), values.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(values, expected);
    // Equal counts show that the locked form creates, deletes and compares as often as the plain
    // one.
    EXPECT_EQ(ElmCalls, plain_calls);
    EXPECT_EQ(CallsWithoutTheLock, 0);
  }
}
