#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "base/Atomic.h"
#include "thread/MemcLocked.h"
#include "thread/ReadWriteLock.h"
#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"
#include "support/FinishesInTime.h"

using namespace XN;
using namespace std::chrono_literals;

TEST(SyncLockThreaded, RecursionOwnershipAndTryOn) {
  SyncLock lock;
  EXPECT_FALSE(lock.owned());
  lock.on();
  lock.on();
  EXPECT_TRUE(lock.owned());
  EXPECT_TRUE(lock.tryOn());  // the owner re-enters at once
  Bool other_got = true, other_owned = true;
  std::thread([&] {
    other_got = lock.tryOn();
    other_owned = lock.owned();
  }).join();
  EXPECT_FALSE(other_got);
  EXPECT_FALSE(other_owned);
  lock.off();
  lock.off();
  EXPECT_TRUE(lock.owned());
  lock.off();
  EXPECT_FALSE(lock.owned());
  std::thread([&] {
    other_got = lock.tryOn();
    if (other_got) lock.off();
  }).join();
  EXPECT_TRUE(other_got);
}

TEST(SyncLock, DoesNothingBeforeConstructionAndAfterDestruction) {
  alignas(SyncLock) unsigned char storage[sizeof(SyncLock)] = {};
  SyncLock *lock = reinterpret_cast<SyncLock *>(storage);  // zeroed, as static storage is
  lock->on();
  lock->off();
  EXPECT_FALSE(lock->tryOn());
  EXPECT_FALSE(lock->owned());
  new (storage) SyncLock;
  EXPECT_TRUE(lock->tryOn());
  lock->off();
  lock->~SyncLock();
  lock->on();
  EXPECT_FALSE(lock->tryOn());
}

