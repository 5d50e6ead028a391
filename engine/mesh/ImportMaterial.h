#pragma once
// ImportMaterial: one material as a model importer found it, before it becomes a Material: the
// surface parameters (mirroring Material's) and 13 texts: the texture file names and the
// material's name (ImportMaterialText). The record owns its texts. Copying copies them; moving
// transfers them: the numbers are copied and the texts exchanged, so the source ends holding the
// former texts of the destination (Str moves as bytes, so containers may move records freely).
// Not shared between threads while it changes.
//
// File form, version 0: var-uint version, cull, flags, technique, color, ambient, specular, then
// the name (text 12) and texts 0 to 11, each a File string. shader_extra, glow, normal, bump,
// texture_scale, detail_scale, detail_power and reflection are not stored: a read keeps the
// values the record held. A read of another version or a short read resets the record to the
// defaults and is false; a write is false when the file's ok flag is cleared.
#include "math/Vec.h"
#include "math/Vec4.h"
#include "string/Str.h"

namespace XN {
class File;
struct Material;

enum ImportMaterialText : Int {
  IMPORT_COLOR_MAP = 0,
  IMPORT_ALPHA_MAP = 1,    // opacity
  IMPORT_SPARE_MAP0 = 2,   // carried; the 3DS importer keeps its bump map here
  IMPORT_SPARE_TEXT = 3,   // carried as it is, never taken for a file name
  IMPORT_LIGHT_MAP = 4,    // luminance (emissive)
  IMPORT_NORMAL_MAP = 5,
  IMPORT_SPECULAR_MAP = 6,
  IMPORT_REFLECTION_MAP = 7,
  IMPORT_DETAIL_MAP = 8,
  IMPORT_SPARE_MAP1 = 9,   // carried
  IMPORT_SPARE_MAP2 = 10,
  IMPORT_SPARE_MAP3 = 11,
  IMPORT_NAME = 12,  // the material's name
  IMPORT_TEXTS = 13,
};

struct ImportMaterial {
  Byte cull = 1;   // back faces culled; any byte value is kept
  Byte flags = 0;  // carried and stored, read by no conversion
  Int technique = 0;
  Vec4 color = Vec4(1, 1, 1, 1);  // colour and opacity
  Vec ambient = Vec(0, 0, 0);     // self-illumination colour
  Vec specular = Vec(0, 0, 0);    // a Material takes the largest component as its intensity
  Flt shader_extra = 0, glow = 0, normal = 1, bump = 0.03f, texture_scale = 1, detail_scale = 4, detail_power = 0.3f, reflection = 0.2f;
  Str texts[IMPORT_TEXTS];

  ImportMaterial() = default;
  ImportMaterial(const ImportMaterial &) = default;
  ImportMaterial &operator=(const ImportMaterial &) = default;
  ImportMaterial(ImportMaterial &&src) noexcept { *this = static_cast<ImportMaterial &&>(src); }
  ImportMaterial &operator=(ImportMaterial &&src) noexcept;  // the transfer

  void reset();  // all defaults, texts empty

  // From an engine Material (mesh/ImportMaterialConvert.cpp): cull, technique, colour, ambient
  // and the eight parameters copied, all three specular components the Material's specular;
  // the colour, normal, detail, reflection and light maps become the "Image" cache names of the
  // Material's images (empty for an empty slot or an image outside the cache). Other texts stay.
  void create(const Material &material);
  // Into an engine Material, parameters only: cull, technique, colour, ambient and the eight
  // parameters copied, the specular the largest component; no texture is touched; then the
  // Material's derived values are computed again (Material::validate).
  void copyTo(Material &material) const;
  // Every text but the name and the spare text resolved as a texture file against folder, the
  // imported file's folder (ResolveTexturePath, file/TexturePath.h); a separator is added to
  // the folder when it has none at its end.
  void fixPaths(Str folder);

  Bool load(File &f);
  Bool save(File &f) const;
};
}  // namespace XN
