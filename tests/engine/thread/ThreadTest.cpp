#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "memory/Memb.h"
#include "memory/Memx.h"
#include "thread/ParallelCall.h"
#include "thread/SyncEvent.h"
#include "thread/Thread.h"
#include "thread/ThreadId.h"
#include "ThreadIndexRecord.h"

using namespace XN;
using XNTest::Meeting;
using XNTest::ThreadIndexRecord;

namespace {
// A body that counts its calls, signals each one and returns false at the limit.
struct Counter {
  std::atomic<Int> calls{0};
  Int limit = -1;
  SyncEvent called;
};
Bool CountCalls(Thread &thread) {
  Counter &c = *static_cast<Counter *>(thread.user());
  Int n = ++c.calls;
  c.called.on();
  return n != c.limit;
}

// Pauses a counting thread once it has made a call; gives its count once it is suspended.
Int PauseAfterACall(Thread &thread, Counter &c) {
  c.called.wait();
  thread.pause();
  while (!thread.suspended()) std::this_thread::yield();
  return c.calls;
}

// A body that does not come back from its call until released (each call waits for its own
// release, so a stop must be requested before the release to end it).
struct Stuck {
  std::atomic<UInt> tid{0};
  SyncEvent entered, release;
};
Bool StuckBody(Thread &thread) {
  Stuck &s = *static_cast<Stuck *>(thread.user());
  s.tid = GetThreadId();
  s.entered.on();
  s.release.wait();
  return true;
}
}  // namespace

// Every control acts the same on a body with a system thread of its own (create) and on one
// borrowed from the parked threads (borrow).
class ThreadStartThreaded : public testing::TestWithParam<Bool> {
 protected:
  Bool start(Thread &thread, Thread::Func func, Ptr user, Bool paused = false) {
    return GetParam() ? thread.borrow(func, user, paused) : thread.create(func, user, 0, paused);
  }
};
INSTANTIATE_TEST_SUITE_P(OwnAndBorrowed, ThreadStartThreaded, testing::Bool(),
                         [](const testing::TestParamInfo<Bool> &info) { return info.param ? "Borrowed" : "Own"; });

TEST_P(ThreadStartThreaded, NullFunctionGivesTrueAndNoThread) {
  Thread thread;
  EXPECT_TRUE(start(thread, nullptr, nullptr));
  EXPECT_FALSE(thread.created());
  EXPECT_FALSE(thread.active());
  EXPECT_TRUE(thread.wait(0));
}

TEST_P(ThreadStartThreaded, CreatedPausedRunsOnlyAfterResume) {
  Counter c;
  Thread thread;
  ASSERT_TRUE(start(thread, CountCalls, &c, true));
  EXPECT_TRUE(thread.created());
  EXPECT_TRUE(thread.active());
  while (!thread.suspended()) std::this_thread::yield();  // a borrowed body reaches its gate once handed over
  EXPECT_EQ(c.calls, 0);
  thread.resume();
  c.called.wait();
  EXPECT_FALSE(thread.suspended());
  thread.stop();
  EXPECT_TRUE(thread.wait());
  EXPECT_FALSE(thread.active());
  EXPECT_TRUE(thread.created());  // the record owns the ended thread until del
  thread.del();
  EXPECT_FALSE(thread.created());
  EXPECT_FALSE(thread.wantStop());
}

TEST_P(ThreadStartThreaded, PauseSuspendsBeforeTheNextCallAndResumeContinues) {
  Counter c;
  Thread thread;
  ASSERT_TRUE(start(thread, CountCalls, &c));
  Int frozen = PauseAfterACall(thread, c);
  thread.pause();  // already suspended: nothing changes
  EXPECT_TRUE(thread.suspended());
  EXPECT_EQ(c.calls, frozen);
  c.called.off();
  thread.resume();
  c.called.wait();
  EXPECT_GT(c.calls, frozen);
  thread.del();
  EXPECT_FALSE(thread.active());
}

TEST_P(ThreadStartThreaded, StopEndsAPausedThread) {
  Counter c;
  Thread thread;
  ASSERT_TRUE(start(thread, CountCalls, &c));
  Int frozen = PauseAfterACall(thread, c);
  thread.stop();
  EXPECT_TRUE(thread.wait());
  EXPECT_EQ(c.calls, frozen);  // the stop is seen before another call
}

