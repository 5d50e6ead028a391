// ImportMaterial to and from an engine Material, and the texture names made to point at files.
#include <algorithm>

#include "file/TexturePath.h"
#include "image/ImagePtr.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Material.h"

namespace XN {
// The "Image" cache's name of a Material's image, empty for none.
static Str ImportMaterialImageName(const ImagePtr &image) {
  // An image that is set but has no name in the cache also ends as an empty text.
  CChar *name = image ? ImageCache.name(image.get()) : nullptr;
  return name ? Str(name) : Str();
}

void ImportMaterial::create(const Material &material) {
  cull = material.cull;
  technique = material.technique;
  color = material.color;
  ambient = material.ambient;
  // One intensity fills all three components, so copyTo's maximum gives it back: 0.4 becomes (0.4,
  // 0.4, 0.4) and then 0.4 again.
  specular = Vec(material.specular, material.specular, material.specular);
  shader_extra = material.shader_extra;
  glow = material.glow;
  normal = material.normal;
  bump = material.bump;
  texture_scale = material.texture_scale;
  detail_scale = material.detail_scale;
  detail_power = material.detail_power;
  reflection = material.reflection;
  // The Material's macro map has no text here and is not carried over.
  texts[IMPORT_COLOR_MAP] = ImportMaterialImageName(material.color_map);
  texts[IMPORT_NORMAL_MAP] = ImportMaterialImageName(material.normal_map);
  texts[IMPORT_DETAIL_MAP] = ImportMaterialImageName(material.detail_map);
  texts[IMPORT_REFLECTION_MAP] = ImportMaterialImageName(material.reflection_map);
  texts[IMPORT_LIGHT_MAP] = ImportMaterialImageName(material.luminance_map);
}

void ImportMaterial::copyTo(Material &material) const {
  material.cull = cull;
  material.technique = technique;
  material.color = color;
  material.ambient = ambient;
  // The tint is lost: (0.2, 0.7, 0.1) becomes 0.7.
  material.specular = std::max({specular.x, specular.y, specular.z});
  material.shader_extra = shader_extra;
  material.glow = glow;
  material.normal = normal;
  material.bump = bump;
  material.texture_scale = texture_scale;
  material.detail_scale = detail_scale;
  material.detail_power = detail_power;
  material.reflection = reflection;
  // Must stay last: the derived values are computed from the fields just written, together with
  // the maps the Material already holds.
  material.validate();
}

// folder is taken by value, so adding the separator leaves the caller's string alone.
void ImportMaterial::fixPaths(Str folder) {
  folder.tailSlash(true);
  // The two skipped texts are not file names, and resolving them as paths could alter them.
  for (Int i = 0; i < IMPORT_TEXTS; i++)
    if (i != IMPORT_NAME && i != IMPORT_SPARE_TEXT) ResolveTexturePath(texts[i], folder);
}
}  // namespace XN
