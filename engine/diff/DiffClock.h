#pragma once
// DiffClock: the millisecond clock behind the deadlines of text diffs (TextDiff.h). The base
// class is the system's clock; a test derives from it and overrides ms to make time pass as it
// likes, then points a TextDiff's `clock` at its object.
//
// The system clock is monotonic (it never jumps with changes of the wall clock) and counts
// milliseconds from its first reading in the process. It stays at 2147483646 once that is
// reached (after about 24.8 days), one below the value that means "no deadline", so deadlines
// never pass after that. It may be read from any thread.
#include "base/Types.h"

namespace XN {
struct DiffClock {
  virtual ~DiffClock() = default;
  virtual Int ms() const;
};

// The system's clock, one object for the process.
const DiffClock &DiffClockSystem();
}  // namespace XN