TEST_P(ThreadStartThreaded, FunctionReturningFalseEndsTheThread) {
  Counter c;
  c.limit = 3;
  Thread thread;
  ASSERT_TRUE(start(thread, CountCalls, &c));
  EXPECT_TRUE(thread.wait());
  EXPECT_EQ(c.calls, 3);
  EXPECT_FALSE(thread.active());
  EXPECT_FALSE(thread.wantStop());
}

TEST(ThreadThreaded, PriorityIsClampedAndApplied) {
  Stuck s;
  Thread thread(StuckBody, &s);
  s.entered.wait();
  struct Case {
    Int asked, stored;
  };
  for (Case c : {Case{-1, -1}, Case{-9, -2}, Case{7, 2}, Case{1, 1}}) {
    thread.priority(c.asked);
    EXPECT_EQ(thread.priority(), c.stored) << c.asked;
  }
  // Lowering needs no right: the thread's nice value follows at once.
  for (Case c : {Case{-1, 5}, Case{-2, 10}}) {
    thread.priority(c.asked);
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(s.tid)), c.stored);
    EXPECT_EQ(errno, 0);
  }
  thread.stop();  // before the release: the body would otherwise wait in a second call
  s.release.on();
  thread.del();
}

TEST_P(ThreadStartThreaded, TimedDelLeavesAStuckBodyRunningDetachedWithItsStopRequest) {
  Stuck s;
  Thread thread;
  ASSERT_TRUE(start(thread, StuckBody, &s));
  s.entered.wait();
  testing::internal::CaptureStderr();
  thread.del(20);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "Thread did not end within 20 ms: left running, detached, with its stop request set\n");
  EXPECT_FALSE(thread.created());
  EXPECT_TRUE(thread.active());
  EXPECT_TRUE(thread.wantStop());

  Counter c;  // the process goes on starting and ending threads
  c.limit = 1;
  Thread other;
  ASSERT_TRUE(start(other, CountCalls, &c));
  EXPECT_TRUE(other.wait());

  s.release.on();  // the call returns; the stop request ends the body
  EXPECT_TRUE(thread.wait());
  EXPECT_FALSE(thread.active());
  thread.del();
  EXPECT_FALSE(thread.wantStop());
}

TEST_P(ThreadStartThreaded, KillRequestsAStopAndLetsTheThreadGo) {
  Stuck s;
  Thread thread;
  ASSERT_TRUE(start(thread, StuckBody, &s));
  s.entered.wait();
  thread.kill();
  EXPECT_FALSE(thread.created());
  EXPECT_TRUE(thread.wantStop());
  s.release.on();
  // A new thread on the record first waits for the old body, which still uses it.
  Counter c;
  c.limit = 2;
  EXPECT_TRUE(start(thread, CountCalls, &c));
  EXPECT_TRUE(thread.wait());
  EXPECT_EQ(c.calls, 2);
}

// A body that records the system thread it runs on, and lowers its priority when asked.
struct OnThread {
  UInt tid = 0;
  Bool lower = false;
};
Bool RecordThread(Thread &thread) {
  OnThread &on = *static_cast<OnThread *>(thread.user());
  on.tid = GetThreadId();
  if (on.lower) thread.priority(-1);
  return false;
}

// Runs RecordThread borrowed, to its end, and gives the thread it ran on.
UInt BorrowedThreadId(Bool lower = false) {
  OnThread on{0, lower};
  Thread thread;
  EXPECT_TRUE(thread.borrow(RecordThread, &on));
  EXPECT_TRUE(thread.wait());
  return on.tid;
}

Bool ThreadExists(UInt tid) { return access(("/proc/self/task/" + std::to_string(tid)).c_str(), F_OK) == 0; }

