/*
 * Looks for a tracer in the process's status file and lets the answer gate both the text output
 * and the SIGTRAP; a failed look-up counts as no tracer.
 */
#include "platform/Debugger.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "string/OsText.h"
#include "base/ProcField.h"

namespace XN {
Bool DebuggerAttached() {
  ULong tracer = 0;
  return ProcField("/proc/self/status", "TracerPid", tracer) && tracer;
}

void DebugOutput(CChar *text) {
  if (!text) return;
  CChar8 *asked = std::getenv("XN_DEBUG_OUTPUT");
  if ((asked && !std::strcmp(asked, "1")) || DebuggerAttached()) WriteToFd(STDERR_FILENO, text);
}

void DebugBreak() {
  if (DebuggerAttached()) raise(SIGTRAP);
}
}  // namespace XN
