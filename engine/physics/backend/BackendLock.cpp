#include "physics/backend/BackendLock.h"

namespace XN::Backend {
SyncLock &Lock() {
  static SyncLock lock;
  return lock;
}
}  // namespace XN::Backend
