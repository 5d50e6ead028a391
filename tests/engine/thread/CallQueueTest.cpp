#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "thread/CallQueue.h"
#include "thread/SyncEvent.h"

using namespace XN;

namespace {
std::string CallLog;  // what the plain calls of the single-threaded tests did
void A() { CallLog += 'A'; }
void C() { CallLog += 'C'; }
void Note(Ptr user) { CallLog += *static_cast<const char *>(user); }

CallQueue *Requeuing;
void RequeueSelf() {
  CallLog += 'R';
  Requeuing->add(RequeueSelf);
}

// Takes the calls queued after it out of the update that runs it, as an object deleted by a
// call takes out its own.
char ExcludedUser[2] = "E";
void ExcludeTheRest() {
  CallLog += 'X';
  Requeuing->exclude(Note, ExcludedUser);
  Requeuing->exclude(C);
}

class CallQueueTest : public testing::Test {
 protected:
  void SetUp() override { CallLog.clear(); }
  CallQueue queue;
  char b[2] = "B", d[2] = "D";
};
}  // namespace

TEST_F(CallQueueTest, PlainCallsRunBeforeCallsWithUserInQueueOrder) {
  queue.add(A);
  queue.add(Note, b);
  queue.add(C);
  queue.add(Note, d);
  queue.update();
  EXPECT_EQ(CallLog, "ACBD");
  queue.update();
  EXPECT_EQ(CallLog, "ACBD");  // each call ran once
}

TEST_F(CallQueueTest, NullCallsChangeNothing) {
  queue.add(QueueFunc(nullptr));
  queue.add(QueueUserFunc(nullptr), b);
  queue.addLocked(QueueFunc(nullptr));
  EXPECT_EQ(queue.include(QueueUserFunc(nullptr), b), 0);
  queue.add(A);
  queue.exclude(QueueFunc(nullptr));
  queue.exclude(QueueUserFunc(nullptr), b);
  queue.update();
  EXPECT_EQ(CallLog, "A");
}

TEST_F(CallQueueTest, ACallThatQueuesItselfRunsOncePerUpdate) {
  Requeuing = &queue;
  queue.add(RequeueSelf);
  queue.update();
  EXPECT_EQ(CallLog, "R");
  queue.update();
  EXPECT_EQ(CallLog, "RR");
  queue.exclude(RequeueSelf);
  queue.update();
  EXPECT_EQ(CallLog, "RR");
}

TEST_F(CallQueueTest, IncludeKeepsOneEntryAndExcludeRemovesEveryEqualCall) {
  queue.include(A);
  queue.include(A);
  EXPECT_EQ(queue.include(Note, b), 0);
  EXPECT_EQ(queue.include(Note, d), 1);
  EXPECT_EQ(queue.include(Note, b), 0);
  queue.update();
  EXPECT_EQ(CallLog, "ABD");

  CallLog.clear();
  queue.add(Note, b);
  queue.add(Note, d);
  queue.add(Note, b);
  queue.add(A);
  queue.add(C);
  queue.exclude(Note, b);  // the pairs only: the plain list stays
  queue.exclude(C);
  queue.update();
  EXPECT_EQ(CallLog, "AD");
}

TEST_F(CallQueueTest, ExcludeDuringAnUpdateTakesOutItsCallsStillToCome) {
  Requeuing = &queue;
  queue.add(A);
  queue.add(ExcludeTheRest);
  queue.add(C);
  queue.add(Note, b);
  queue.add(Note, ExcludedUser);
  queue.add(Note, b);
  queue.update();
  EXPECT_EQ(CallLog, "AXBB");
  queue.add(C);  // later updates are not affected
  queue.add(Note, ExcludedUser);
  queue.update();
  EXPECT_EQ(CallLog, "AXBBCE");
}

TEST_F(CallQueueTest, DelForgetsPendingCalls) {
  queue.add(A);
  queue.add(Note, b);
  queue.del();
  queue.update();
  queue.updateLocked();
  EXPECT_EQ(CallLog, "");
  queue.add(C);
  queue.updateLocked();
  EXPECT_EQ(CallLog, "C");
}

namespace {
struct Held {
  explicit Held(CallQueue &q) : queue(&q) {}
  CallQueue *queue;
  SyncEvent inside, release;
  std::atomic<Int> later{0};
};
// Runs under the queue's lock on the updating thread until released, then queues a call with
// a Locked operation (the lock is recursive).
void HoldTheLock(Ptr user) {
  Held &h = *static_cast<Held *>(user);
  h.inside.on();
  h.release.wait();
  h.queue->addLocked([](Ptr u) { static_cast<Held *>(u)->later++; }, user);
}
}  // namespace

TEST(CallQueueThreaded, UpdateLockedWithNothingPendingDoesNotTakeTheLock) {
  CallQueue queue;
  Held held(queue);
  queue.addLocked(HoldTheLock, &held);
  std::thread owner([&] { queue.updateLocked(); });
  held.inside.wait();  // the other thread holds the lock, and nothing is pending
  queue.updateLocked();  // returns at once: taking the lock would wait for the release below
  held.release.on();
  owner.join();
  EXPECT_EQ(held.later, 0);  // queued during the update: waits for the next one
  queue.updateLocked();
  EXPECT_EQ(held.later, 1);
}

TEST(CallQueueThreaded, CallsQueuedFromOtherThreadsAllRunOnTheOwner) {
  constexpr Int Threads = 4, PerThread = 2000;
  CallQueue queue;
  std::atomic<Int> ran{0};
  std::vector<std::thread> producers;
  for (Int t = 0; t < Threads; t++)
    producers.emplace_back([&] {
      for (Int i = 0; i < PerThread; i++) queue.addLocked([](Ptr u) { ++*static_cast<std::atomic<Int> *>(u); }, &ran);
    });
  while (ran < Threads * PerThread) queue.updateLocked();
  for (auto &p : producers) p.join();
  queue.updateLocked();
  EXPECT_EQ(ran, Threads * PerThread);
}
