#include "thread/ReadWriteLock.h"

#include "thread/ThreadId.h"

namespace XN {
namespace {
// The read locks this thread holds, per lock: few locks at a time, so a short list.
struct HeldReads {
  const ReadWriteLock *lock;
  Int count;
};
constexpr Int HeldLocksMax = 32;
thread_local HeldReads held[HeldLocksMax];
thread_local Int held_count = 0;

// The entry of lock in held, -1 when this thread holds no read of it.
Int Find(const ReadWriteLock *lock) {
  for (Int i = held_count; --i >= 0;)
    if (held[i].lock == lock) return i;
  return -1;
}
}  // namespace

void ReadWriteLock::enterRead() {
  Int entry = Find(this);
  if (entry >= 0) {
    held[entry].count++;  // a nested read never waits behind a writer
    return;
  }
  // More distinct locks than the list holds would be a design fault: stop at once.
  if (held_count >= HeldLocksMax) __builtin_trap();
  held[held_count++] = {this, 1};
  UInt me = GetThreadId();
  for (;;) {
    readers_.fetch_add(1);
    UInt writer = writer_.load();
    if (!writer || writer == me) return;
    // A writer is there or coming: step back, let it know, and wait until it leaves.
    readers_.fetch_sub(1);
    changed_.on();
    write_lock_.on();
    write_lock_.off();
  }
}

void ReadWriteLock::leaveRead() {
  Int entry = Find(this);
  if (entry < 0 || --held[entry].count > 0) return;
  held[entry] = held[--held_count];
  readers_.fetch_sub(1);
  if (writer_.load()) changed_.on();
}

void ReadWriteLock::enterWrite() {
  write_lock_.on();
  if (write_depth_++ > 0) return;
  writer_.store(GetThreadId());
  // Wait until the only reader left is this thread itself.
  Int mine = Find(this) >= 0 ? 1 : 0;
  while (readers_.load() != mine) changed_.wait();
}

void ReadWriteLock::leaveWrite() {
  // A reader that still sees the old id steps back and waits on write_lock_, so a release
  // store is enough here (no fence).
  if (--write_depth_ == 0) writer_.store(0, std::memory_order_release);
  write_lock_.off();
}

// Only the writer itself stores its id, and it is back from enterWrite (every other reader
// gone) before it can ask.
Bool ReadWriteLock::writing() const { return writer_.load(std::memory_order_relaxed) == GetThreadId(); }
Bool ReadWriteLock::owned() const { return Find(this) >= 0 || writing(); }
}  // namespace XN
