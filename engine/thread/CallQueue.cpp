#include "thread/CallQueue.h"

#include "base/Atomic.h"

namespace XN {
namespace {
template <typename T> Int Find(const Memc<T> &list, const T &call) {
  for (Int i = 0; i < list.elms(); i++)
    if (list[i] == call) return i;
  return -1;
}

template <typename T> void RemoveAll(Memc<T> &list, const T &call) {
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i] == call) list.remove(i, true);
}
}  // namespace

void CallQueue::counted() { AtomicSet(pending_count_, pendingFuncs().elms() + pendingCalls().elms()); }

void CallQueue::add(QueueFunc func) {
  if (!func) return;
  pendingFuncs().add(func);
  counted();
}

void CallQueue::add(QueueUserFunc func, Ptr user) {
  if (!func) return;
  pendingCalls().add(CallQueueCall{func, user});
  counted();
}

void CallQueue::include(QueueFunc func) {
  if (func && Find(pendingFuncs(), func) < 0) add(func);
}

Int CallQueue::include(QueueUserFunc func, Ptr user) {
  if (!func) return 0;
  Int i = Find(pendingCalls(), CallQueueCall{func, user});
  if (i >= 0) return i;
  add(func, user);
  return pendingCalls().elms() - 1;
}

void CallQueue::exclude(QueueFunc func) {
  if (!func) return;
  RemoveAll(pendingFuncs(), func);
  counted();
}

void CallQueue::exclude(QueueUserFunc func, Ptr user) {
  if (!func) return;
  RemoveAll(pendingCalls(), CallQueueCall{func, user});
  counted();
}

void CallQueue::update() {
  Int running = pending_;
  pending_ ^= 1;
  counted();
  // Indexed loops: a call may queue more, which goes to the other lists.
  Memc<QueueFunc> &funcs = funcs_[running];
  for (Int i = 0; i < funcs.elms(); i++) funcs[i]();
  funcs.clear();
  Memc<CallQueueCall> &calls = calls_[running];
  for (Int i = 0; i < calls.elms(); i++) calls[i].func(calls[i].user);
  calls.clear();
}

void CallQueue::updateLocked() {
  if (!AtomicGet(pending_count_)) return;
  SyncLocker lock(lock_);
  update();
}

void CallQueue::del() {
  for (Int i = 0; i < 2; i++) {
    funcs_[i].del();
    calls_[i].del();
  }
  counted();
}

void CallQueue::addLocked(QueueFunc func) {
  SyncLocker lock(lock_);
  add(func);
}
void CallQueue::addLocked(QueueUserFunc func, Ptr user) {
  SyncLocker lock(lock_);
  add(func, user);
}
void CallQueue::includeLocked(QueueFunc func) {
  SyncLocker lock(lock_);
  include(func);
}
Int CallQueue::includeLocked(QueueUserFunc func, Ptr user) {
  SyncLocker lock(lock_);
  return include(func, user);
}
void CallQueue::excludeLocked(QueueFunc func) {
  SyncLocker lock(lock_);
  exclude(func);
}
void CallQueue::excludeLocked(QueueUserFunc func, Ptr user) {
  SyncLocker lock(lock_);
  exclude(func, user);
}
void CallQueue::delLocked() {
  SyncLocker lock(lock_);
  del();
}
}  // namespace XN
