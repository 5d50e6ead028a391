/*
 * Checks that the physics lock keeps scene changes and ray casts apart across threads, and that
 * JobPool runs, orders and releases its tasks. Threads or pools are finished before the final
 * totals are read. Tasks are allocated with new and delete themselves in release, whether or not
 * they ran.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "physics/backend/JobPool.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

// Writers make and release bodies under the write side of the physics lock while readers cast
// rays under the read side.
TEST(PhysicsThreaded, BodiesChangeWhileRaysQuery) {
  PhysicsWorld world;
  PhysicsWorld::Floor(Vec(50, 0.5f, 50), Vec(0, -0.5f, 0), 1);
  std::atomic<int> hits{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; i++) {
        Physics.lock.enterWrite();
        Backend::RigidActor *ball = PhysicsWorld::Ball(0.5f, Vec(float(t * 3), 2, float(i % 10)), 2);
        Physics.lock.leaveWrite();
        // The lock is given up between making and releasing the ball, so readers can cast rays
        // while it exists.
        Physics.lock.enterWrite();
        PhysicsWorld::Scene().releaseActor(ball);
        Physics.lock.leaveWrite();
      }
    });
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&hits, t] {
      for (int i = 0; i < 200; i++) {
        Backend::RayHit hit;
        Physics.lock.enterRead();
        // Only group 1 is in the mask, so balls of group 2 in a ray's path do not matter and all 4
        // x 200 rays must hit the floor.
        if (PhysicsWorld::Scene().raycast(Vec(float(t), 10, 0), Vec(0, -1, 0), 20, 1u << 1, hit)) hits++;
        Physics.lock.leaveRead();
      }
    });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(hits.load(), 800);
  EXPECT_EQ(Physics.actors(), 1);
}

namespace {
// The order vector has no lock of its own: tasks must run one at a time, and it is read only when
// none can be running.
struct RecordedTask : Backend::Task {
  std::vector<int> *order;
  std::atomic<int> *released;
  int id;
  RecordedTask(std::vector<int> *order, std::atomic<int> *released, int id) : order(order), released(released), id(id) {}
  void run() override { order->push_back(id); }
  void release() override {
    (*released)++;
    delete this;
  }
};
}  // namespace

TEST(PhysicsThreaded, JobPoolRunsInOrderAndDropsQueuedTasksWhenStopped) {
  std::vector<int> order;
  std::atomic<int> released{0};
  {
    Backend::JobPool inline_pool(0);
    EXPECT_EQ(inline_pool.workerCount(), 0);
    // Without workers submit runs and releases the task before it returns, so the results can be
    // checked at once.
    inline_pool.submit(new RecordedTask(&order, &released, 7));
    EXPECT_EQ(order, std::vector<int>{7});
    EXPECT_EQ(released.load(), 1);
  }
  order.clear();
  released = 0;
  {
    Backend::JobPool pool(1);  // one worker: tasks run one after another, first in first out
    EXPECT_EQ(pool.workerCount(), 1);
    for (int i = 0; i < 100; i++) pool.submit(new RecordedTask(&order, &released, i));
  }  // stops: what did not run is released
  EXPECT_EQ(released.load(), 100);
  // How many tasks ran before the stop is not fixed; those that did must be 0, 1, 2 and so on
  // without a gap.
  for (size_t i = 0; i < order.size(); i++) EXPECT_EQ(order[i], int(i));
  std::atomic<int> done{0};
  {
    Backend::JobPool pool(4);  // several workers: every task runs once
    struct Counting : Backend::Task {
      std::atomic<int> *done;
      explicit Counting(std::atomic<int> *done) : done(done) {}
      void run() override { (*done)++; }
      void release() override { delete this; }
    };
    // The wait below is needed because leaving the scope drops tasks still queued, which would
    // leave the count under 1000.
    for (int i = 0; i < 1000; i++) pool.submit(new Counting(&done));
    while (done.load() < 1000) std::this_thread::yield();
  }
  EXPECT_EQ(done.load(), 1000);
}
