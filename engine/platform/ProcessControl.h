#pragma once
// Finding, ending and ranking processes (their list, names and waiting are in Process.h and
// ExecutablePath.h; closing one politely is ProcessClose in application/). Failures are reported
// by the result only. Any thread.
#include "base/Types.h"

namespace XN {
class Str;

// The first process, in the order of ProcessList, whose executable matches name: a full path
// is compared with the process's executable path as paths (without case, '/' as '\'), any other
// name with the executable's file name without case. 0 for an empty name or no match.
UInt ProcessFind(const Str &name);
// Ends the process at once (SIGKILL): its waiter sees it killed by a signal, never a success.
// True when the signal was sent; false for 0 and processes that are gone or not this user's.
Bool ProcessKill(UInt pid);
Bool ProcessKill(const Str &name);
// This process's priority: -2 idle .. 2 high, as nice levels 19, 10, 0, -5, -10 (raising it
// needs the right to; failures are ignored).
void ProcessPriority(Int level);
// Writes the process's executable path (ProcessName) with a terminating 0 into buffer, which
// holds size characters; false, writing an empty text, when there is none or it does not fit.
Bool ProcessExePath(UInt pid, Char *buffer, Int size);
}  // namespace XN
