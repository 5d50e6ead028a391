#include "thread/ReadWriteLock.h"

#include <cstdlib>
#include <new>

#include "thread/ThreadId.h"

namespace XN {
namespace {
constexpr Int HeldLocksMax = 32;

// A thread's read entries: the locks it reads (null: a free entry), visible to every writer,
// and its nesting counts, its own. Entries in use lie below top, which only grows: a thread
// rarely reads more than a lock or two at once, so writers look at few entries. A record is
// never freed: a thread that ends hands it on to a later thread.
struct ThreadReads {
  std::atomic<const ReadWriteLock *> lock[HeldLocksMax] = {};
  Int count[HeldLocksMax] = {};
  std::atomic<Int> top{0};
  std::atomic<Bool> taken{true};
  ThreadReads *next = nullptr;  // set before the record is listed, never changed
};
std::atomic<ThreadReads *> all_reads{nullptr};
thread_local ThreadReads *my_reads = nullptr;

// Clears the thread's record and hands it on when the thread ends.
struct ThreadReadsRelease {
  ~ThreadReadsRelease() {
    ThreadReads *r = my_reads;
    if (!r) return;
    my_reads = nullptr;
    for (Int i = r->top.load(std::memory_order_relaxed); --i >= 0;) {
      r->lock[i].store(nullptr, std::memory_order_release);
      r->count[i] = 0;
    }
    r->taken.store(false, std::memory_order_release);
  }
};

// The calling thread's record: a free one taken over, else a new one listed.
ThreadReads &MyReads() {
  if (ThreadReads *r = my_reads) return *r;
  static thread_local ThreadReadsRelease release;
  ThreadReads *r = all_reads.load(std::memory_order_acquire);
  for (; r; r = r->next) {
    Bool free = false;
    if (!r->taken.load(std::memory_order_relaxed) && r->taken.compare_exchange_strong(free, true, std::memory_order_acquire)) break;
  }
  if (!r) {
    // Outside the engine's counted allocator: records live as long as the process, reachable
    // from the list, and are no leak for the end-of-program report.
    void *room = std::malloc(sizeof(ThreadReads));
    if (!room) __builtin_trap();
    r = new (room) ThreadReads;
    r->next = all_reads.load(std::memory_order_relaxed);
    while (!all_reads.compare_exchange_weak(r->next, r, std::memory_order_release, std::memory_order_relaxed)) {
    }
  }
  my_reads = r;
  return *r;
}

// The entry of lock in the thread's record, -1 when the thread holds no read of it.
Int Find(const ThreadReads *r, const ReadWriteLock *lock) {
  if (r)
    for (Int i = r->top.load(std::memory_order_relaxed); --i >= 0;)
      if (r->lock[i].load(std::memory_order_relaxed) == lock) return i;
  return -1;
}
}  // namespace

// Mutual exclusion rests on sequentially consistent operations on both sides: a reader puts the
// lock in its entry and then looks for a writer; a writer puts its id in the word and then looks
// through the entries; so one of the two always sees the other.
void ReadWriteLock::enterRead() {
  ThreadReads &r = MyReads();
  Int top = r.top.load(std::memory_order_relaxed), entry = Find(&r, this);
  if (entry >= 0) {
    r.count[entry]++;  // a nested read never waits behind a writer
    return;
  }
  for (entry = 0; entry < top && r.lock[entry].load(std::memory_order_relaxed); entry++) {
  }
  if (entry == top) {
    // More distinct locks than the record holds would be a design fault: stop at once.
    if (top >= HeldLocksMax) __builtin_trap();
    r.top.store(top + 1);
  }
  r.count[entry] = 1;
  UInt me = GetThreadId();
  for (;;) {
    r.lock[entry].exchange(this);
    UInt writer = writer_.load();
    if (!writer || writer == me) return;
    // A writer is there or coming: step back (waking it if it waits for this reader) and sleep
    // until it leaves.
    r.lock[entry].store(nullptr, std::memory_order_release);
    reader_left_.on();
    writer_.wait(writer);
  }
}

void ReadWriteLock::leaveRead() {
  ThreadReads *r = my_reads;
  Int entry = Find(r, this);
  if (entry < 0 || --r->count[entry] > 0) return;
  r->lock[entry].store(nullptr, std::memory_order_release);
  // A writer inside which this thread read waits for nobody.
  UInt writer = writer_.load();
  if (writer && writer != GetThreadId()) reader_left_.on();
}

Bool ReadWriteLock::othersRead() const {
  const ThreadReads *mine = my_reads;
  for (const ThreadReads *r = all_reads.load(std::memory_order_acquire); r; r = r->next) {
    if (r == mine) continue;
    for (Int i = r->top.load(); --i >= 0;)
      if (r->lock[i].load() == this) return true;
  }
  return false;
}

void ReadWriteLock::enterWrite() {
  UInt me = GetThreadId();
  if (writer_.load(std::memory_order_relaxed) == me) {
    write_depth_++;
    return;
  }
  for (UInt writer = 0; !writer_.compare_exchange_strong(writer, me); writer = 0) writer_.wait(writer);
  write_depth_ = 1;
  // Wait until no other thread reads (this thread's own reads do not count).
  while (othersRead()) reader_left_.wait(1);
}

void ReadWriteLock::leaveWrite() {
  if (--write_depth_ > 0) return;
  writer_.store(0);
  writer_.notify_all();
}

// Only the writer itself stores its id, and it is back from enterWrite (every other reader
// gone) before it can ask.
Bool ReadWriteLock::writing() const { return writer_.load(std::memory_order_relaxed) == GetThreadId(); }
Bool ReadWriteLock::owned() const { return Find(my_reads, this) >= 0 || writing(); }
}  // namespace XN
