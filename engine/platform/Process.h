#pragma once
// Other processes of the system: their identifiers and waiting for one to end (the names are
// in ExecutablePath.h), and whether this process runs with elevated rights.
#include "base/Types.h"

namespace XN {
template <typename T> class Memc;

// The identifiers of all processes the system lists (/proc), in ascending order; false (and
// the list empty) when the list cannot be read.
Bool ProcessList(Memc<UInt> &ids);
// Waits up to time milliseconds (negative: without limit) until the process has ended (a
// process that has ended but was not yet reaped by its parent has ended). True when it has
// ended or never existed; false on time-out. A process that exists but that this user may not
// wait on is still waited for: its end is watched through its identifier.
Bool ProcessWait(UInt pid, Int time = -1);
// The process runs as root (effective user 0); false otherwise.
Bool IsElevated();
}  // namespace XN
