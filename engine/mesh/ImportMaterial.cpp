/*
 * Moves, resets and stores an imported material's parameters and texts. Load and save must name
 * the same fields in the same order, since the form has no field tags. A failed load goes through
 * reset, which moves a default record in.
 */
#include "mesh/ImportMaterial.h"

#include "file/File.h"
#include "memory/Memory.h"

namespace XN {
static_assert(sizeof(Vec4) == 16 && sizeof(Vec) == 12, "stored as their bytes");

ImportMaterial &ImportMaterial::operator=(ImportMaterial &&src) noexcept {
  if (this == &src) return *this;
  cull = src.cull;
  flags = src.flags;
  technique = src.technique;
  color = src.color;
  ambient = src.ambient;
  specular = src.specular;
  shader_extra = src.shader_extra;
  glow = src.glow;
  normal = src.normal;
  bump = src.bump;
  texture_scale = src.texture_scale;
  detail_scale = src.detail_scale;
  detail_power = src.detail_power;
  reflection = src.reflection;
  // Exchanging hands the old texts to the source, which frees them when it is destroyed; in reset
  // that is the local fresh.
  for (Int i = 0; i < IMPORT_TEXTS; i++) Swap(texts[i], src.texts[i]);
  return *this;
}

void ImportMaterial::reset() {
  ImportMaterial fresh;
  *this = static_cast<ImportMaterial &&>(fresh);
}

Bool ImportMaterial::load(File &f) {
  if (f.getVarUInt() == 0 && f.ok()) {
    f.get(cull);
    f.get(flags);
    f.get(technique);
    f.get(color);
    f.get(ambient);
    f.get(specular);
    // The name comes first in the stream although it is the last text in the array.
    f.getStr(texts[IMPORT_NAME]);
    for (Int i = 0; i < IMPORT_NAME; i++) f.getStr(texts[i]);
    if (f.ok()) return true;
  }
  reset();
  return false;
}

Bool ImportMaterial::save(File &f) const {
  f.putVarUInt(0);
  f.put(cull);
  f.put(flags);
  f.put(technique);
  f.put(color);
  f.put(ambient);
  f.put(specular);
  f.putStr(texts[IMPORT_NAME]);
  for (Int i = 0; i < IMPORT_NAME; i++) f.putStr(texts[i]);
  return f.ok();
}
}  // namespace XN
