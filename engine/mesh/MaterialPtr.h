#pragma once
// The material cache and the counted reference into it. Materials are named by their file
// (or identifier) in the program-wide cache "Material", which palettes and reference lists of
// materials go through.
//
// References in files: save writes the identifier the material's file name encodes in the
// compact form, or byte 255 and the name relative to path when the name encodes none (a plain
// file name), and byte 0 for no material or one that is not in the cache; load reads either
// form and requires the material from the cache relative to path. Both answer the file's ok
// flag.
#include "cache/CachePtr.h"

namespace XN {
struct Material;  // mesh/Material.h; the cache loads elements with Material::load
class File;

extern Cache<Material> Materials;

class MaterialPtr : public CachePtr<Material, Materials> {
 public:
  using CachePtr::CachePtr;
  using CachePtr::operator=;
  MaterialPtr() = default;
  MaterialPtr(const CachePtr &src) : CachePtr(src) {}

  Bool load(File &f, CChar *path = nullptr);
  Bool save(File &f, CChar *path = nullptr) const;
};
}  // namespace XN
