#include "thread/Thread.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "thread/FPUMode.h"
#include "thread/ParkedThreads.h"
#include "thread/ThreadCalls.h"
#include "thread/ThreadId.h"

namespace XN {
void *Thread::Body(void *record) {
  static_cast<Thread *>(record)->run();
  return nullptr;
}

Bool Thread::run() {
  SetFPUMode();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    tid_ = GetThreadId();
    applyPriorityLocked();  // a new thread inherits its creator's, a parked one its last body's
    changed_.wait(lock, [&] { return !suspended_; });
  }
  while (!wantStop()) {
    if (pausePoint()) continue;  // check the stop request again after a pause
    if (!func_(*this)) break;
  }
  ThreadServices.used().threadEnding();
  // The last touch of the record: whoever waits for the end may free it once this unlocks.
  std::lock_guard<std::mutex> lock(mutex_);
  const Bool normal = !reniced_;
  active_ = false;
  changed_.notify_all();
  return normal;
}

// Suspends the calling body when a pause was requested; true when it did.
Bool Thread::pausePoint() {
  if (!pause_requested_.load(std::memory_order_acquire)) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!pause_requested_) return false;
  pause_requested_ = false;
  suspended_ = true;
  changed_.wait(lock, [&] { return !suspended_; });
  return true;
}

void Thread::resumeLocked() {
  if (suspended_) {
    suspended_ = false;
    changed_.notify_all();
  }
}

void Thread::applyPriorityLocked() {
  static constexpr int Nice[5] = {10, 5, 0, -5, -10};
  // Raising needs the right to (EPERM otherwise); the thread then keeps its level.
  if (tid_) setpriority(PRIO_PROCESS, id_t(tid_), Nice[priority_ + 2]);
}

Bool Thread::create(Func func, Ptr user, Int priority, Bool paused) {
  // The body waits at its gate until its priority is applied.
  if (!start(func, user, false, true)) return false;
  if (has_handle_) {
    this->priority(priority);
    if (!paused) resume();
  }
  return true;
}

// Runs at normal priority: the body passes its gate at once unless paused.
Bool Thread::borrow(Func func, Ptr user, Bool paused) { return start(func, user, true, paused); }

Bool Thread::start(Func func, Ptr user, Bool borrowed, Bool suspended) {
  del();
  if (!func) return true;
  func_ = func;
  user_ = user;
  active_ = true;
  suspended_ = suspended;  // the body waits at its gate until resumed
  Bool ok;
  if (borrowed) {
    ok = ParkedThreads::start(*this);
  } else {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, ThreadStackSize);
    ok = pthread_create(&handle_, &attr, Body, this) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!ok) {
    active_ = false;
    reset();
    return false;
  }
  has_handle_ = true;
  borrowed_ = borrowed;
  return true;
}

void Thread::del(Int time) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (active_) {
      stop_requested_ = true;
      pause_requested_ = false;
      resumeLocked();
      if (priority_ < 0) {  // let a low thread finish quickly
        priority_ = 0;
        applyPriorityLocked();
      }
    }
  }
  if (!wait(time)) {
    std::fprintf(stderr, "Thread did not end within %d ms: left running, detached, with its stop request set\n",
                 time);
    release();
    return;
  }
  if (has_handle_ && !borrowed_) pthread_join(handle_, nullptr);
  reset();
}

void Thread::release() {
  if (has_handle_ && !borrowed_) pthread_detach(handle_);
  has_handle_ = borrowed_ = false;
}

void Thread::requestStop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stop_requested_ = true;
  pause_requested_ = false;
  resumeLocked();
}

void Thread::stop() {
  if (active()) requestStop();
}

void Thread::pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (active_ && !suspended_) pause_requested_ = true;
}

void Thread::resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (active_) {
    pause_requested_ = false;
    resumeLocked();
  }
}

Bool Thread::wait(Int time) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!active_) return true;
  pause_requested_ = false;
  resumeLocked();
  auto ended = [&] { return !active_; };
  if (time < 0) {
    changed_.wait(lock, ended);
    return true;
  }
  return changed_.wait_for(lock, std::chrono::milliseconds(time), ended);
}

void Thread::kill() {
  if (!has_handle_) return;
  if (!active()) return del();
  requestStop();
  release();
}

void Thread::priority(Int priority) {
  priority = priority < -2 ? -2 : priority > 2 ? 2 : priority;
  std::lock_guard<std::mutex> lock(mutex_);
  if (active_ && priority != priority_) {
    priority_ = priority;
    if (priority) reniced_ = true;
    applyPriorityLocked();
  }
}

Int Thread::priority() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return priority_;
}

Bool Thread::suspended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return suspended_;
}

void Thread::reset() {
  user_ = nullptr;
  stop_requested_ = false;
  pause_requested_ = false;
  suspended_ = false;
  priority_ = 0;
  reniced_ = false;
  tid_ = 0;
  has_handle_ = borrowed_ = false;
  func_ = nullptr;
}
}  // namespace XN
