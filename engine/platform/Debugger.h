#pragma once
// The debugger: whether one is attached, its output channel and a breakpoint. On Linux the
// debugger's output is standard error, written only when a debugger (any tracer) is attached
// or XN_DEBUG_OUTPUT=1 asks for it, so programs stay quiet otherwise. None of these use the
// heap: the fatal paths call them.
#include "base/Types.h"

namespace XN {
// A tracer is attached to the process (TracerPid of /proc/self/status is not 0).
Bool DebuggerAttached();
// Writes the text (UTF-8) to the debugger output; nothing for null.
void DebugOutput(CChar *text);
// Stops in the attached debugger; nothing without one (the signal would end the process).
void DebugBreak();
}  // namespace XN
