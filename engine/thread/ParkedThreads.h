#pragma once
// ParkedThreads: the system threads that run borrowed Thread bodies (Thread::borrow). A thread
// whose body has ended parks, waiting for the next body, for PARK_MS; then it ends. At most
// MAX_PARKED threads park at once: a thread whose body ends while that many wait ends too, as
// does one whose body ran at another priority than normal (raising it back needs a right the
// process may not have).
//
// The threads are detached and the set is never destroyed, so a parked thread may still wait
// while the process exits. In the child of a fork no thread is parked.
#include "base/Types.h"

namespace XN {
class Thread;

class ParkedThreads {
 public:
  static constexpr Int MAX_PARKED = 8, PARK_MS = 2000;

  // Hands the body of thread (created, waiting at its gate) to a parked thread, or to a new
  // one; false when no thread is parked and none can be created.
  static Bool start(Thread &thread);

 private:
  static void *Main(void *first);
};
}  // namespace XN
