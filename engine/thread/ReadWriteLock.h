#pragma once
// ReadWriteLock: many readers or one writer. Reads are re-entrant per thread, and a thread that
// holds read locks may also take the write lock (its own reads do not block it); the writer may
// read too. Two threads that both hold read locks and both ask for the write lock wait for each
// other forever: a reader that may write must not wait for the write lock while another such
// reader can.
//
// A thread's first read costs two atomic operations while no writer is there (nested reads are
// counted per thread, in thread-local storage), so short reads in hot paths stay cheap.
#include <atomic>

#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"

namespace XN {
class ReadWriteLock {
 public:
  void enterRead();
  void leaveRead();
  void enterWrite();
  void leaveWrite();
  // The calling thread holds the lock for writing; for reading or writing.
  Bool writing() const;
  Bool owned() const;

 private:
  std::atomic<Int> readers_{0};   // threads holding read locks, each counted once
  std::atomic<UInt> writer_{0};   // thread id of the writer, 0 when none
  Int write_depth_ = 0;           // entries of the writer (its own field)
  SyncLock write_lock_;           // held by the writer; passed briefly by readers that met one
  SyncEvent changed_;             // signalled when a reader leaves while a writer is there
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
