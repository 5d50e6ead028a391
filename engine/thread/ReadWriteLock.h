#pragma once
// ReadWriteLock: many readers or one writer. Reads are re-entrant per thread, and a thread that
// holds read locks may also take the write lock (its own reads do not block it); the writer may
// read too. Two threads that both hold read locks and both ask for the write lock wait for each
// other forever: a reader that may write must not wait for the write lock while another such
// reader can.
//
// Costs without contention: a thread's first read takes one atomic exchange, on an entry of its
// own that writers can see (nested reads are counted there by the thread alone), and its leave a
// plain store; a write takes two atomic operations on the writer's word (its thread id, taken by
// a compare-and-swap and given back by an exchange). So short reads and writes in hot paths stay
// cheap. A writer looks through every thread's entries for readers of its lock.
//
// Waiting: readers and writers that meet a writer sleep on its word until it leaves; a writer
// that meets readers sleeps until the last one leaves (or at most a millisecond: a reader that
// leaves just as the writer comes may not see it to wake it).
#include <atomic>

#include "thread/SyncEvent.h"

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
  // Another thread holds a read of this lock.
  Bool othersRead() const;

  std::atomic<UInt> writer_{0};  // thread id of the writer, 0 when none: the writers' lock word
  Int write_depth_ = 0;          // entries of the writer (its own field)
  SyncEvent reader_left_;        // signalled when a reader leaves while a writer is there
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
