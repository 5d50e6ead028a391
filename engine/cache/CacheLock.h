#pragma once
// The lock of a cache or map, with the rule that keeps it from deadlocking with the display
// lock (D.lock): a thread that holds the display lock leaves it before it waits for this lock
// and takes it back after it has left this lock. No thread ever waits for a cache or map lock
// while holding the display lock, so resource loaders that run under a cache lock may take the
// display lock.
//
// The display lock is recursive; the rule leaves all of the thread's entries of it (leaving
// only one would keep it held by a thread that entered it twice) and enters it as many times
// again afterwards.
#include "thread/SyncLock.h"

namespace XN {
class CacheLock {
 public:
  // Holds the lock, under the rule, for one operation.
  class Scope {
   public:
    explicit Scope(CacheLock &lock);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

   private:
    CacheLock &lock_;
    Int display_entries_;  // display-lock entries left by this scope
  };

  // The public lock of a cache or map, for callers that work on several elements. on leaves
  // the display lock only when the thread does not hold this lock yet, and records it; off
  // takes the display lock back when the thread no longer holds this lock.
  void on();
  void off();
  Bool owned() const { return lock_.owned(); }

 private:
  SyncLock lock_;
  Int display_released_ = 0;  // display-lock entries left by the outermost on
};
}  // namespace XN
