#pragma once
// Another thread's call stack as code addresses, for the call-stack walkers (StackWalker.h).
// The thread is interrupted by a real-time signal whose handler reads the stack in that thread
// itself (glibc's backtrace) and hands the addresses over; the handler is installed for the
// process on first use and kept. A program that uses that signal for itself cannot walk other
// threads.
#include <pthread.h>

#include "base/Types.h"

namespace XN {
template <typename T> class Memc;

constexpr Int OtherThreadFramesMax = 4096;
// The signal that asks a thread for its stack: SIGRTMIN + 5.
Int OtherThreadSignal();

// Replaces frames with the thread's code addresses, innermost first: the instruction it was
// interrupted at, then the return addresses of its callers (at most OtherThreadFramesMax). One
// request at a time over the process; the caller waits for it. False, with frames empty, for
// the calling thread itself, a thread that has ended, and one that blocks the signal or does
// not answer within two seconds.
Bool OtherThreadFrames(pthread_t thread, Memc<void *> &frames);
}  // namespace XN
