#include "mesh/MaterialPtr.h"

#include <cstdint>

#include "cache/GlobalCaches.h"
#include "cache/CacheRef.h"
#include "file/File.h"
#include "mesh/Material.h"

namespace XN {
namespace {
Bool LoadMaterialElement(Material &material, const Str &file) { return material.load(file); }

Int CompareMaterialCombo(const MaterialCombo &a, const MaterialCombo &b) {
  for (Int i = 0; i < 4; i++) {
    uintptr_t x = reinterpret_cast<uintptr_t>(a.m[i]), y = reinterpret_cast<uintptr_t>(b.m[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
Bool CreateMaterialCombo(MaterialComboData &data, const MaterialCombo &key, Ptr) {
  static_cast<MaterialCombo &>(data) = key;
  return true;
}
}  // namespace

// Built just before the cache (same priority, earlier in this file) and so destroyed after it:
// materials leave their combinations when the cache or a global material is destroyed at exit.
__attribute__((init_priority(InitCache(CACHE_MATERIAL)))) Map<MaterialCombo, MaterialComboData> MultiMaterials(64, CompareMaterialCombo, CreateMaterialCombo);
__attribute__((init_priority(InitCache(CACHE_MATERIAL)))) Cache<Material> Materials = GlobalCache<Material>(CACHE_MATERIAL, LoadMaterialElement);

Bool MaterialPtr::load(File &f, CChar *path) {
  Str name;
  f.getNameOrIDCompact(name);
  require(name, path);
  return f.ok();
}

Bool MaterialPtr::save(File &f, CChar *path) const { return PutCacheRef(f, Materials, get(), path); }
}  // namespace XN
