/*
 * Runs submitted tasks on worker threads that share one locked queue and one event. Taking a task
 * advances head_ instead of shifting the array, which is emptied once head_ reaches its end. A
 * worker that leaves tasks behind sets the event again, passing the wake along.
 */
#include "physics/backend/JobPool.h"

namespace XN::Backend {
JobPool::JobPool(Int workers) {
  for (Int i = 0; i < workers; i++) {
    Thread *t = new Thread;
    workers_.add(t);
    t->create(WorkerBody, this);
  }
}

JobPool::~JobPool() {
  // Stop is requested before the events are set, so a worker they wake finds the request and
  // leaves.
  for (Thread *t : workers_) t->stop();
  lock_.on();
  for (Int i = queue_.elms(); --i >= head_;) queue_[i]->release();
  queue_.clear();
  head_ = 0;
  lock_.off();
  for (Int i = 0; i < workers_.elms(); i++) event_.on();
  for (Thread *t : workers_) delete t;  // waits for its body to end
  workers_.clear();
}

void JobPool::submit(Task *task) {
  if (!task) return;
  if (workers_.elms() == 0) {
    task->run();
    task->release();
    return;
  }
  lock_.on();
  queue_.add(task);
  lock_.off();
  event_.on();
}

Bool JobPool::WorkerBody(Thread &thread) { return static_cast<JobPool *>(thread.user())->work(thread); }

Bool JobPool::work(Thread &thread) {
  lock_.on();
  if (head_ == queue_.elms()) {
    lock_.off();
    event_.wait();
    lock_.on();
  }
  // Stays null when another worker emptied the queue during the wait.
  Task *task = nullptr;
  if (head_ < queue_.elms()) {
    task = queue_[head_++];
    if (head_ == queue_.elms()) {
      queue_.clear();
      head_ = 0;
    } else {
      event_.on();  // more tasks wait: wake the next worker
    }
  }
  lock_.off();
  if (task) {
    task->run();
    task->release();
  }
  if (thread.wantStop()) {
    event_.on();  // let the next stopping worker wake too
    return false;
  }
  return true;
}
}  // namespace XN::Backend
