#include "thread/ThreadPool.h"

#include <algorithm>
#include <cassert>

#include "base/Atomic.h"

namespace XN {
namespace {
// A worker's part in the running job. The caller assigns workers 0..used-2; a worker enters
// the job only from Assigned, and the caller, once every element is taken, withdraws the
// assignments nobody took up and waits for the workers inside to leave. No worker can then
// carry its index into a later job.
enum JobState : Int { JobIdle, JobAssigned, JobWorking };
}  // namespace

void ThreadPool::create(Bool ordered, Int threads) {
  del();
  ordered_ = ordered;
  workers_.setNum(threads);
  for (ThreadPoolWorker &worker : workers_) worker.pool = this;
  // A worker whose thread cannot be created takes no part: the caller does its share of jobs.
  for (Int w = workers_.elms() - 1; w >= 0; w--)
    if (workers_[w].thread.create(WorkerFunc, &workers_[w])) running_++;
}

void ThreadPool::del() {
  delThreads();
  calls_.del();
}

void ThreadPool::delThreads() {
  assert(AtomicGet(total_) == 0 && "ThreadPool::delThreads while a job runs on the pool");
  for (Int w = workers_.elms() - 1; w >= 0; w--) {
    ThreadPoolWorker &worker = workers_[w];
    worker.thread.stop();
    worker.wake.on();
    worker.thread.del();
  }
  workers_.del();
  running_ = 0;
}

Bool ThreadPool::WorkerFunc(Thread &thread) {
  ThreadPoolWorker &worker = *static_cast<ThreadPoolWorker *>(thread.user());
  ThreadPool &pool = *worker.pool;
  Int index = Int(&worker - pool.workers_.data());
  Bool worked = false;
  if (AtomicCAS(worker.job, JobAssigned, JobWorking)) {
    pool.takeElements(index, &thread);
    AtomicSet(worker.job, JobIdle);
    pool.signalFinished();
    if (thread.wantStop()) return false;
    worked = true;
  }
  if (pool.runQueuedCall(worker, index)) {
    if (thread.wantStop()) return false;
    worked = true;
  }
  if (!worked) worker.wake.wait();
  return true;
}

// Takes elements of the running job until none is left (or the thread is asked to stop).
// Elements go out in increasing order overall.
void ThreadPool::takeElements(Int thread_index, const Thread *thread) {
  for (Int old; (old = __atomic_fetch_sub(&left_, 1, __ATOMIC_ACQ_REL)) > 0;) {
    func_(total_ - old, user_, thread_index);
    if (thread && thread->wantStop()) return;
  }
}

// Runs one queued call (the first when ordered, else the last); false when none is queued.
Bool ThreadPool::runQueuedCall(ThreadPoolWorker &worker, Int index) {
  ThreadPoolCall call;
  {
    SyncLocker lock(calls_lock_);
    if (!calls_.elms()) return false;
    Int i = ordered_ ? 0 : calls_.elms() - 1;
    call = worker.call = calls_[i];
    calls_.remove(i, true);
  }
  call.func(call.data, call.user, index);
  {
    SyncLocker lock(calls_lock_);
    worker.call = {};
  }
  signalFinished();
  return true;
}

void ThreadPool::process(Int elms, IndexFunc func, Ptr user, Int max_threads) {
  Int limit = max_threads < 0 ? threads() + 1 : std::min(threads() + 1, max_threads);
  Int used = std::min(elms, limit);
  if (used < 2) {
    for (Int i = 0; i < elms; i++) func(i, user, 0);
    return;
  }
  SyncLocker lock(process_lock_);
  func_ = func;
  user_ = user;
  total_ = elms;
  __atomic_store_n(&left_, elms, __ATOMIC_RELEASE);
  for (Int w = used - 2; w >= 0; w--) {
    AtomicSet(workers_[w].job, JobAssigned);
    workers_[w].wake.on();
  }
  takeElements(used - 1, nullptr);
  // Every element is taken; the job is done when no assigned worker is still inside it.
  for (Int w = used - 2; w >= 0; w--) {
    Int &job = workers_[w].job;
    waitFinished([&] { return AtomicCAS(job, JobAssigned, JobIdle) || AtomicGet(job) == JobIdle; });
  }
  func_ = nullptr;
  user_ = nullptr;
  total_ = 0;
}

template <typename Source>
void ThreadPool::processElms(const Source &source, Int elms, ElmFunc func, Ptr user, Int max_threads, Bool pointers) {
  ElmCall<Source> call{source, pointers, func, user};
  process(elms, ElmCall<Source>::Call, &call, max_threads);
}

void ThreadPool::process(Ptr data, Int elms, Int stride, ElmFunc func, Ptr user, Int max_threads, Bool pointers) {
  processElms(RawArray{data, stride}, elms, func, user, max_threads, pointers);
}

void ThreadPool::process(const _Memb &memb, ElmFunc func, Ptr user, Int max_threads) {
  processElms(memb, memb.elms(), func, user, max_threads, false);
}

void ThreadPool::process(const _Memx &memx, ElmFunc func, Ptr user, Int max_threads) {
  processElms(memx, memx.elms(), func, user, max_threads, false);
}

void ThreadPool::queue(Ptr data, PoolFunc func, Ptr user) {
  if (!func) return;
  if (!running_) return func(data, user, 0);
  {
    SyncLocker lock(calls_lock_);
    calls_.add(ThreadPoolCall{data, user, func});
  }
  for (ThreadPoolWorker &worker : workers_) worker.wake.on();
}

void ThreadPool::cancel(Ptr data, PoolFunc func, Ptr user) {
  ThreadPoolCall call{data, user, func};
  SyncLocker lock(calls_lock_);
  for (Int i = calls_.elms() - 1; i >= 0; i--)
    if (calls_[i] == call) calls_.remove(i, true);
}

void ThreadPool::cancel() {
  SyncLocker lock(calls_lock_);
  calls_.clear();
}

// Whether the call is queued or running; the caller holds the calls lock.
Bool ThreadPool::hasCall(const ThreadPoolCall &call) {
  for (const ThreadPoolCall &queued : calls_)
    if (queued == call) return true;
  for (const ThreadPoolWorker &worker : workers_)
    if (worker.call == call) return true;
  return false;
}

void ThreadPool::wait(Ptr data, PoolFunc func, Ptr user) {
  if (!func) return;  // never queued; an idle worker's empty call must not match it
  ThreadPoolCall call{data, user, func};
  waitFinished([&] {
    SyncLocker lock(calls_lock_);
    return !hasCall(call);
  });
}

void ThreadPool::wait() {
  waitFinished([&] { return !busy(); });
}

Bool ThreadPool::busy() { return queued() > 0; }

Int ThreadPool::queued() {
  SyncLocker lock(calls_lock_);
  Int count = calls_.elms();
  for (const ThreadPoolWorker &worker : workers_)
    if (worker.call.func) count++;
  return count;
}

void ThreadPool::signalFinished() {
  {
    std::lock_guard<std::mutex> lock(finished_mutex_);
    finished_count_++;
  }
  finished_.notify_all();
}

template <typename Done> void ThreadPool::waitFinished(Done done) {
  for (;;) {
    UInt seen;
    {
      std::lock_guard<std::mutex> lock(finished_mutex_);
      seen = finished_count_;
    }
    if (done()) return;
    std::unique_lock<std::mutex> lock(finished_mutex_);
    finished_.wait(lock, [&] { return finished_count_ != seen; });
  }
}
}  // namespace XN
