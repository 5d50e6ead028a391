#pragma once
// ThreadPool: persistent worker threads that sleep on their own events between uses. It runs
// jobs (one function over every index of a range or element of an array, shared by the
// workers and the calling thread, returning when all are done) and single queued calls (taken
// first-in first-out when `ordered`, last-in first-out otherwise).
//
// Thread indexes of a job: with used = min(elms, max_threads < 0 ? workers + 1 :
// min(workers + 1, max_threads)), workers 0..used-2 pass their own position and the caller
// passes used-1. Only those workers take the job's elements, so no two threads of one job
// ever share an index and every index is below used. Per-thread data sized by max_threads
// (or the worker count plus one) is enough. Queued calls pass the worker's position.
//
// delThreads, del and create must not run while a job runs on the pool.
#include <condition_variable>
#include <mutex>

#include "memory/Memc.h"
#include "memory/Mems.h"
#include "thread/ParallelCall.h"
#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"
#include "thread/Thread.h"

namespace XN {
using PoolFunc = void (*)(Ptr data, Ptr user, Int thread_index);

// A queued call, identified by all three fields together.
struct ThreadPoolCall {
  Ptr data;
  Ptr user;
  PoolFunc func;

  Bool operator==(const ThreadPoolCall &other) const = default;
};

class ThreadPool;

struct ThreadPoolWorker {
  Thread thread;
  ThreadPoolCall call{};  // the call it runs, all zero while none
  SyncEvent wake;
  Int job = 0;  // its part in the running job (ThreadPool's JobState), atomic
  ThreadPool *pool = nullptr;
};

class ThreadPool {
 public:
  ThreadPool() = default;
  ~ThreadPool() { del(); }
  ThreadPool(const ThreadPool &) = delete;
  ThreadPool &operator=(const ThreadPool &) = delete;

  void create(Bool ordered, Int threads);  // negative counts as 0
  void del();         // ends the workers and forgets queued calls
  void delThreads();  // ends every worker, last first, each after the call it runs
  Int threads() const { return workers_.elms(); }

  // Runs func over indexes 0..elms-1; max_threads counts the caller, negative: all workers
  // plus the caller.
  void process(Int elms, IndexFunc func, Ptr user, Int max_threads = -1);
  // The same over an array (element i at data + i * stride; with pointers set, func gets the
  // pointer stored in the element), over a Memb, and over the valid elements of a Memx.
  void process(Ptr data, Int elms, Int stride, ElmFunc func, Ptr user, Int max_threads = -1, Bool pointers = false);
  void process(const _Memb &memb, ElmFunc func, Ptr user, Int max_threads = -1);
  void process(const _Memx &memx, ElmFunc func, Ptr user, Int max_threads = -1);

  // Queues func(data, user, worker index); without running workers it runs here at once.
  // A null func queues nothing.
  void queue(Ptr data, PoolFunc func, Ptr user);
  void cancel(Ptr data, PoolFunc func, Ptr user);  // removes every equal queued call
  void cancel();                                    // removes all queued calls
  void wait(Ptr data, PoolFunc func, Ptr user);  // until the call is neither queued nor running
  void wait();                                   // until no call is queued or running
  Bool busy();
  Int queued();  // queued calls plus the calls workers run

 private:
  static Bool WorkerFunc(Thread &thread);
  template <typename Source> void processElms(const Source &source, Int elms, ElmFunc func, Ptr user, Int max_threads, Bool pointers);
  void takeElements(Int thread_index, const Thread *thread);
  Bool runQueuedCall(ThreadPoolWorker &worker, Int index);
  Bool hasCall(const ThreadPoolCall &call);
  void signalFinished();
  template <typename Done> void waitFinished(Done done);

  Mems<ThreadPoolWorker> workers_;
  Int running_ = 0;  // workers whose thread exists
  Memc<ThreadPoolCall> calls_;
  SyncLock calls_lock_;    // guards calls_ and the workers' current calls
  SyncLock process_lock_;  // held by the thread that runs a job, for the whole job
  Bool ordered_ = false;
  // The running job. Published by the release store of left_ and read by the workers after
  // taking an element from it.
  IndexFunc func_ = nullptr;
  Ptr user_ = nullptr;
  Int total_ = 0;
  Int left_ = 0;  // elements not yet taken, atomic
  // Signalled whenever a worker finishes job elements or a queued call. Every waiter sees
  // every signal, so several threads may wait on one pool at once.
  std::mutex finished_mutex_;
  std::condition_variable finished_;
  UInt finished_count_ = 0;
};
}  // namespace XN
