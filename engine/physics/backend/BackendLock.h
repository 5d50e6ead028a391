#pragma once
// The backend's one lock. Bullet keeps no locks of its own, so every backend call (queries
// included) runs under this recursive lock. Engine code takes it only through backend calls,
// always inside the engine's physics lock, and the backend releases it before calling back
// into user code (event dispatch). Any thread.
#include "thread/SyncLock.h"

namespace XN::Backend {
SyncLock &Lock();
}  // namespace XN::Backend
