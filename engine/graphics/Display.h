#pragma once
// The global display object D. So far it holds the display lock, taken by every thread that
// calls the graphics device; caches and maps release it while they wait for their own lock.
#include "memory/SyncLock.h"

namespace XN {
class Display {
 public:
  SyncLock lock;  // the display lock
};
extern Display D;

// Called by every engine thread just before it ends; the device keeps no per-thread state
// that would need releasing, so it does nothing.
void ThreadEndGpuUse();
}  // namespace XN
