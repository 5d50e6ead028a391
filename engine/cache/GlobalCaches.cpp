/*
 * Forwards cache look-ups by identifier to the process services in use.
 */
#include "cache/GlobalCaches.h"

#include "services/ProcessCalls.h"

namespace XN {
_Cache *GlobalCacheObject(GLOBAL_CACHE id) { return ProcessServices.used().globalCache(id); }
}  // namespace XN
