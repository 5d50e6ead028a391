/*
 * Drives a pool of worker threads through its two kinds of work: calls queued to run on a worker,
 * and process jobs spread over the workers and the calling thread. Jobs report through a record of
 * hits and thread indexes that is read once process has returned, while queued calls leave their
 * trace in a string, a flag or a counter. Where the order or the number of waiting calls matters,
 * the pool has one worker and a blocking call holds it, so that whatever is queued next stays
 * waiting until the release.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "memory/Memb.h"
#include "memory/Memx.h"
#include "thread/SyncEvent.h"
#include "thread/ThreadPool.h"
#include "thread/ThreadId.h"
#include "ThreadIndexRecord.h"

using namespace XN;
using XNTest::Meeting;
using Job = XNTest::ThreadIndexRecord;

namespace {
// A queued call that holds its worker until released.
struct Blocker {
  SyncEvent started, release;
};
// Signals started before it waits, so a test that has seen started knows that a worker has taken
// this call and is held by it.
void Block(Ptr data, Ptr, Int) {
  Blocker &b = *static_cast<Blocker *>(data);
  b.started.on();
  b.release.wait();
}

// Queued calls that append their letter (the data pointer) to the log (the user pointer).
void Append(Ptr data, Ptr user, Int) { *static_cast<std::string *>(user) += *static_cast<const char *>(data); }
}  // namespace

TEST(ThreadPoolThreaded, WithoutWorkersEverythingRunsOnTheCaller) {
  ThreadPool pool;
  // A negative count gives no workers. With none, queue has to run the call itself, which is why
  // the log can be read without a wait.
  pool.create(true, -3);
  EXPECT_EQ(pool.threads(), 0);
  std::string log;
  pool.queue(const_cast<char *>("A"), Append, &log);
  EXPECT_EQ(log, "A");  // ran before queue returned
  Job job(50, 1);
  pool.process(50, Job::Hit, &job, -1);
  EXPECT_EQ(job.wrongHits(), 0);
  EXPECT_EQ(job.owner[0], GetThreadId());
  EXPECT_EQ(job.bad_index, 0);
}

TEST(ThreadPoolThreaded, OneThreadOrOneElementRunsSeriallyWithIndexZero) {
  ThreadPool pool;
  pool.create(false, 4);
  struct Case {
    Int elms, max_threads;
  };
  // A limit of 1 or 0 leaves the caller alone, and a single element needs no worker even with -1,
  // which sets no limit. The record has room for one index, so an index other than 0 would count
  // in bad_index.
  for (Case c : {Case{10, 1}, Case{10, 0}, Case{1, -1}}) {
    Job job(c.elms, 1);
    pool.process(c.elms, Job::Hit, &job, c.max_threads);
    EXPECT_EQ(job.wrongHits(), 0);
    EXPECT_EQ(job.bad_index, 0);
    EXPECT_EQ(job.owner[0], GetThreadId());
  }
}


TEST(ThreadPoolThreaded, AllWorkersAndTheCallerTakePartWithDistinctIndexes) {
  ThreadPool pool;
  pool.create(false, 4);
  // Five parties are the four workers and the caller. If one of them took no part, the barrier
  // would never fill and the test would hang instead of failing an expectation.
  Meeting m(5);
  pool.process(5, Meeting::Meet, &m, -1);
  EXPECT_EQ(m.record.wrongHits(), 0);
  EXPECT_EQ(m.record.bad_index, 0);
  EXPECT_EQ(m.record.shared_index, 0);
  EXPECT_EQ(m.record.owner[4], GetThreadId());  // the caller's index is 4
}

TEST(ThreadPoolThreaded, IndexesStayDistinctAndBelowTheLimitWhileWorkersRunQueuedCalls) {
  ThreadPool pool;
  pool.create(false, 6);
  std::atomic<Bool> done{false};
  std::atomic<Int> queued_runs{0};
  // Keeps every worker busy with queued calls, so they are awake while jobs run.
  std::thread feeder([&] {
    while (!done) {
      pool.queue(&queued_runs, [](Ptr data, Ptr, Int) { ++*static_cast<std::atomic<Int> *>(data); }, nullptr);
      std::this_thread::yield();
    }
  });
  static constexpr Int MaxThreads[] = {-1, 2, 3, 5, 9};
  for (Int round = 0; round < 40; round++) {
    Int max_threads = MaxThreads[round % 5];
    // Six workers and the caller make 7 indexes at most: -1 and 9 both give 7, while 2, 3 and 5
    // stand as they are. The record is made with just this many, so an index at or above the limit
    // shows up in bad_index.
    Int limit = max_threads < 0 ? 7 : max_threads < 7 ? max_threads : 7;
    Job job(5000, limit);
    pool.process(5000, Job::Hit, &job, max_threads);
    EXPECT_EQ(job.wrongHits(), 0) << round;
    EXPECT_EQ(job.bad_index, 0) << round;
    EXPECT_EQ(job.shared_index, 0) << round;
  }
  // On a loaded machine the feeder may not have run yet: the queued calls must still come through.
  while (queued_runs == 0) std::this_thread::yield();
  done = true;
  feeder.join();
  // Calls still queued point to queued_runs, which is destroyed before the pool, so they have to
  // finish here.
  pool.wait();
}

TEST(ThreadPoolThreaded, ElementJobsPassArrayAndContainerElements) {
  ThreadPool pool;
  pool.create(true, 3);
  constexpr Int Elms = 777;
  std::vector<Int> values(Elms, 1);
  std::vector<Int *> pointers(Elms);
  for (Int i = 0; i < Elms; i++) pointers[i] = &values[i];
  auto twice = [](Ptr elm, Ptr, Int) { *static_cast<Int *>(elm) *= 2; };
  pool.process(values.data(), Elms, Int(sizeof(Int)), twice, nullptr);
  // The final true makes the job pass the pointer held in each array element instead of the
  // element's address. Both jobs thus double the same values: 1 becomes 2, then 4.
  pool.process(pointers.data(), Elms, Int(sizeof(Int *)), twice, nullptr, -1, true);
  for (Int i = 0; i < Elms; i++) EXPECT_EQ(values[i], 4) << i;

  Memb<Int> memb(16);
  Memx<Int> memx(16);
  for (Int i = 0; i < 300; i++) {
    memb.add(1);
    memx.add(1);
  }
  // The removal leaves memx shorter than memb, so its check below runs to elms() and not to 300.
  memx.removeValid(7);
  pool.process(memb, twice, nullptr);
  pool.process(memx, twice, nullptr, 2);
  for (Int i = 0; i < 300; i++) EXPECT_EQ(memb[i], 2) << i;
  for (Int i = 0; i < memx.elms(); i++) EXPECT_EQ(memx[i], 2) << i;
}

// Each pair holds the flag for create and the log it must lead to: true runs the waiting calls
// first in, first out, and false runs the last one queued first.
class ThreadPoolOrderThreaded : public testing::TestWithParam<std::pair<Bool, const char *>> {};

TEST_P(ThreadPoolOrderThreaded, WaitingCallsRunInQueueOrder) {
  auto [ordered, expected] = GetParam();
  ThreadPool pool;
  pool.create(ordered, 1);
  Blocker blocker;
  pool.queue(&blocker, Block, nullptr);
  blocker.started.wait();  // the one worker is busy: A, B and C wait together
  std::string log;
  for (const char *letter : {"A", "B", "C"}) pool.queue(const_cast<char *>(letter), Append, &log);
  blocker.release.on();
  pool.wait();
  EXPECT_EQ(log, expected);
}
INSTANTIATE_TEST_SUITE_P(FirstInOrLastIn, ThreadPoolOrderThreaded,
                         testing::Values(std::make_pair(true, "ABC"), std::make_pair(false, "CBA")));

TEST(ThreadPoolThreaded, WaitForACallReturnsOnceItIsNeitherQueuedNorRunning) {
  ThreadPool pool;
  pool.create(true, 2);
  Int data = 0;
  // Waiting for a call the pool does not hold, or for a null function, has to return; otherwise
  // the test hangs here.
  pool.wait(&data, Append, nullptr);  // never queued
  pool.wait(nullptr, nullptr, nullptr);
  std::atomic<Bool> ran{false};
  auto set = [](Ptr data, Ptr, Int) { static_cast<std::atomic<Bool> *>(data)->store(true); };
  pool.queue(&ran, set, nullptr);
  pool.wait(&ran, set, nullptr);
  EXPECT_TRUE(ran);
}

TEST(ThreadPoolThreaded, CancelRemovesWaitingCallsOnly) {
  ThreadPool pool;
  pool.create(true, 1);
  Blocker blocker;
  pool.queue(&blocker, Block, nullptr);
  blocker.started.wait();
  std::string log;
  char x[] = "X", y[] = "Y", z[] = "Z";
  pool.queue(x, Append, &log);
  pool.queue(y, Append, &log);
  pool.queue(x, Append, &log);
  pool.queue(z, Append, &log);
  EXPECT_EQ(pool.queued(), 5);  // four waiting, one running
  EXPECT_TRUE(pool.busy());
  // x was queued twice and one cancel takes out both, so the count falls from 5 to 3: the running
  // call, y and z.
  pool.cancel(x, Append, &log);
  pool.cancel(&blocker, Block, nullptr);  // running: not affected
  EXPECT_EQ(pool.queued(), 3);
  blocker.release.on();
  pool.wait();
  EXPECT_EQ(log, "YZ");
  EXPECT_FALSE(pool.busy());
  EXPECT_EQ(pool.queued(), 0);

  pool.queue(&blocker, Block, nullptr);
  blocker.started.wait();
  pool.queue(x, Append, &log);
  // Without arguments cancel drops the waiting x, so the log stays as it was. The running call
  // still needs its release before wait can return.
  pool.cancel();
  blocker.release.on();
  pool.wait();
  EXPECT_EQ(log, "YZ");
}

TEST(ThreadPoolThreaded, SeveralThreadsWaitOnOnePoolAtOnce) {
  ThreadPool pool;
  pool.create(false, 3);
  std::atomic<Int> runs{0};
  auto count = [](Ptr data, Ptr, Int) { ++*static_cast<std::atomic<Int> *>(data); };
  for (Int i = 0; i < 200; i++) pool.queue(&runs, count, nullptr);
  std::vector<std::thread> waiters;
  // A waiter left asleep because another thread used up the signal would keep the join below from
  // returning.
  for (Int i = 0; i < 3; i++) waiters.emplace_back([&] { pool.wait(); });
  Job job(20000, 4);
  pool.process(20000, Job::Hit, &job, -1);  // its own wait shares the signal with the waiters
  for (auto &w : waiters) w.join();
  EXPECT_EQ(runs, 200);
  EXPECT_EQ(job.wrongHits(), 0);
  EXPECT_EQ(job.shared_index, 0);
}

TEST(ThreadPoolThreaded, RecreateAndDeleteEndTheWorkers) {
  ThreadPool pool;
  // Each create replaces the workers of the one before. The job needs one index more than there
  // are workers, for the caller, so 0 workers still leaves index 0.
  for (Int threads : {2, 5, 0, 3}) {
    pool.create(true, threads);
    EXPECT_EQ(pool.threads(), threads);
    Job job(100, threads + 1);
    pool.process(100, Job::Hit, &job);
    EXPECT_EQ(job.wrongHits(), 0);
  }
  pool.del();
  EXPECT_EQ(pool.threads(), 0);
}
