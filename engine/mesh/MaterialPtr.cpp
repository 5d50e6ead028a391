#include "mesh/MaterialPtr.h"

#include "application/GlobalCaches.h"

namespace XN {
// Placeholder until the mesh and material code brings the material and its load function (and
// takes this definition over): an empty material that no file loads into, so the cache holds
// only what its modes make without loading, or what a load function set with setLoadUser
// gives.
struct Material {};

__attribute__((init_priority(InitCache(CACHE_MATERIAL)))) Cache<Material> Materials = GlobalCache<Material>(CACHE_MATERIAL, nullptr);
}  // namespace XN
