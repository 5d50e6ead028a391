#pragma once
// Thread: every thread the engine starts. The thread sets the floating-point mode, then calls
// its function over and over until the function returns false or a stop is requested.
//
// A thread is created suspended and runs once resumed; pause asks it to suspend itself before
// its next call. A thread is never terminated from outside: a thread that does not end within
// the time given to del (or that kill lets go) is detached and keeps running with its stop
// request set until its function returns. Its body keeps using this record until it ends, so
// the record must not move while a thread exists, and destroying it (or creating a new thread
// on it) waits for such a body to end.
//
// A body can also be borrowed: run on a parked system thread (thread/ParkedThreads.h) instead of
// one of its own, with every control below the same. Bodies started one after another then skip
// a system thread's start and end.
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "base/Types.h"

namespace XN {
// Stack of every engine thread. More than the 1 MiB of 32-bit days: 64-bit frames are larger
// and bodies hold 64 KiB inline temporaries; only touched pages cost memory.
constexpr Int ThreadStackSize = 4 << 20;

class Thread {
 public:
  using Func = Bool (*)(Thread &thread);

  Thread() = default;
  Thread(Func func, Ptr user = nullptr, Int priority = 0, Bool paused = false) { create(func, user, priority, paused); }
  ~Thread() { del(); }
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;

  // Ends any earlier thread of this record (waiting without limit), then starts func with
  // user. With paused the thread stays suspended until resume. A null func gives true and no
  // thread; false when the system cannot create the thread (the record stays empty).
  Bool create(Func func, Ptr user = nullptr, Int priority = 0, Bool paused = false);
  // As create at normal priority, but the body runs on a parked thread, or on a new one that
  // parks once the body ends. A thread whose body changed its priority ends with the body.
  Bool borrow(Func func, Ptr user = nullptr, Bool paused = false);
  // Requests a stop and waits up to time milliseconds (negative: without limit) for the body
  // to end, then empties the record. A body still running after the time is logged and
  // detached; it keeps its stop request.
  void del(Int time = -1);
  void stop();    // requests a stop and resumes the thread, so it ends at its next check
  void pause();   // asks a running thread to suspend itself before its next call
  void resume();  // cancels a pause request and resumes a suspended thread
  // Resumes the thread and waits up to time milliseconds (negative: without limit) for it to
  // end; false only on time-out. True at once when no body is running.
  Bool wait(Int time = -1);
  // Requests a stop and lets the thread go without waiting for it (it is never terminated).
  void kill();
  // -2 lowest .. 2 highest (clamped); applied while the thread runs. Best effort: raising it
  // needs the right to, and is skipped without.
  void priority(Int priority);

  Int priority() const;
  Ptr user() const { return user_; }
  Bool created() const { return has_handle_; }  // the record owns a thread, or has borrowed one
  Bool active() const { return active_.load(std::memory_order_acquire); }  // its body has not ended
  Bool suspended() const;
  Bool wantStop() const { return stop_requested_.load(std::memory_order_acquire); }

 private:
  friend class ParkedThreads;
  static void *Body(void *record);
  Bool start(Func func, Ptr user, Bool borrowed, Bool suspended);
  // Runs the body on the calling thread until it ends; true when the thread kept its normal
  // priority throughout, so it may run another body.
  Bool run();
  Bool pausePoint();
  void requestStop();
  void release();  // lets the system thread go without waiting for it
  void resumeLocked();
  void applyPriorityLocked();
  void reset();

  Ptr user_ = nullptr;
  std::atomic<Bool> stop_requested_{false};
  std::atomic<Bool> pause_requested_{false};
  std::atomic<Bool> active_{false};
  Bool suspended_ = false;  // the body waits at its gate while set
  Int priority_ = 0;
  Bool reniced_ = false;  // the body ran at another priority than normal at some point
  UInt tid_ = 0;  // the body's thread id, 0 until it has started
  Bool has_handle_ = false;
  Bool borrowed_ = false;  // the body runs on a parked thread: there is no handle to join
  pthread_t handle_{};
  Func func_ = nullptr;
  // Guard suspended_, priority_, tid_ and the pause request; the condition wakes the gate and
  // the waiters for the body's end.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
};
}  // namespace XN
