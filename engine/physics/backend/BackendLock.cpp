/*
 * Makes the backend's lock and lets body accesses go without it under the engine's lock.
 */
#include "physics/backend/BackendLock.h"

#include <atomic>

namespace XN::Backend {
namespace {
std::atomic<ReadWriteLock *> cover_lock{nullptr};
}  // namespace

SyncLock &Lock() {
  static SyncLock lock;
  return lock;
}

void CoverLock(ReadWriteLock *lock) { cover_lock.store(lock, std::memory_order_release); }

BodyLocker::BodyLocker(Access access) {
  const ReadWriteLock *cover = cover_lock.load(std::memory_order_acquire);
  // Kept so that the destructor releases only a lock this constructor took.
  taken_ = !cover || !(access == READ ? cover->owned() : cover->writing());
  if (taken_) Lock().on();
}
}  // namespace XN::Backend
