/*
 * Unlocks the display lock until this thread no longer owns it, counting for relocking.
 */
#include "graphics/DisplayLockRelease.h"

#include "graphics/Display.h"

namespace XN {
Int DisplayLockLeave() {
  Int entries = 0;
  for (; D.lock.owned(); entries++) D.lock.off();
  return entries;
}

void DisplayLockEnter(Int entries) {
  for (; entries > 0; entries--) D.lock.on();
}
}  // namespace XN
