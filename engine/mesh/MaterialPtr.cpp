#include "mesh/MaterialPtr.h"

#include "application/GlobalCaches.h"
#include "mesh/Material.h"

namespace XN {
namespace {
Bool LoadMaterialElement(Material &material, const Str &file) { return material.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_MATERIAL)))) Cache<Material> Materials = GlobalCache<Material>(CACHE_MATERIAL, LoadMaterialElement);
}  // namespace XN
