/*
 * Keeps queued calls in two pairs of lists, one pair collecting while the other runs. The add and
 * include methods append to the pending pair, and update swaps the roles, runs the plain functions
 * and then those with a user pointer, and clears what it ran. Each change of the pending lists
 * ends in counted, whose atomic total lets updateLocked return early without the lock.
 */
#include "thread/CallQueue.h"

#include "base/Atomic.h"

namespace XN {
namespace {
template <typename T> Int Find(const Memc<T> &list, const T &call) {
  for (Int i = 0; i < list.elms(); i++)
    if (list[i] == call) return i;
  return -1;
}

// Removes the equal entries from index from on.
template <typename T> void RemoveAll(Memc<T> &list, const T &call, Int from = 0) {
  // Going from the end down, a removal shifts only entries already looked at; the true keeps the
  // rest in order.
  for (Int i = list.elms() - 1; i >= from; i--)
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
  // Only the pending list is searched, so a running call can include itself again for the next
  // update.
  Int i = Find(pendingCalls(), CallQueueCall{func, user});
  if (i >= 0) return i;
  add(func, user);
  return pendingCalls().elms() - 1;
}

void CallQueue::exclude(QueueFunc func) {
  if (!func) return;
  RemoveAll(pendingFuncs(), func);
  // Entries before next_func_ have already been started; removing one would shift the list under
  // the loop in update.
  if (running_ >= 0) RemoveAll(funcs_[running_], func, next_func_);
  counted();
}

void CallQueue::exclude(QueueUserFunc func, Ptr user) {
  if (!func) return;
  const CallQueueCall call{func, user};
  RemoveAll(pendingCalls(), call);
  if (running_ >= 0) RemoveAll(calls_[running_], call, next_call_);
  counted();
}

void CallQueue::update() {
  running_ = pending_;
  pending_ ^= 1;
  // The new pending lists were cleared by the update before, so the count drops before the first
  // call runs.
  counted();
  // Indexed loops over copies of the entries: a call may queue more, which goes to the other
  // lists, and may exclude entries still to come in these.
  Memc<QueueFunc> &funcs = funcs_[running_];
  for (next_func_ = 0; next_func_ < funcs.elms();) {
    // The index moves on before the call, so an exclude made inside it starts at the entry after
    // this one.
    const QueueFunc func = funcs[next_func_++];
    func();
  }
  funcs.clear();
  Memc<CallQueueCall> &calls = calls_[running_];
  for (next_call_ = 0; next_call_ < calls.elms();) {
    const CallQueueCall call = calls[next_call_++];
    call.func(call.user);
  }
  calls.clear();
  running_ = -1;
}

void CallQueue::updateLocked() {
  // A call queued just after this read waits for the next updateLocked.
  if (!AtomicGet(pending_count_)) return;
  // Held while the calls run, so Locked operations of other threads wait until the whole update is
  // done.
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
  // The lock spans both the search and the append, so two threads cannot both add the same call.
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
