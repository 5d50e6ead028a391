/*
 * Checks that Map keeps its elements sorted by key while they are created, removed, rekeyed and
 * copied. Tests that need a create callback hand it a small struct through the user pointer, and
 * the callback logs into it or calls back into the map. Two case tables cover what each mode does
 * when creation fails and which operations move the change count. Data pointers are compared as
 * well as values, because a pointer to an element has to stay good while others are inserted
 * around it.
 */
#include "cache/Map.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/ExactText.h"
#include "support/GuardedPage.h"
#include "support/IntCompare.h"

using namespace XN;
using XNTest::CompareInt;

namespace {

// The create callback's script: it records the keys it was called for and fails for key 13.
struct CreateLog {
  Int calls = 0;
  Int last_key = 0;
};
// Data is written even for key 13; the return value alone reports the failure.
Bool CreateUnlessThirteen(Int &data, const Int &key, Ptr user) {
  CreateLog &log = *static_cast<CreateLog *>(user);
  log.calls++;
  log.last_key = key;
  data = key * 10;
  return key != 13;
}

// What one mode should give when key 13 is requested from a map that already holds key 20.
struct FailCase {
  UInt mode;
  Bool got;      // tryGet(13) gives an element
  Int calls;     // create calls
  Int elms;      // elements afterwards
};

// An elms value of 1 is the earlier key 20 by itself; 2 means that a dummy for 13 was kept beside
// it. Zero calls mean that the mode never reaches the callback.
const FailCase FailCases[] = {
    {CACHE_STOP_ON_FAIL, false, 1, 1},
    {CACHE_NULL_ON_FAIL, false, 1, 1},
    {CACHE_DUMMY_ON_FAIL, true, 1, 2},
    {CACHE_FIND_ONLY, false, 0, 1},
    {CACHE_DUMMY_ALWAYS, true, 0, 2},
};

struct MapCreateFailure : testing::TestWithParam<FailCase> {};
}  // namespace

