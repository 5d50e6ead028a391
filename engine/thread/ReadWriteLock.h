#pragma once
// ReadWriteLock: many readers or one writer. Reads are re-entrant per thread, and a thread that
// holds read locks may also take the write lock (its own reads do not block it). Two threads
// that both hold read locks and both ask for the write lock wait for each other forever: a
// reader that may write must not wait for the write lock while another such reader can.
#include "memory/Memc.h"
#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"

namespace XN {
struct ReadWriteLockReader {
  UInt thread_id;
  Int count;  // read locks this thread holds
};

class ReadWriteLock {
 public:
  void enterRead();
  void leaveRead();
  void enterWrite();
  void leaveWrite() { write_lock_.off(); }

 private:
  SyncLock list_lock_;   // guards readers_
  SyncLock write_lock_;  // held by the writer; passed briefly by every new reader
  SyncEvent changed_;    // signalled whenever a read lock is released
  Memc<ReadWriteLockReader> readers_;
};

// Holds the lock for reading (or writing) for its scope.
class ReadLocker {
 public:
  explicit ReadLocker(ReadWriteLock &lock) : lock_(lock) { lock_.enterRead(); }
  ~ReadLocker() { lock_.leaveRead(); }
  ReadLocker(const ReadLocker &) = delete;
  ReadLocker &operator=(const ReadLocker &) = delete;

 private:
  ReadWriteLock &lock_;
};
class WriteLocker {
 public:
  explicit WriteLocker(ReadWriteLock &lock) : lock_(lock) { lock_.enterWrite(); }
  ~WriteLocker() { lock_.leaveWrite(); }
  WriteLocker(const WriteLocker &) = delete;
  WriteLocker &operator=(const WriteLocker &) = delete;

 private:
  ReadWriteLock &lock_;
};
}  // namespace XN
