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

enum ImportMaterialText : Int {
  IMPORT_COLOR_MAP = 0,
  IMPORT_LIGHT_MAP = 4,  // luminance (emissive)
  IMPORT_NORMAL_MAP = 5,
  IMPORT_REFLECTION_MAP = 7,
  IMPORT_DETAIL_MAP = 8,
  IMPORT_NAME = 12,  // the material's name; the importers use the other texts for further maps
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

  Bool load(File &f);
  Bool save(File &f) const;
};
}  // namespace XN
