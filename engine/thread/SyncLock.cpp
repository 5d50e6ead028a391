/*
 * Adds an owner id and an entry count to a recursive pthread mutex; on, tryOn and off change both
 * only while the mutex is held.
 */
#include "thread/SyncLock.h"

#include "thread/ThreadId.h"

namespace XN {
SyncLock::SyncLock() : owner_(0), depth_(0) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
  // Comes last, so a thread that sees the flag finds the mutex ready.
  __atomic_store_n(&created_, 1, __ATOMIC_RELEASE);
}

SyncLock::~SyncLock() {
  __atomic_store_n(&created_, 0, __ATOMIC_RELEASE);
  pthread_mutex_destroy(&mutex_);
}

void SyncLock::on() {
  if (!__atomic_load_n(&created_, __ATOMIC_ACQUIRE)) return;
  pthread_mutex_lock(&mutex_);
  __atomic_store_n(&owner_, GetThreadId(), __ATOMIC_RELAXED);
  depth_++;
}

void SyncLock::off() {
  if (!__atomic_load_n(&created_, __ATOMIC_ACQUIRE)) return;
  // Cleared before the unlock; afterwards it could wipe the next holder's id.
  if (--depth_ == 0) __atomic_store_n(&owner_, 0u, __ATOMIC_RELAXED);
  pthread_mutex_unlock(&mutex_);
}

Bool SyncLock::tryOn() {
  if (!__atomic_load_n(&created_, __ATOMIC_ACQUIRE) || pthread_mutex_trylock(&mutex_)) return false;
  __atomic_store_n(&owner_, GetThreadId(), __ATOMIC_RELAXED);
  depth_++;
  return true;
}

Bool SyncLock::owned() const {
  // Relaxed is enough: no other thread stores the caller's id.
  return __atomic_load_n(&created_, __ATOMIC_ACQUIRE) && __atomic_load_n(&owner_, __ATOMIC_RELAXED) == GetThreadId();
}
}  // namespace XN
