#pragma once
// Material: how a surface is shaded. The first sixteen floats (MaterialParams) are the block the
// shaders read as the parameter "Material", 64 bytes as they lie in memory and in files; then the
// culling flag, the technique, six counted images and two names in user enumerations. Derived
// fields (alpha_test .. multi_params) are recomputed by validate and never edited directly;
// draw_uses and draw_list are the renderer's bookkeeping, only initialised and copied here.
//
// Materials are shared through the "Material" cache (MaterialPtr.h), which constructs them with
// the defaults, loads them with load and destroys them with del. The set operations bind the
// material's images to the main shader's image slots and upload its block, and do nothing while
// it is already the current material (MaterialCurrent); MaterialClear makes the next set apply
// again. Set operations and the globals they touch: main thread only. del takes the
// MultiMaterials lock. Files: "MTRL", versions 0 to 8 read, 8 written (MaterialFile.cpp); a failed
// load leaves a copy of MaterialDefault and returns false.
#include "cache/Map.h"
#include "image/ImagePtr.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec4.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class Enum;
class File;

enum MATERIAL_TECHNIQUE : Int {
  MT_DEFAULT,
  MT_ALPHA_TEST,
  MT_FUR,
  MT_ALPHA_TEST_NRM,
  MT_ALPHA_TEST_POS2,
  MT_BLEND,
  MT_BLEND_LIGHT,
  MT_BLEND_LIGHT_NRM,
  MT_BLEND_LIGHT_POS2,
  MT_TEST_BLEND_LIGHT,
  MT_TEST_BLEND_LIGHT_NRM,
  MT_TEST_BLEND_LIGHT_POS2,
  MT_NUM
};

// The channels a material's texture set carries.
enum MATERIAL_TEXTURE_FLAG : UInt {
  MTF_COLOR = 0x1,
  MTF_ALPHA = 0x2,
  MTF_BUMP = 0x4,
  MTF_NORMAL = 0x8,
  MTF_SPECULAR = 0x10,
  MTF_GLOW = 0x20,
};

// The shader block: sixteen floats at fixed offsets.
struct MaterialParams {
  Vec4 color{1, 1, 1, 1};
  Vec ambient{0, 0, 0};
  Flt specular = 0, shader_extra = 0, glow = 0, normal = 1, bump = 0.03f, texture_scale = 1, detail_scale = 4, detail_power = 0.3f,
      reflection = 0.2f;
};
static_assert(sizeof(MaterialParams) == 64 && offsetof(MaterialParams, ambient) == 16 && offsetof(MaterialParams, specular) == 28 &&
              offsetof(MaterialParams, reflection) == 60);

// The "MultiMaterial" parameter: eighteen floats.
struct MaterialMultiParams {
  Vec4 color, channel_mul, channel_add;
  Flt texture_scale, detail_scale, detail_mul, detail_add, bump, macro;
};
static_assert(sizeof(MaterialMultiParams) == 72);

struct Material : MaterialParams {
  Byte cull = true;  // a byte, so any stored value round-trips
  Int technique = MT_DEFAULT;
  ImagePtr color_map, normal_map, detail_map, macro_map, reflection_map, luminance_map;
  Int user_shader = 0, user_type = 0;  // indices in the user enumerations (see load)
  Str8 user_shader_name, user_type_name;

  // Derived by validate.
  Bool alpha_test = false, depth_write = true;
  Color blend_factor{0, 0, 0, 0};
  MaterialMultiParams multi_params{};

  // The renderer's.
  Int draw_uses = 0;
  Int draw_list[4] = {-1, -1, -1, -1};

  Material() { validate(); }
  Material(const Material &src) { *this = src; }
  Material &operator=(const Material &src);
  ~Material() { del(); }

  // Drops the combinations that hold this material, the names and the images.
  Material &del();
  Material &reset();     // MaterialDefault's values, validated
  Material &validate();  // derived fields again; forgets this material as current

  const MaterialParams &params() const { return *this; }
  Byte glowByte() const { return blend_factor.a; }

  Bool hasAlpha() const;
  Bool isBlend() const;
  Bool isBlendLight() const;
  Bool hasAlphaTest() const;
  Bool isNrmVariant() const;
  Bool isPos2Variant() const;

  // With on: techniques 1, 3, 4 become 9, 10, 11 with color.w 1; without: back with color.w 0.5.
  // False (nothing changed) for other techniques.
  Bool setBlendLight(Bool on);
  // Adapts bump, normal, specular, glow and the technique to a change of texture channels
  // (MATERIAL_TEXTURE_FLAG), then validates.
  Material &texturesChanged(UInt old_flags, UInt new_flags);

  // Set operations for the current drawing pass (main thread).
  void set() const;
  void setForRenderMode() const;
  void setSimple() const;
  void setSolid() const;
  void setAmbient() const;
  void setOutline() const;
  void setBehind() const;
  void setShadow() const;
  void setMulti(Int slot) const;  // slots 0 to 3; others do nothing

  // Files. Image names are relative to path (the material file's folder). load leaves a copy of
  // MaterialDefault and false on any failure; save by name writes a sibling "name@new" and
  // renames it over name only when all of it was written, so a failed save keeps the old file.
  Bool save(File &f, CChar *path = nullptr) const;
  Bool saveData(File &f, CChar *path = nullptr) const;
  Bool save(const Str &name) const;
  Bool load(File &f, CChar *path = nullptr);
  Bool loadData(File &f, CChar *path = nullptr);
  Bool load(const Str &name);

  // Start-up: MaterialDefault culls, MaterialDefaultNoCull is its copy without culling, the user
  // enumerations are looked up, and the cache keeps materials the renderer still lists.
  static void loadUserEnums();
};

extern Material MaterialDefault, MaterialDefaultNoCull;
extern const Material *MaterialCurrent;
extern const Material *MaterialMulti[4];
extern const Enum *MaterialUserShaderEnum, *MaterialUserTypeEnum;

// Every material set in the four multi-material slots forgotten, so the next set applies again.
void MaterialClear();

// Multi-material combinations: four material pointers (empty slots null), ordered as unsigned
// pointer values; a new entry copies its key into its data.
struct MaterialCombo {
  const Material *m[4] = {};
};
struct MaterialComboData : MaterialCombo {
  Int draw_list = -1;  // the renderer's
};
extern Map<MaterialCombo, MaterialComboData> MultiMaterials;
}  // namespace XN
