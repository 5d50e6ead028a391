#pragma once
// The material cache and the counted reference into it. Materials are named by their file
// (or identifier) in the program-wide cache "Material", which palettes and reference lists of
// materials go through.
#include "cache/CachePtr.h"

namespace XN {
struct Material;  // mesh/Material.h; the cache loads elements with Material::load

extern Cache<Material> Materials;
using MaterialPtr = CachePtr<Material, Materials>;
}  // namespace XN
