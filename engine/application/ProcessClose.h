#pragma once
// Asking another process to close: an instance of our programs with a window gets the window's
// close request over the channel between instances (SysWindow.h), any other process SIGTERM.
// Main thread.
#include "base/Types.h"

namespace XN {
class Str;

// Nothing for 0.
void ProcessClose(UInt pid);
// The process ProcessFind gives.
void ProcessClose(const Str &name);
}  // namespace XN
