/*
 * Closes a process through its window when ProcessWindow gives one, otherwise by signal.
 */
#include "application/ProcessClose.h"

#include <signal.h>
#include <unistd.h>

#include "application/SysWindow.h"
#include "platform/ProcessControl.h"

namespace XN {
void ProcessClose(UInt pid) {
  // kill with 0 would signal this program's own process group.
  if (!pid) return;
  SysWindow window = ProcessWindow(pid);
  if (window) WindowClose(window);
  else kill(pid_t(pid), SIGTERM);
}

void ProcessClose(const Str &name) { ProcessClose(ProcessFind(name)); }
}  // namespace XN
