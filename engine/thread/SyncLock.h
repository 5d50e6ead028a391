#pragma once
// SyncLock: a recursive lock (the owning thread may enter again; each entry needs one leave).
// A lock whose constructor has not run yet, or whose destructor has run, does nothing: global
// objects built and destroyed by static initialisers may lock in any order. That relies on
// static storage being zero before construction, which `created` reads.
#include <pthread.h>

#include "base/Types.h"

namespace XN {
class SyncLock {
 public:
  SyncLock();
  ~SyncLock();
  SyncLock(const SyncLock &) = delete;
  SyncLock &operator=(const SyncLock &) = delete;

  void on();
  void off();
  Bool tryOn();
  Bool owned() const;  // the calling thread holds the lock

 private:
  pthread_mutex_t mutex_;
  UInt owner_;  // thread id of the holder, 0 when free
  Int depth_;   // entries of the holder
  Int created_;
};

// Holds a lock for its own lifetime.
class SyncLocker {
 public:
  explicit SyncLocker(SyncLock &lock) : lock_(lock) { lock_.on(); }
  ~SyncLocker() { lock_.off(); }
  SyncLocker(const SyncLocker &) = delete;
  SyncLocker &operator=(const SyncLocker &) = delete;

 private:
  SyncLock &lock_;
};

}  // namespace XN
