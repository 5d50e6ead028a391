/*
 * Builds argument arrays for spawning, and keeps a process-wide list of child pids that is polled
 * without blocking.
 */
#include "platform/SpawnSupport.h"

#include <sys/wait.h>

#include "memory/Memc.h"
#include "string/Str8.h"
#include "thread/SyncLock.h"

namespace XN {
namespace {
SyncLock UnreapedLock;
Memc<Int> Unreaped;
}  // namespace

void SpawnPointers(const Memc<Str8> &argv, Memc<Char8 *> &pointers) {
  pointers.clear();
  for (const Str8 &arg : argv) pointers.add(const_cast<Char8 *>(arg.length() ? static_cast<CChar8 *>(arg) : ""));
  pointers.add(nullptr);
}

void ReapLater(Int pid) {
  SyncLocker locker(UnreapedLock);
  Unreaped.add(pid);
}

void ReapEnded() {
  SyncLocker locker(UnreapedLock);
  // Goes backwards so a removal leaves the indexes still to visit unchanged; 0 means still
  // running.
  for (Int i = Unreaped.elms() - 1; i >= 0; i--)
    if (waitpid(Unreaped[i], nullptr, WNOHANG) != 0) Unreaped.remove(i);
}
}  // namespace XN
