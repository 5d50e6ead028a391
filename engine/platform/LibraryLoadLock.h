#pragma once
// LibraryLoadLock: taken for writing while the engine loads (or would load) its run-time
// libraries, for reading by services that must not run meanwhile (host-name resolution). Any
// thread.
#include "thread/ReadWriteLock.h"

namespace XN {
extern ReadWriteLock LibraryLoadLock;
}  // namespace XN
