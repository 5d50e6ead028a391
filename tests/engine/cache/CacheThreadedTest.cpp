#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CacheFakes.h"
#include "support/FinishesInTime.h"
#include "graphics/Display.h"
#include "cache/Cache.h"
#include "cache/Map.h"
#include "thread/SyncEvent.h"
#include "support/IntCompare.h"

using namespace XN;
using XNTest::CompareInt;
using namespace XNTest;
using namespace std::chrono_literals;

namespace {
struct SlowLoad {
  std::atomic<Int> loads{0};
  SyncEvent entered, release;
};

Bool LoadSlowly(FakeRes &res, const Str &file, Ptr user) {
  SlowLoad &s = *static_cast<SlowLoad *>(user);
  s.loads++;
  res.file = file;
  s.entered.on();
  s.release.wait();
  return true;
}
}  // namespace

TEST(CacheThreaded, TwoThreadsAskingForOneNameLoadItOnce) {
  struct State {
    SlowLoad slow;
    Cache<FakeRes> cache{"Fake", 4, nullptr};
    FakeRes *first = nullptr, *second = nullptr;
  };
  auto *state = new State;
  state->cache.setLoadUser(LoadSlowly, &state->slow);
  Bool finished = FinishesInTime<State>(state, [](State &s) {
    std::thread a([&] { s.first = s.cache.get(u"a", nullptr, true); });
    s.slow.entered.wait();  // a loads, holding the cache lock
    std::thread b([&] { s.second = s.cache.get(u"A", nullptr, true); });
    std::this_thread::sleep_for(20ms);  // lets b reach the lock (the result holds either way)
    s.slow.release.on();
    a.join();
    b.join();
    EXPECT_EQ(s.slow.loads.load(), 1);
    EXPECT_NE(s.first, nullptr);
    EXPECT_EQ(s.first, s.second);
    EXPECT_EQ(s.cache.ptrCount(s.first), 2);
  });
  EXPECT_TRUE(finished) << "not finished within the time limit: deadlock";
}

namespace {
// Thread B loads under the cache lock and takes the display lock in its load function while
// thread A, which holds the display lock, asks the same cache for something.
struct DisplayLoad {
  SyncEvent loading, display_held;
  std::atomic<Bool> took_display{false};
};

Bool LoadTakingTheDisplay(FakeRes &res, const Str &file, Ptr user) {
  DisplayLoad &d = *static_cast<DisplayLoad *>(user);
  res.file = file;
  if (Compare(file, u"b")) return true;
  d.loading.on();
  d.display_held.wait();
  D.lock.on();  // free only once A has left it to wait for the cache lock
  d.took_display = true;
  D.lock.off();
  return true;
}
}  // namespace

TEST(CacheThreaded, DisplayLockIsLeftWhileWaitingForTheCache) {
  struct State {
    DisplayLoad display;
    Cache<FakeRes> cache{"Fake", 4, nullptr};
    Bool still_owned = false;
  };
  auto *state = new State;
  state->cache.setLoadUser(LoadTakingTheDisplay, &state->display);
  Bool finished = FinishesInTime<State>(state, [](State &s) {
    std::thread b([&] { s.cache.get(u"b"); });
    s.display.loading.wait();
    D.lock.on();
    D.lock.on();  // entered twice: both entries are left and taken back
    s.display.display_held.on();
    EXPECT_NE(s.cache.get(u"a"), nullptr);
    s.still_owned = D.lock.owned();
    D.lock.off();
    D.lock.off();
    b.join();
    EXPECT_TRUE(s.still_owned);
    EXPECT_TRUE(s.display.took_display);
    EXPECT_FALSE(D.lock.owned());
  });
  EXPECT_TRUE(finished) << "not finished within the time limit: deadlock";
}

namespace {
struct DisplayCreate {
  SyncEvent creating, display_held;
};

Bool CreateTakingTheDisplay(Int &data, const Int &key, Ptr user) {
  DisplayCreate &d = *static_cast<DisplayCreate *>(user);
  data = key;
  if (key != 1) return true;
  d.creating.on();
  d.display_held.wait();
  D.lock.on();
  D.lock.off();
  return true;
}

}  // namespace

TEST(MapThreaded, DisplayLockIsLeftWhileWaitingForTheMap) {
  struct State {
    DisplayCreate display;
    Map<Int, Int> map{4, CompareInt, CreateTakingTheDisplay, &display};
  };
  Bool finished = FinishesInTime<State>(new State, [](State &s) {
    std::thread b([&] { s.map.get(1); });
    s.display.creating.wait();
    D.lock.on();
    s.display.display_held.on();
    EXPECT_EQ(*s.map.get(2), 2);
    EXPECT_TRUE(D.lock.owned());
    s.map.lock();  // the public lock leaves the display lock too, until the last unlock
    EXPECT_FALSE(D.lock.owned());
    s.map.lock();
    s.map.unlock();
    EXPECT_FALSE(D.lock.owned());
    s.map.unlock();
    EXPECT_TRUE(D.lock.owned());
    D.lock.off();
    b.join();
    EXPECT_EQ(s.map.elms(), 2);
  });
  EXPECT_TRUE(finished) << "not finished within the time limit: deadlock";
}
