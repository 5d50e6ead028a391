/*
 * Wraps a list whose element size is given at run time so that several threads can change it. Each
 * changing method holds the lock until the list's own method has returned. Two calls in a row are
 * still two separate steps: an index obtained from index or binarySearch may be out of date by the
 * time it reaches remove.
 */
#pragma once
// MemcLocked: a Memc that takes its own lock around each single operation. An element address
// it returns is not protected after the call.
#include "memory/Memc.h"
#include "thread/SyncLock.h"

namespace XN {
class MemcLocked {
 public:
  MemcLocked(Int elm_size, ElmNew create, ElmDel destroy) : memc_(elm_size, create, destroy) {}

  // The guard is destroyed after the return value is computed, so the result is taken under the
  // lock.
  Int addNum(Int num) { SyncLocker l(lock_); return memc_.addNum(num); }
  Bool binarySearch(CPtr value, Int &index, ElmCompare compare) { SyncLocker l(lock_); return memc_.binarySearch(value, index, compare); }
  void clear() { SyncLocker l(lock_); memc_.clear(); }
  void del() { SyncLocker l(lock_); memc_.del(); }
  Int index(CPtr elm) { SyncLocker l(lock_); return memc_.index(elm); }
  void moveElm(Int elm, Int new_index) { SyncLocker l(lock_); memc_.moveElm(elm, new_index); }
  void randomizeOrder() { SyncLocker l(lock_); memc_.randomizeOrder(); }
  void remove(Int i, Bool keep_order = false) { SyncLocker l(lock_); memc_.remove(i, keep_order); }
  void removeData(CPtr elm, Bool keep_order = false) { SyncLocker l(lock_); memc_.removeData(elm, keep_order); }
  void removeLast() { SyncLocker l(lock_); memc_.removeLast(); }
  void reverseOrder() { SyncLocker l(lock_); memc_.reverseOrder(); }
  void rotateOrder(Int offset) { SyncLocker l(lock_); memc_.rotateOrder(offset); }
  void setNum(Int num) { SyncLocker l(lock_); memc_.setNum(num); }
  void setNumZero(Int num) { SyncLocker l(lock_); memc_.setNumZero(num); }
  void sort(ElmCompare compare) { SyncLocker l(lock_); memc_.sort(compare); }
  void swapOrder(Int i, Int j) { SyncLocker l(lock_); memc_.swapOrder(i, j); }

  // This and operator[] read without taking the lock; a loop over the elements while other threads
  // may change them needs lock() held around it.
  Int elms() const { return memc_.elms(); }
  Ptr operator[](Int i) const { return memc_[i]; }
  SyncLock &lock() { return lock_; }

 private:
  _Memc memc_;
  SyncLock lock_;
};
}  // namespace XN