TEST(ThreadThreaded, BorrowedBodiesOneAfterAnotherShareParkedThreads) {
  // A body may come before the last one's thread has parked again, so a few threads may serve.
  std::set<UInt> tids;
  for (Int i = 0; i < 20; i++) tids.insert(BorrowedThreadId());
  EXPECT_LE(tids.size(), 10u);  // a thread of its own each would give 20
  for (UInt tid : tids) EXPECT_NE(tid, GetThreadId());

  // A body that lowered its priority takes its thread with it: no later body runs there.
  const UInt lowered = BorrowedThreadId(true);
  for (Int i = 0; i < 20; i++) EXPECT_NE(BorrowedThreadId(), lowered);
  for (Int i = 0; i < 10000 && ThreadExists(lowered); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(ThreadExists(lowered));
}

TEST(ThreadThreaded, AParkedThreadEndsWhenNoBodyComesInItsTime) {
  const UInt tid = BorrowedThreadId();
  ASSERT_TRUE(ThreadExists(tid));
  for (Int i = 0; i < 20000 && ThreadExists(tid); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(ThreadExists(tid));
}

TEST(ParallelCallThreaded, MillionIndexesEachCalledOnceWithTheCallerLast) {
  constexpr Int Elms = 1000000, Threads = 8;
  ThreadIndexRecord r(Elms, Threads);
  ParallelCall(Elms, ThreadIndexRecord::Hit, &r, Threads);
  EXPECT_EQ(r.wrongHits(), 0);
  EXPECT_EQ(r.bad_index, 0);
  EXPECT_EQ(r.shared_index, 0);
  UInt caller = GetThreadId();
  for (Int t = 0; t < Threads - 1; t++) EXPECT_NE(r.owner[t], caller) << t;
  if (r.owner[Threads - 1]) {
    EXPECT_EQ(r.owner[Threads - 1], caller);
  }
}

TEST(ParallelCallThreaded, FewElementsOrThreadsRunOnTheCallerInOrder) {
  struct Case {
    Int elms, threads;
  };
  for (Case c : {Case{0, 8}, Case{1, 8}, Case{5, 0}, Case{5, 1}, Case{5, -4}}) {
    struct Calls {
      std::vector<Int> order;
      Bool other = false;
      UInt caller = GetThreadId();
    } calls;
    ParallelCall(
        c.elms,
        [](Int i, Ptr user, Int thread_index) {
          Calls &k = *static_cast<Calls *>(user);
          k.order.push_back(i);
          k.other |= thread_index != 0 || GetThreadId() != k.caller;
        },
        &calls, c.threads);
    std::vector<Int> expected;
    for (Int i = 0; i < c.elms; i++) expected.push_back(i);
    EXPECT_EQ(calls.order, expected) << c.elms << " " << c.threads;
    EXPECT_FALSE(calls.other) << c.elms << " " << c.threads;
  }
}


TEST(ParallelCallThreaded, ThreeElementsOnEightThreadsStartTwoWorkers) {
  Meeting m(3);
  ParallelCall(3, Meeting::Meet, &m, 8);
  EXPECT_EQ(m.record.wrongHits(), 0);
  EXPECT_EQ(m.record.bad_index, 0);
  EXPECT_EQ(m.record.shared_index, 0);
  EXPECT_EQ(m.record.owner[2], GetThreadId());  // the caller's index is 2
}

TEST(ParallelCallThreaded, MoreThreadsThanTheInlineRoom) {
  Meeting m(20);
  ParallelCall(20, Meeting::Meet, &m, 20);
  EXPECT_EQ(m.record.wrongHits(), 0);
  EXPECT_EQ(m.record.shared_index, 0);
  EXPECT_EQ(m.record.owner[19], GetThreadId());
}

TEST(ParallelCallThreaded, ArrayFormPassesElementsOrTheirPointers) {
  constexpr Int Elms = 1000;
  std::vector<Long> values(Elms);
  std::vector<Long *> pointers(Elms);
  for (Int i = 0; i < Elms; i++) {
    values[i] = i;
    pointers[i] = &values[i];
  }
  auto add = [](Ptr elm, Ptr user, Int) { *static_cast<Long *>(elm) += *static_cast<Long *>(user); };
  Long thousand = 1000, million = 1000000;
  ParallelCall(values.data(), Elms, Int(sizeof(Long)), add, &thousand, 4);
  ParallelCall(pointers.data(), Elms, Int(sizeof(Long *)), add, &million, 4, true);
  for (Int i = 0; i < Elms; i++) EXPECT_EQ(values[i], i + 1001000) << i;
}

TEST(ParallelCallThreaded, ContainerFormsCallEveryElementOnce) {
  Memb<Int> memb(8);
  Memx<Int> memx(8);
  for (Int i = 0; i < 100; i++) {
    memb.add(i);
    memx.add(i);
  }
  for (Int i = 90; i >= 0; i -= 10) memx.removeValid(i);  // holes: only valid elements are called
  auto add = [](Ptr elm, Ptr, Int) { *static_cast<Int *>(elm) += 1000; };
  ParallelCall(memb, add, nullptr, 4);
  ParallelCall(memx, add, nullptr, 4);
  for (Int i = 0; i < 100; i++) EXPECT_EQ(memb[i], i + 1000);
  ASSERT_EQ(memx.elms(), 90);
  for (Int i = 0; i < memx.elms(); i++) {
    EXPECT_GE(memx[i], 1000);
    EXPECT_NE(memx[i] % 10, 0);
  }
}
