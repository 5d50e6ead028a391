#pragma once
// JobPool: the backend's pool of worker threads that runs tasks in the order they were given
// (first in, first out). With no workers a task runs on the caller at once. Destroying the pool
// stops the workers: tasks still queued are released without running (last first), running
// tasks finish, and every worker is joined before the destructor returns.
//
// Ownership: the pool owns each submitted task until it has run (or was dropped) and then
// calls its release. Threads: submit from any thread; tasks run on the workers.
#include "memory/Memc.h"
#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"
#include "thread/Thread.h"

namespace XN::Backend {
struct Task {
  virtual ~Task() = default;
  virtual void run() = 0;
  virtual void release() = 0;  // called once, after run or instead of it
};

class JobPool {
 public:
  explicit JobPool(Int workers);  // workers below 0 count as 0
  ~JobPool();
  JobPool(const JobPool &) = delete;
  JobPool &operator=(const JobPool &) = delete;

  void submit(Task *task);  // null does nothing
  Int workerCount() const { return workers_.elms(); }

 private:
  static Bool WorkerBody(Thread &thread);
  Bool work(Thread &thread);

  SyncLock lock_;
  SyncEvent event_;
  Memc<Thread *> workers_;
  Memc<Task *> queue_;
  Int head_ = 0;  // the first queued task not yet taken
};
}  // namespace XN::Backend
