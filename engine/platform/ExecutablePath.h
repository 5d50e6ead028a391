#pragma once
// The full path of a program's file: the running one's, or another process's.
#include "string/Str.h"

namespace XN {
// The path the system gives for the process's executable (/proc/self/exe). Empty when it
// cannot be read, or when the engine's text cannot hold it exactly (bytes that are not UTF-8,
// characters beyond U+FFFF): a path that named another file would be worse than none.
Str ExecutablePath();
// The same for the process pid (/proc/PID/exe); also empty for a process that has ended or
// whose executable the system does not show to this user. A file deleted or replaced while the
// process runs has " (deleted)" after its path.
Str ProcessName(UInt pid);
}  // namespace XN
