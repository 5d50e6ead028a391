#pragma once
// CallQueue: calls handed to a later, known point of execution. Code queues a function (with
// or without a user pointer); the queue's owner runs everything queued when it reaches its
// update point (the application's main loop once a frame, the GUI for its own callbacks).
//
// An update runs the calls queued before it began: calls queued meanwhile, also by the calls
// themselves, wait for the next update. All plain calls of one update run before all calls
// with a user pointer, each kind in the order queued. The plain operations are for the
// owner's thread; other threads use the Locked ones.
#include "memory/Memc.h"
#include "thread/SyncLock.h"

namespace XN {
using QueueFunc = void (*)();
using QueueUserFunc = void (*)(Ptr user);

// A call with a user pointer; equal when both fields are.
struct CallQueueCall {
  QueueUserFunc func;
  Ptr user;

  Bool operator==(const CallQueueCall &other) const = default;
};

class CallQueue {
 public:
  // Append the call; a null func is ignored.
  void add(QueueFunc func);
  void add(QueueUserFunc func, Ptr user);
  void addLocked(QueueFunc func);
  void addLocked(QueueUserFunc func, Ptr user);
  // Append the call unless an equal one is pending. The pair form gives the index of the
  // pending or new entry, or 0 for a null func (nothing added).
  void include(QueueFunc func);
  Int include(QueueUserFunc func, Ptr user);
  void includeLocked(QueueFunc func);
  Int includeLocked(QueueUserFunc func, Ptr user);
  // Remove every equal call not yet run, keeping the order of the others: the pending ones and,
  // during an update, those of the update still to come (so an object deleted by one call can
  // take its own calls out of the same update).
  void exclude(QueueFunc func);
  void exclude(QueueUserFunc func, Ptr user);
  void excludeLocked(QueueFunc func);
  void excludeLocked(QueueUserFunc func, Ptr user);

  void update();
  // Runs the update under the lock (the calls may queue more with the Locked operations on
  // this thread); takes the lock only when something is pending.
  void updateLocked();

  void del();  // frees the lists
  void delLocked();

 private:
  Memc<QueueFunc> &pendingFuncs() { return funcs_[pending_]; }
  Memc<CallQueueCall> &pendingCalls() { return calls_[pending_]; }
  void counted();

  // Pending and running lists of each kind; an update swaps their roles.
  Memc<QueueFunc> funcs_[2];
  Memc<CallQueueCall> calls_[2];
  Int pending_ = 0;        // which of the two is pending
  Int running_ = -1;       // which of the two an update is running, -1 outside updates
  Int next_func_ = 0, next_call_ = 0;  // the running lists' next entries
  Int pending_count_ = 0;  // entries of both pending lists, atomic: updateLocked reads it unlocked
  SyncLock lock_;
};
}  // namespace XN
