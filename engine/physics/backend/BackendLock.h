#pragma once
// The backend's one lock. Bullet keeps no locks of its own, so every backend call (queries
// included) runs under this recursive lock. Engine code takes it only through backend calls,
// always inside the engine's physics lock, and the backend releases it before calling back
// into user code (event dispatch). Any thread.
//
// A body's own calls may skip it: the engine's physics lock (the cover lock, once installed)
// keeps every other engine thread out of the backend while the calling thread holds it for
// writing, and while it holds it for reading the other threads inside only read (queries and
// body reads; every change to a body or the scene is made under the write lock). So a body's
// reads skip the backend lock under either hold and its changes under the write hold; calls
// made without the cover lock (the backend's own tests, shared shapes, materials, cooking)
// always take it.
#include "thread/ReadWriteLock.h"
#include "thread/SyncLock.h"

namespace XN::Backend {
SyncLock &Lock();

// Installs the engine lock that covers the engine's backend calls (null: none).
void CoverLock(ReadWriteLock *lock);

// Holds the backend lock for a body's read or change unless the cover lock already keeps the
// other threads out (see above).
class BodyLocker {
 public:
  enum Access : Byte { READ, CHANGE };
  explicit BodyLocker(Access access);
  ~BodyLocker() {
    if (taken_) Lock().off();
  }
  BodyLocker(const BodyLocker &) = delete;
  BodyLocker &operator=(const BodyLocker &) = delete;

 private:
  Bool taken_;
};
}  // namespace XN::Backend
