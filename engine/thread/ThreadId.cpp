/*
 * Asks the kernel once per thread, then answers from thread-local storage.
 */
#include "thread/ThreadId.h"

#include <unistd.h>

namespace XN {
UInt GetThreadId() {
  static thread_local UInt id = UInt(gettid());
  return id;
}
}  // namespace XN
