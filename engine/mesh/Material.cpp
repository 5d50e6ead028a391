// Material values: defaults, copies, the derived fields, technique predicates and the changes
// a new texture set makes; the globals of the material module.
#include "mesh/Material.h"

#include "cache/Enum.h"
#include "math/Rounding.h"
#include "mesh/MaterialPtr.h"

namespace XN {
namespace {
// A parameter at or below this counts as switched off when texturesChanged picks a starting value.
constexpr Flt MaterialEps = 0.0002f;

// Bits of the techniques (1 << technique) that answer a predicate.
constexpr UInt TechBits(std::initializer_list<Int> list) {
  // The list {1, 3, 4} gives 2 + 8 + 16 = 26.
  UInt bits = 0;
  for (Int t : list) bits |= 1u << t;
  return bits;
}
// The union of BlendTechs and AlphaTestTechs; techniques 9 to 11 belong to both, so a new
// technique with alpha has to be entered in each set that applies.
constexpr UInt AlphaTechs = TechBits({1, 3, 4, 5, 6, 7, 8, 9, 10, 11});
constexpr UInt BlendTechs = TechBits({5, 6, 7, 8, 9, 10, 11});
constexpr UInt BlendLightTechs = TechBits({6, 7, 8, 9, 10, 11});
constexpr UInt AlphaTestTechs = TechBits({1, 3, 4, 9, 10, 11});
constexpr UInt NrmTechs = TechBits({3, 7, 10});
constexpr UInt Pos2Techs = TechBits({4, 8, 11});
// The range test comes first: as UInt a negative technique fails it, and the shift is not reached
// with a technique out of range.
Bool TechIn(Int technique, UInt bits) { return UInt(technique) < UInt(MT_NUM) && (bits >> technique & 1); }

}  // namespace

Material MaterialDefault, MaterialDefaultNoCull;
const Material *MaterialCurrent = nullptr;
const Material *MaterialMulti[4] = {};
const Enum *MaterialUserShaderEnum = nullptr, *MaterialUserTypeEnum = nullptr;

namespace {
// The material no longer taken for the current one nor for a multi-material slot: its next set
// applies again, and a material made later at its address is not skipped as already set.
void MaterialForget(const Material *m) {
  if (MaterialCurrent == m) MaterialCurrent = nullptr;
  for (const Material *&slot : MaterialMulti)
    if (slot == m) slot = nullptr;
}
}  // namespace

void MaterialClear() {
  MaterialCurrent = nullptr;
  for (const Material *&m : MaterialMulti) m = nullptr;
}

Material &Material::operator=(const Material &src) {
  if (this == &src) return *this;
  // The parameters go through the base class. The derived fields further down are copied as they
  // are, not computed again, so the copy is as up to date as its source.
  static_cast<MaterialParams &>(*this) = src;
  cull = src.cull;
  technique = src.technique;
  color_map = src.color_map;
  normal_map = src.normal_map;
  detail_map = src.detail_map;
  macro_map = src.macro_map;
  reflection_map = src.reflection_map;
  luminance_map = src.luminance_map;
  user_shader = src.user_shader;
  user_type = src.user_type;
  user_shader_name = src.user_shader_name;
  user_type_name = src.user_type_name;
  alpha_test = src.alpha_test;
  depth_write = src.depth_write;
  blend_factor = src.blend_factor;
  multi_params = src.multi_params;
  draw_uses = src.draw_uses;
  for (Int i = 0; i < 4; i++) draw_list[i] = src.draw_list[i];
  return *this;
}

Material &Material::del() {
  // Combinations are keyed by material addresses, so those naming this material must go before the
  // address can belong to another one. Going from the last index down keeps the indices still to
  // be visited valid after a removal.
  MultiMaterials.lock();
  for (Int i = MultiMaterials.elms() - 1; i >= 0; i--) {
    const MaterialCombo &key = *MultiMaterials.key(i);
    if (key.m[0] == this || key.m[1] == this || key.m[2] == this || key.m[3] == this) MultiMaterials.remove(i);
  }
  MultiMaterials.unlock();
  MaterialForget(this);
  user_shader_name.del();
  user_type_name.del();
  luminance_map.clear();
  reflection_map.clear();
  macro_map.clear();
  detail_map.clear();
  normal_map.clear();
  color_map.clear();
  return *this;
}

Material &Material::reset() {
  *this = MaterialDefault;
  // Besides deriving the values again, this makes the material no longer count as the current one,
  // as its contents have changed.
  return validate();
}

Material &Material::validate() {
  MaterialForget(this);
  // Techniques 9 to 11 answer true to hasAlphaTest, yet get no alpha_test here; unlike 5 to 8 they
  // keep depth_write.
  alpha_test = TechIn(technique, TechBits({1, 3, 4}));
  depth_write = !TechIn(technique, TechBits({5, 6, 7, 8}));
  // Clamping before the conversion keeps the value within a Byte: glow 0.5 gives 127.5 and so 128,
  // while glow 3 gives 255.
  Flt g = glow * 255;
  blend_factor = Color(0, 0, 0, Byte(g >= 255 ? 255 : g > 0 ? RoundInt(g) : 0));  // half away from zero; NaN gives 0
  MaterialMultiParams &p = multi_params;
  p.color = color;
  if (normal_map) {
    // Read as x * mul + add, the second and fourth channels turn 0..1 into -normal..normal: with
    // normal 1, 0 gives -1 and 0.5 gives 0. Without a normal map the factors are 0, so the plain
    // specular and glow remain.
    p.channel_mul = Vec4(specular, 2 * normal, glow, 2 * normal);
    p.channel_add = Vec4(0, -normal, 0, -normal);
  } else {
    p.channel_mul = Vec4(0, 0, 0, 0);
    p.channel_add = Vec4(specular, 0, glow, 0);
  }
  p.texture_scale = texture_scale;
  p.detail_scale = detail_scale;
  // The same form centred on 0.5: detail_power 0.3 spans -0.15 to 0.15, and without a detail map
  // both terms are 0.
  p.detail_mul = detail_map ? detail_power : 0;
  p.detail_add = detail_map ? -0.5f * detail_power : 0;
  p.bump = color_map && normal_map ? bump : 0;
  p.macro = macro_map ? 1.0f : 0.0f;
  return *this;
}

Bool Material::hasAlpha() const { return TechIn(technique, AlphaTechs); }
Bool Material::isBlend() const { return TechIn(technique, BlendTechs); }
Bool Material::isBlendLight() const { return TechIn(technique, BlendLightTechs); }
Bool Material::hasAlphaTest() const { return TechIn(technique, AlphaTestTechs); }
Bool Material::isNrmVariant() const { return TechIn(technique, NrmTechs); }
Bool Material::isPos2Variant() const { return TechIn(technique, Pos2Techs); }

Bool Material::setBlendLight(Bool on) {
  // The two tables pair up by index, so a switch keeps the plain, NRM or POS2 variant. A technique
  // not in the table being left, such as one already switched, changes nothing and returns false.
  static constexpr Int tested[3] = {MT_ALPHA_TEST, MT_ALPHA_TEST_NRM, MT_ALPHA_TEST_POS2};
  static constexpr Int blended[3] = {MT_TEST_BLEND_LIGHT, MT_TEST_BLEND_LIGHT_NRM, MT_TEST_BLEND_LIGHT_POS2};
  for (Int i = 0; i < 3; i++)
    if (technique == (on ? tested : blended)[i]) {
      technique = (on ? blended : tested)[i];
      color.w = on ? 1.0f : 0.5f;
      validate();
      return true;
    }
  return false;
}

Material &Material::texturesChanged(UInt old_flags, UInt new_flags) {
  // Only flags that differ between the two sets have an effect, so values tuned for textures that
  // stay are mostly kept.
  UInt changed = old_flags ^ new_flags;
  // Losing the bump texture turns bump off; gaining one restores the default only if bump was off,
  // so a value already chosen survives.
  if (changed & MTF_BUMP) {
    if (!(new_flags & MTF_BUMP)) bump = 0;
    else if (bump <= MaterialEps) bump = MaterialDefault.bump;
  }
  // A normal texture sets the strength to 1, even when only the bump flag changed. With bump alone
  // an existing strength is kept, and with neither it is 0.
  if (changed & (MTF_BUMP | MTF_NORMAL)) {
    if (!(new_flags & (MTF_BUMP | MTF_NORMAL))) normal = 0;
    else if (new_flags & MTF_NORMAL) normal = 1;
    else if (normal <= MaterialEps) normal = MaterialDefault.normal;
  }
  UInt added = changed & new_flags;
  if ((added & MTF_SPECULAR) && specular <= MaterialEps) specular = 1;
  if ((added & MTF_GLOW) && glow <= MaterialEps) glow = 1;
  if (changed & MTF_ALPHA) {
    if (!(new_flags & MTF_ALPHA)) {
      // Losing alpha sends every alpha technique, variants included, back to the default one;
      // other techniques stay.
      if (TechIn(technique, AlphaTechs)) technique = MT_DEFAULT;
    } else {
      // An opaque material that does not blend gets 0.5, the value setBlendLight also gives its
      // tested techniques. This has to look at the technique before the next line may change it.
      if (!TechIn(technique, BlendTechs) && color.w >= 0.9998f) color.w = 0.5f;
      if (!TechIn(technique, AlphaTechs)) technique = MT_ALPHA_TEST;
    }
  }
  return validate();
}

void Material::loadUserEnums() {
  MaterialDefault.cull = true;
  // Validated before the copy below, because assignment copies derived fields instead of computing
  // them. cull feeds none of them, so changing it afterwards needs no second validate.
  MaterialDefault.validate();
  MaterialDefaultNoCull = MaterialDefault;
  MaterialDefaultNoCull.cull = false;
  MaterialUserShaderEnum = Enums.get(u"Enum/material_user_shader.enum", nullptr, false);
  MaterialUserTypeEnum = Enums.get(u"Enum/material_user_type.enum", nullptr, false);
  Materials.lock();
  // A material may leave the cache only when its draw_uses is 0 and all four draw_list entries are
  // negative.
  Materials.setCanBeRemoved([](const Material &m) {
    return m.draw_uses == 0 && m.draw_list[0] < 0 && m.draw_list[1] < 0 && m.draw_list[2] < 0 && m.draw_list[3] < 0;
  });
  Materials.unlock();
}
}  // namespace XN
