#include "thread/ReadWriteLock.h"

#include "thread/ThreadId.h"

namespace XN {
void ReadWriteLock::enterRead() {
  UInt me = GetThreadId();
  {
    SyncLocker lock(list_lock_);
    for (Int i = readers_.elms() - 1; i >= 0; i--)
      if (readers_[i].thread_id == me) {
        readers_[i].count++;
        return;  // a nested read never waits behind a writer
      }
  }
  SyncLocker write(write_lock_);
  SyncLocker lock(list_lock_);
  readers_.add({me, 1});
}

void ReadWriteLock::leaveRead() {
  UInt me = GetThreadId();
  SyncLocker lock(list_lock_);
  for (Int i = readers_.elms() - 1; i >= 0; i--)
    if (readers_[i].thread_id == me) {
      if (--readers_[i].count <= 0) readers_.remove(i);
      changed_.on();
      return;
    }
}

void ReadWriteLock::enterWrite() {
  UInt me = GetThreadId();
  write_lock_.on();
  for (;;) {
    Bool others = false;
    {
      SyncLocker lock(list_lock_);
      for (const ReadWriteLockReader &r : readers_)
        if (r.thread_id != me) {
          others = true;
          break;
        }
    }
    if (!others) return;
    changed_.wait();
  }
}
}  // namespace XN
