#include "graphics/EnvironmentPtr.h"

#include "cache/GlobalCaches.h"

namespace XN {
// Placeholder until the environment code takes this definition over.
struct Environment {};

namespace {
Bool LoadEnvironmentPlaceholder(Environment &, const Str &) { return false; }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_ENVIRONMENT)))) Cache<Environment> Environments =
    GlobalCache<Environment>(CACHE_ENVIRONMENT, LoadEnvironmentPlaceholder);
}  // namespace XN
