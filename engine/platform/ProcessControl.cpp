/*
 * Finds a process by walking ProcessList and comparing names, and kills, ranks or describes
 * processes by identifier. Killing by name is a find followed by a kill.
 */
#include "platform/ProcessControl.h"

#include <signal.h>
#include <sys/resource.h>

#include "memory/Memc.h"
#include "platform/ExecutablePath.h"
#include "platform/PathSplit.h"
#include "platform/Process.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
UInt ProcessFind(const Str &name) {
  if (!name.length()) return 0;
  Memc<UInt> ids;
  // The result can be ignored: a failed listing leaves ids empty, and 0 is returned.
  ProcessList(ids);
  Bool full = IsFullPath(name);
  for (UInt id : ids) {
    Str path = ProcessName(id);
    if (!path.length()) continue;
    if (full ? !ComparePath(path, name) : !Compare(PathBaseName(path), name)) return id;
  }
  return 0;
}

// To kill(), 0 means the caller's own process group, so a ProcessFind without a match must stop
// here.
Bool ProcessKill(UInt pid) { return pid && !kill(pid_t(pid), SIGKILL); }

Bool ProcessKill(const Str &name) { return ProcessKill(ProcessFind(name)); }

void ProcessPriority(Int level) {
  constexpr int nice_levels[5] = {19, 10, 0, -5, -10};
  // Clamps level to -2..2 and shifts it to 0..4: level 1 picks index 3, nice -5.
  Int i = level < -2 ? 0 : level > 2 ? 4 : level + 2;
  setpriority(PRIO_PROCESS, 0, nice_levels[i]);
}

Bool ProcessExePath(UInt pid, Char *buffer, Int size) {
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  Str path = ProcessName(pid);
  if (!path.length() || path.length() >= size) return false;
  for (Int i = 0; i <= path.length(); i++) buffer[i] = path[i];
  return true;
}
}  // namespace XN