TEST_P(MapCreateFailure, FollowsTheMode) {
  const FailCase &c = GetParam();
  CreateLog log;
  Map<Int, Int> map(4, CompareInt, CreateUnlessThirteen, &log);
  ASSERT_NE(map.tryGet(20), nullptr);
  // Creating 20 has already counted one call, so the counter restarts before the call under test.
  log.calls = 0;
  map.mode(c.mode);
  Int *data = map.tryGet(13);
  EXPECT_EQ(data != nullptr, c.got);
  EXPECT_EQ(log.calls, c.calls);
  EXPECT_EQ(map.elms(), c.elms);
  if (data) {
    EXPECT_EQ(map.find(13), data);  // the dummy stays and is found later
    EXPECT_EQ(*map.key(data), 13);
    EXPECT_EQ(map[0], data);  // sorted before 20
  } else {
    EXPECT_EQ(map.find(13), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MapCreateFailure, testing::ValuesIn(FailCases));

// The mode is left as constructed, in which a failed create ends the process with code 255.
TEST(MapDeathTest, GetStopsInModeZero) {
  CreateLog log;
  Map<Int, Int> map(4, CompareInt, CreateUnlessThirteen, &log);
  EXPECT_EQ(*map.get(5), 50);
  EXPECT_EXIT(map.get(13), testing::ExitedWithCode(255),
              "^" + XNTest::ExactText("Can't create object in 'Map' from key") + "\n$");
  // The exit happened in a child process, so this map is still usable. With the new mode the same
  // request returns null.
  map.mode(CACHE_NULL_ON_FAIL);
  EXPECT_EQ(map.get(13), nullptr);
}

namespace {
// Both results start as address 1, so a null found later proves that the callback ran and stored
// it.
struct Reentrant {
  Map<Int, Int> *map;
  Int *inner_same = reinterpret_cast<Int *>(1);
  Int *find_same = reinterpret_cast<Int *>(1);
};
// While 5 is being created, the callback looks it up, requests it again and then adds six other
// keys. Those keys skip the branch, so the recursion ends one level down.
Bool CreateOthers(Int &data, const Int &key, Ptr user) {
  Reentrant &r = *static_cast<Reentrant *>(user);
  data = key;
  if (key == 5) {
    r.find_same = r.map->find(5);
    r.inner_same = r.map->tryGet(5);
    // 1, 3 and 4 sort before 5, so its place moves from index 0 to 3 before its own creation has
    // finished.
    for (Int k : {1, 9, 3, 7, 4, 6}) r.map->tryGet(k);
  }
  return true;
}
}  // namespace

TEST(Map, ReentrantCreateKeepsTheOrder) {
  Reentrant r;
  Map<Int, Int> map(2, CompareInt, CreateOthers, &r);
  // Has to be set before the first tryGet, since the callback goes through this pointer.
  r.map = &map;
  Int *five = map.tryGet(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(r.find_same, nullptr);  // being created: never handed out
  EXPECT_EQ(r.inner_same, nullptr);
  ASSERT_EQ(map.elms(), 7);
  const Int keys[] = {1, 3, 4, 5, 6, 7, 9};
  for (Int i = 0; i < 7; i++) {
    EXPECT_EQ(*map.key(i), keys[i]);
    EXPECT_EQ(*map[i], keys[i]);
  }
  // The pointer returned for 5 must be the element at index 3, after the nested insertions.
  EXPECT_EQ(map[3], five);
  EXPECT_TRUE(map.containsData(five));
}

TEST(Map, SwapKeys) {
  Map<Int, Int> map(4, CompareInt);
  // Each element's data is its first key, which shows later which element moved when keys change.
  for (Int k : {10, 20, 30}) *map.get(k) = k;
  // Only 10 present among (10, 25): it becomes 25 and moves between 20 and 30.
  EXPECT_TRUE(map.swapKeys(10, 25));
  EXPECT_EQ(*map.key(0), 20);
  EXPECT_EQ(*map.key(1), 25);
  EXPECT_EQ(*map[1], 10);
  EXPECT_EQ(*map.key(2), 30);
  // Only 30 present among (5, 30): it becomes 5 and moves to the front.
  EXPECT_TRUE(map.swapKeys(5, 30));
  EXPECT_EQ(*map.key(0), 5);
  EXPECT_EQ(*map[0], 30);
  // Both present: the elements exchange keys.
  EXPECT_TRUE(map.swapKeys(5, 25));
  // At this point 5 holds 30 and 25 holds 10, so the exchange leaves 10 under 5 and 30 under 25.
  EXPECT_EQ(*map.find(5), 10);
  EXPECT_EQ(*map.find(25), 30);
  // Swapping a present key with itself succeeds; with both keys absent the call returns false.
  EXPECT_TRUE(map.swapKeys(20, 20));
  EXPECT_FALSE(map.swapKeys(1, 2));
  for (Int i = 1; i < map.elms(); i++) EXPECT_LT(*map.key(i - 1), *map.key(i));
}

TEST(Map, RemovalAndKeysOfData) {
  Map<Int, Int> map(4, CompareInt);
  for (Int k : {1, 2, 3, 4}) map.get(k);
  Int *three = map.find(3);
  map.remove(map.elms());  // out of range: nothing
  map.remove(-1);
  EXPECT_EQ(map.elms(), 4);
  map.remove(0);
  EXPECT_EQ(map.find(1), nullptr);
  // Removing an absent key changes nothing.
  map.removeKey(7);
  map.removeData(three);
  EXPECT_EQ(map.find(3), nullptr);
  // The element is gone, so its old pointer no longer leads to a key.
  EXPECT_EQ(map.key(three), nullptr);
  EXPECT_FALSE(map.containsData(three));
  XNTest::GuardedPage page;  // an address after unreadable memory is never read
  ASSERT_NE(page.data(), nullptr);
  const Int *outside = reinterpret_cast<const Int *>(page.data());
  map.removeData(outside);
  EXPECT_EQ(map.key(outside), nullptr);
  EXPECT_FALSE(map.containsData(outside));
  // 1 went by index and 3 by data pointer, which leaves 2 and 4.
  EXPECT_EQ(map.elms(), 2);
  map.clear();
  EXPECT_EQ(map.elms(), 0);
  // The map can be filled again after clear.
  EXPECT_NE(map.get(8), nullptr);
  map.del();
  EXPECT_EQ(map.elms(), 0);
}

namespace {
// live is constructions minus destructions. Assignment creates no object, so it leaves the count
// alone.
struct Counted {
  static inline Int live = 0;
  Int value = 0;
  Counted() { live++; }
  Counted(const Counted &o) : value(o.value) { live++; }
  Counted &operator=(const Counted &) = default;
  ~Counted() { live--; }
};
}  // namespace

TEST(Map, TypedCopyAssignsDataByKeyOrder) {
  Map<Int, Counted> a(4, CompareInt), b(4, CompareInt);
  for (Int k : {3, 1, 2}) a.get(k)->value = k * 100;
  a.mode(CACHE_DUMMY_ALWAYS);
  // The mode set just before makes this a dummy, the fourth element to be copied.
  a.get(9);
  b.get(50);
  b = a;
  ASSERT_EQ(b.elms(), 4);
  EXPECT_EQ(b.mode(), UInt(CACHE_DUMMY_ALWAYS));
  for (Int i = 0; i < 4; i++) {
    EXPECT_EQ(*b.key(i), *a.key(i));
    EXPECT_EQ(b[i]->value, a[i]->value);
    // The copy has elements of its own at other addresses.
    EXPECT_NE(b[i], a[i]);
  }
  EXPECT_EQ(b.find(50), nullptr);
  // Self-assignment must not clear the elements it is about to copy.
  b = b;
  EXPECT_EQ(b.elms(), 4);
  // Deleted by hand so that the count can be checked while both maps are still in scope.
  b.del();
  a.del();
  EXPECT_EQ(Counted::live, 0);
}

TEST(Map, KeysAndFlagsAreAligned) {
  struct alignas(8) Key {
    Long v;
  };
  Map<Key, Byte> map(3, [](const Key &a, const Key &b) { return a.v < b.v ? -1 : a.v > b.v ? 1 : 0; });
  for (Long v = 0; v < 5; v++) {
    Byte *data = map.get(Key{v});
    // Data has to start on a 16-byte boundary even though its type here is a single byte.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(map.key(data)) % 8, 0u);
    EXPECT_EQ(map.key(data)->v, v);
  }
}

namespace {
// op runs on a map holding 1, 2 and 3 whose callback fails for 13.
struct ChangeCase {
  const char *what;
  void (*op)(Map<Int, Int> &map);
  Bool changes;  // the count moves
};

// A failed create counts as a change although no element remains, while look-ups and calls on
// absent keys do not.
const ChangeCase ChangeCases[] = {
    {"find", [](Map<Int, Int> &m) { m.find(1); }, false},
    {"get of a present key", [](Map<Int, Int> &m) { m.get(1); }, false},
    {"get of a new key", [](Map<Int, Int> &m) { m.get(5); }, true},
    {"failed create", [](Map<Int, Int> &m) { m.tryGet(13); }, true},
    {"removeKey of an absent key", [](Map<Int, Int> &m) { m.removeKey(7); }, false},
    {"removeKey", [](Map<Int, Int> &m) { m.removeKey(2); }, true},
    {"removeData", [](Map<Int, Int> &m) { m.removeData(m.find(3)); }, true},
    {"swapKeys to a new key", [](Map<Int, Int> &m) { m.swapKeys(1, 9); }, true},
    {"swapKeys of absent keys", [](Map<Int, Int> &m) { m.swapKeys(20, 21); }, false},
    {"copy", [](Map<Int, Int> &m) { m = Map<Int, Int>(4, CompareInt); }, true},
    {"clear", [](Map<Int, Int> &m) { m.clear(); }, true},
};
}  // namespace

TEST(Map, ChangesCountsWhatAddsRemovesOrRekeys) {
  for (const ChangeCase &c : ChangeCases) {
    SCOPED_TRACE(c.what);
    CreateLog log;
    Map<Int, Int> map(4, CompareInt, CreateUnlessThirteen, &log);
    map.mode(CACHE_NULL_ON_FAIL);
    for (Int k : {1, 2, 3}) map.get(k);
    // Read after the three insertions, so that a difference can come from op alone.
    ULong before = map.changes();
    c.op(map);
    EXPECT_EQ(map.changes() != before, c.changes);
  }
}