TEST(SyncLockThreaded, ExcludesOtherThreads) {
  SyncLock lock;
  Int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; i++) {
      SyncLocker hold(lock);
      counter = counter + 1;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

TEST(SyncEventThreaded, AutoResetAndTimedWaits) {
  SyncEvent event;
  EXPECT_FALSE(event.wait(0));
  event.on();
  EXPECT_TRUE(event.wait(0));
  EXPECT_FALSE(event.wait(0));  // the wait consumed the signal
  event.on();
  event.off();
  EXPECT_FALSE(event.wait(10));
  std::thread t([&] {
    std::this_thread::sleep_for(20ms);
    event.on();
  });
  EXPECT_TRUE(event.wait(-1));
  t.join();
}

TEST(ReadWriteLockThreaded, NestedReadThenWriteBySameThread) {
  struct State {
    ReadWriteLock rw;
  };
  Bool finished = XNTest::FinishesInTime<State>(new State, [](State &s) {
    s.rw.enterRead();
    s.rw.enterRead();
    s.rw.enterWrite();  // only this thread's own entry is listed: no wait
    s.rw.leaveWrite();
    s.rw.leaveRead();
    s.rw.leaveRead();
    // The entry is gone: another thread can now write.
    std::thread([&] {
      s.rw.enterWrite();
      s.rw.leaveWrite();
    }).join();
  });
  EXPECT_TRUE(finished) << "not finished within the time limit: deadlock";
}

TEST(ReadWriteLockThreaded, ReaderWaitsForWriterAndWriterForReaders) {
  ReadWriteLock rw;
  std::atomic<int> stage{0};
  rw.enterWrite();
  std::thread reader([&] {
    rw.enterRead();
    stage = 1;
    rw.leaveRead();
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(stage.load(), 0);  // blocked behind the writer
  rw.leaveWrite();
  reader.join();
  EXPECT_EQ(stage.load(), 1);

  rw.enterRead();
  std::atomic<bool> wrote{false};
  std::thread writer([&] {
    rw.enterWrite();
    wrote = true;
    rw.leaveWrite();
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(wrote.load());
  rw.enterRead();  // a thread that already reads never waits, even with a writer queued
  rw.leaveRead();
  rw.leaveRead();
  writer.join();
  EXPECT_TRUE(wrote.load());
}

TEST(Atomic, ReturnsPreviousValues) {
  Int i = 5;
  EXPECT_EQ(AtomicInc(i), 5);
  EXPECT_EQ(AtomicDec(i), 6);
  EXPECT_EQ(AtomicAdd(i, 10), 5);
  EXPECT_EQ(AtomicSub(i, 3), 15);
  EXPECT_EQ(AtomicSet(i, 0xF0), 12);
  EXPECT_EQ(AtomicAnd(i, 0x30), 0xF0);
  EXPECT_EQ(AtomicXor(i, 0x11), 0x30);
  EXPECT_EQ(AtomicSetBits(i, 0x100), 0x21);
  EXPECT_EQ(AtomicClearBits(i, 0x1), 0x121);
  EXPECT_EQ(i, 0x120);
  Long l = 1ll << 40;
  EXPECT_EQ(AtomicAdd(l, 1), 1ll << 40);
  EXPECT_EQ(AtomicSub(l, 2), (1ll << 40) + 1);
  EXPECT_EQ(AtomicSet(l, 7), (1ll << 40) - 1);
  EXPECT_EQ(AtomicGet(l), 7);
  EXPECT_TRUE(AtomicCAS(l, 7, 8));
  EXPECT_FALSE(AtomicCAS(l, 7, 9));
  EXPECT_EQ(l, 8);
  EXPECT_TRUE(AtomicCAS(i, 0x120, 1));
  Flt f = -0.0f;
  EXPECT_FALSE(AtomicCAS(f, 0.0f, 1.0f));  // bit patterns differ
  EXPECT_TRUE(AtomicCAS(f, -0.0f, 1.0f));
  EXPECT_EQ(f, 1.0f);
}

TEST(MemcLockedThreaded, ConcurrentAppends) {
  MemcLocked m(4, nullptr, nullptr);
  auto work = [&] {
    for (int i = 0; i < 5000; i++) m.addNum(1);
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(m.elms(), 10000);
}

// A writer that reads inside its write does not wait for itself, and its read outlives the write;
// many readers and writers never overlap a writer with anyone: the guarded pair stays equal.
TEST(ReadWriteLockThreaded, WriterReadsAndWritersExcludeEveryone) {
  struct State {
    ReadWriteLock rw;
    int a = 0, b = 0;
    std::atomic<int> torn{0};
  };
  Bool finished = XNTest::FinishesInTime<State>(new State, [](State &s) {
    s.rw.enterWrite();
    s.rw.enterRead();
    s.rw.leaveWrite();
    std::atomic<bool> wrote{false};
    std::thread writer([&] {
      s.rw.enterWrite();
      wrote = true;
      s.rw.leaveWrite();
    });
    std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(wrote.load());  // the read taken while writing still holds the lock
    s.rw.leaveRead();
    writer.join();

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
      threads.emplace_back([&s, t] {
        for (int i = 0; i < 2000; i++)
          if ((i + t) % 4 == 0) {
            WriteLocker lock(s.rw);
            s.a++;
            s.b++;
          } else {
            ReadLocker lock(s.rw);
            ReadLocker again(s.rw);
            if (s.a != s.b) s.torn++;
          }
      });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(s.torn.load(), 0);
    EXPECT_EQ(s.a, 2000);
  });
  EXPECT_TRUE(finished) << "not finished within the time limit: deadlock";
}

namespace {
// A thread asking for lock's write lock; wroteSoon tells whether it got in within 20 ms.
struct ReadWriteLockTryWriter {
  std::atomic<bool> wrote{false};
  std::thread thread;
  explicit ReadWriteLockTryWriter(ReadWriteLock &lock)
      : thread([this, &lock] {
          lock.enterWrite();
          wrote = true;
          lock.leaveWrite();
        }) {}
  ~ReadWriteLockTryWriter() { thread.join(); }
  bool wroteSoon() {
    std::this_thread::sleep_for(20ms);
    return wrote.load();
  }
};
}  // namespace

// A thread's reads of several locks are kept apart: leaving one lock (its entry freed while a
// later one stays) lets that lock's writer in at once and keeps the other's out until it is left
// too; the freed entry serves the next read. A thread that ends holding a read (a fault of its
// own) does not keep writers out for ever, and ended threads' records serve later threads.
TEST(ReadWriteLockThreaded, ReadsOfSeveralLocksAndEndedThreads) {
  struct State {
    ReadWriteLock a, b;
  };
  Bool finished = XNTest::FinishesInTime<State>(new State, [](State &s) {
    s.a.enterRead();
    s.b.enterRead();
    s.a.leaveRead();
    EXPECT_FALSE(s.a.owned());
    EXPECT_TRUE(s.b.owned());
    ReadWriteLockTryWriter{s.a};  // gets in: the read of b keeps only b's writers out
    {
      ReadWriteLockTryWriter writer(s.b);
      EXPECT_FALSE(writer.wroteSoon());
      s.b.leaveRead();
    }
    s.b.enterRead();  // into the entry a had
    s.a.enterRead();
    s.b.leaveRead();
    {
      ReadWriteLockTryWriter writer(s.a);
      EXPECT_FALSE(writer.wroteSoon());
      s.a.leaveRead();
    }
    for (int i = 0; i < 40; i++) std::thread([&] { s.a.enterRead(); }).join();
    s.a.enterWrite();  // no ended thread still counts as a reader
    s.a.leaveWrite();
  });
  EXPECT_TRUE(finished) << "not finished within the time limit: deadlock";
}
