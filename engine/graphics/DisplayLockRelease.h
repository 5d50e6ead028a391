#pragma once
// Leaving and retaking the display lock (D.lock) around work that must not hold it: waiting for
// another lock, or running workers that may take the display lock themselves. The lock is
// recursive, so every entry the calling thread holds is left and as many are taken again.
// Any thread; each call concerns the calling thread's own entries.
#include "base/Types.h"

namespace XN {
// Leaves every entry of the display lock the calling thread holds; returns their number.
Int DisplayLockLeave();
// Takes the display lock entries times.
void DisplayLockEnter(Int entries);

// Holds the calling thread's entries of the display lock left for its own lifetime.
class DisplayLockReleased {
 public:
  DisplayLockReleased() : entries_(DisplayLockLeave()) {}
  ~DisplayLockReleased() { DisplayLockEnter(entries_); }
  DisplayLockReleased(const DisplayLockReleased &) = delete;
  DisplayLockReleased &operator=(const DisplayLockReleased &) = delete;

 private:
  Int entries_;
};
}  // namespace XN
