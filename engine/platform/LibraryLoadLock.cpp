#include "platform/LibraryLoadLock.h"

namespace XN {
ReadWriteLock LibraryLoadLock;
}  // namespace XN
