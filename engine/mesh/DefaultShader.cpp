/*
 * Chooses the shader technique or shader set for a mesh from its materials, its vertex data, its
 * LOD index and the graphics settings. Derive reduces these to small numbers, the digits, from
 * which DefaultShaderName builds a technique name for one slot and DefaultForwardKey fills a key.
 * DefaultBlendLightKey works out its own digits from the first material alone. All three take the
 * settings as an argument; the lookup functions at the end check for a shader device, pass in the
 * current settings and fetch the result, or return null when the choice is refused.
 */
#include "mesh/DefaultShader.h"

#include <algorithm>
#include <cmath>

#include "base/Variant.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderChoice.h"
#include "graphics/ShaderDevice.h"
#include "mesh/Material.h"
#include "mesh/MeshBase.h"
#include "shader/Shader.h"
#include "shader/ShaderSets.h"

namespace XN {
namespace {
// Strengths at or below this count as off, so a material with a map but almost no effect gets the
// cheaper variant.
constexpr Flt Eps = 0.0002f;

// True only when all of bits are set: a mesh with UVs but no normals fails a test for VERTEX_UV0 |
// VERTEX_NORMAL.
Bool Has(UInt flags, UInt bits) { return (flags & bits) == bits; }

// Falls back to MaterialDefault for a null list or an empty first entry, so callers can use the
// result without a null check.
const Material &FirstMaterial(const MaterialList *list) { return list && list->m[0] ? *list->m[0] : MaterialDefault; }

Bool InGroupA(Int t) { return t == MT_ALPHA_TEST_NRM || t == MT_BLEND_LIGHT_NRM || t == MT_TEST_BLEND_LIGHT_NRM; }
Bool InGroupB(Int t) { return t == MT_ALPHA_TEST_POS2 || t == MT_BLEND_LIGHT_POS2 || t == MT_TEST_BLEND_LIGHT_POS2; }

// The values a slot's digits are made of (the derived values of the choice, in its order).
struct Digits {
  // count starts at 1 because the first material, or its default, is present in every choice.
  Int count = 1, tex = 0, bump = 0, detail = 0, macro = 0, reflect = 0;
  // group is 0 for neither group, 1 for group A, 2 for group B and 3 for group B with VERTEX_SIZE.
  Int normals = 0, colour = 0, size = 0, fur = 0, test = 0, blend = 0, skin = 0, group = 0, high = 0, light = 0;
};

// forward: the forward set's variant (no macro; count above 1 clears detail too; bump at most 2).
Digits Derive(const MaterialList *list, UInt vtx, Int lod_index, Bool e, Bool allow, Bool forward, const MaterialShaderSettings &s) {
  const Material &m = FirstMaterial(list);
  Digits d;
  d.tex = MaterialTexLevel(m, vtx);
  d.bump = MaterialBumpLevel(m, vtx, e, s);
  d.detail = MaterialDetailUsable(m, vtx, e);
  d.macro = forward ? 0 : MaterialMacroUsable(m, vtx, lod_index);
  d.reflect = MaterialReflectUsable(m, vtx);
  // Further materials count only if the vertices carry VERTEX_MATERIAL. Each digit then takes the
  // highest level among the materials, since one technique has to serve them all.
  if (list && Has(vtx, VERTEX_MATERIAL))
    for (Int i = 1; i < 3; i++) {
      const Material *other = list->m[i];
      // The first gap ends the list: if m[1] has no color map, m[2] is not looked at and count
      // stays 1.
      if (!other || !other->color_map) break;
      d.count = i + 1;
      d.tex = std::max(d.tex, MaterialTexLevel(*other, vtx));
      d.bump = std::max(d.bump, MaterialBumpLevel(*other, vtx, e, s));
      d.detail = std::max<Int>(d.detail, MaterialDetailUsable(*other, vtx, e));
      if (!forward) d.macro = std::max<Int>(d.macro, MaterialMacroUsable(*other, vtx, lod_index));
      d.reflect = std::max<Int>(d.reflect, MaterialReflectUsable(*other, vtx));
    }
  // Mode 0 turns the effect off and mode 1 keeps it for single materials. These tests need the
  // final count, so they come after the loop.
  if (s.detailMode == 0 || (s.detailMode == 1 && d.count > 1)) d.detail = 0;
  if (s.reflectMode == 0 || (s.reflectMode == 1 && d.count > 1)) d.reflect = 0;
  if (!s.macroEnabled) d.macro = 0;
  if (d.count > 1) {
    d.reflect = 0;
    // Only level 4 is lowered for several materials; level 5 passes through unless the forward
    // limit below cuts it to 2.
    if (d.bump == 4) d.bump = 3;
    if (forward) d.detail = 0;
  }
  if (forward) d.bump = std::min(d.bump, 2);
  d.normals = Has(vtx, VERTEX_NORMAL);
  d.colour = Has(vtx, VERTEX_COLOR);
  d.size = Has(vtx, VERTEX_SIZE) && d.count == 1;
  Int t = m.technique;
  d.fur = Has(vtx, VERTEX_UV0 | VERTEX_NORMAL) && d.count == 1 && t == MT_FUR;
  // Alpha test, both groups and the light digit need one material with a usable color map, so they
  // share this condition.
  Bool single = d.count == 1 && d.tex >= 1;
  Bool group_a = d.normals && single && InGroupA(t);
  Bool group_b = Has(vtx, VERTEX_POSITION2 | VERTEX_NORMAL) && single && InGroupB(t) && s.groupBEnabled;
  d.test = single && m.hasAlphaTest();
  d.blend = m.isBlend();
  // The group variants are chosen without skinning, so skin has to be derived after both group
  // flags.
  d.skin = Has(vtx, VERTEX_BONES | VERTEX_WEIGHTS) && d.count == 1 && !group_a && !group_b;
  d.group = group_a ? 1 : group_b ? (d.size ? 3 : 2) : 0;
  d.high = e && allow && s.shaderModel >= SM_5 && d.group == 0;
  d.light = Has(vtx, VERTEX_UV1) && single && m.luminance_map && d.group == 0;
  return d;
}

// N is deduced from both the builder and the braced digits, so a list of the wrong length does not
// compile. The order of the digits is not checked and must match the builder's.
template <Int N> Bool Name(TechChoice &out, CChar8 *file, Str8 (*builder)(const Int (&)[N]), const Int (&digits)[N]) {
  out.file = file;
  out.name = builder(digits);
  return true;
}

// Techniques exist only while a shader device is installed.
Bool Drawable() { return ShaderDeviceInstalled(); }

Shader &SetFile(CChar8 *file) { return *Shaders.require(Str(file)); }
}  // namespace

// Collects the global display and renderer state in one value, so a whole choice is made from the
// same settings.
MaterialShaderSettings MaterialShaderSettings::Current() {
  MaterialShaderSettings s;
  s.bumpMode = D.bumpMode();
  s.detailMode = D.detailMode();
  s.reflectMode = D.reflectMode();
  s.macroEnabled = D.macroEnabled();
  s.groupBEnabled = D.groupBEnabled();
  s.shaderModel = D.shaderModel;
  s.typeRequested = Renderer.typeRequested;
  s.defaultShaderFlag = Renderer.defaultShaderFlag();
  s.needDeferred = Renderer.needDeferredTechniques();
  s.needForward = Renderer.needForwardTechniques();
  return s;
}

// A normal map counts only on top of a color map: without the color map, or without UVs, the level
// is 0.
Int MaterialTexLevel(const Material &m, UInt vtx_flags) {
  if (!Has(vtx_flags, VERTEX_UV0) || !m.color_map) return 0;
  return m.normal_map ? 2 : 1;
}

Int MaterialBumpLevel(const Material &m, UInt vtx_flags, Bool e, const MaterialShaderSettings &s) {
  if (!Has(vtx_flags, VERTEX_NORMAL)) return 0;
  // Normals without tangents, UVs or the needed maps still give level 1; 0 is kept for vertices
  // with no normals.
  if (!Has(vtx_flags, VERTEX_TANGENT | VERTEX_UV0) || s.bumpMode < 1 || !m.color_map || !m.normal_map) return 1;
  if (s.bumpMode > 1 && m.bump > Eps && e) {
    // Relief needs a shader model above 2; the editor also keeps it from shader model 3.
    Bool relief = s.shaderModel != SM_2 && !(EditorBuild() && s.shaderModel == SM_3);
    if (s.bumpMode == 3 && relief) return 5;
    // In mode 2 with e set, a bump of 0.02 gives 3 and one of 0.05 gives 4.
    return m.bump > 0.03f ? 4 : 3;
  }
  return m.normal > Eps ? 2 : 1;
}

Int BumpMode(const Material &material, UInt vertex_flags, Bool parallax_allowed) {
  return MaterialBumpLevel(material, vertex_flags, parallax_allowed, MaterialShaderSettings::Current());
}

Bool MaterialDetailUsable(const Material &m, UInt vtx_flags, Bool e) {
  return m.detail_map && m.detail_power > Eps && m.detail_scale != 0 && Has(vtx_flags, VERTEX_UV0) && e;
}
Bool MaterialMacroUsable(const Material &m, UInt vtx_flags, Int lod_index) {
  // Macro needs a LOD index above 0, while DefaultShaderName allows detail only at index 0, so its
  // names never ask for both.
  return m.macro_map && Has(vtx_flags, VERTEX_UV0) && lod_index > 0;
}
Bool MaterialReflectUsable(const Material &m, UInt vtx_flags) {
  return m.reflection_map && m.reflection > Eps && Has(vtx_flags, VERTEX_NORMAL);
}

Bool DefaultShaderName(Int slot, const MaterialList *list, UInt vtx, Int lod_index, Bool allow, const MaterialShaderSettings &s,
                       TechChoice &out) {
  // The cast turns a negative slot into a large number, so one comparison rejects both ends of the
  // range.
  if (!vtx || UInt(slot) > 10) return false;
  // Slot 3 passes e as false even at LOD 0. It shares its case with slot 2, but gets no detail, no
  // high digit and a bump level of at most 2.
  Digits d = Derive(list, vtx, lod_index, lod_index == 0 && slot != 3, allow, false, s);
  const Material &m = FirstMaterial(list);
  // The texture level matters to these slots only under alpha test; otherwise 0 lets textured and
  // untextured materials share a technique.
  Int tested_tex = d.test ? d.tex : 0, n = s.defaultShaderFlag;
  switch (slot) {
    case 0:
      if (d.blend) return false;
      if (d.group) return Name(out, "Simple", TechNameSimple, {d.skin, d.count, d.tex, 1, d.test, d.light, 0, d.colour, d.group, n, d.high});
      if (d.normals)
        return Name(out, "Simple", TechNameSimple,
                    {d.skin, d.count, d.count > 1 ? 1 : d.tex, 1, d.test, d.light, d.reflect, d.colour, 0, n, d.high});
      // Without normals the count, texture and test digits are fixed, so materials differing only
      // there get the same name.
      return Name(out, "Simple", TechNameSimple, {d.skin, 1, 0, 0, 0, d.light, d.reflect, d.colour, 0, n, 0});
    case 1:
      if (d.group || d.test || d.blend || d.high) return false;
      return Name(out, "Early Z", TechNameEarlyZ, {d.skin});
    case 2:
    case 3:
      if (d.blend || !s.needDeferred) return false;
      if (d.fur) return Name(out, "Fur", TechNameFurBase, {d.skin, d.tex != 0});
      if (d.group)
        return Name(out, "Deferred", TechNameDeferred,
                    {d.skin, d.count, d.tex, std::min(d.bump, 2), d.test, d.light, 0, 0, 0, d.colour, d.group, d.high});
      if (d.normals)
        return Name(out, "Deferred", TechNameDeferred,
                    {d.skin, d.count, d.tex, d.bump, d.test, d.light, d.detail, d.macro, d.reflect, d.colour, 0, d.high});
      return Name(out, "Deferred", TechNameDeferred, {d.skin, 1, 0, 0, 0, d.light, 0, 0, 0, d.colour, 0, 0});
    case 4:
      if (d.group || d.blend || d.count > 1 || std::max({m.ambient.x, m.ambient.y, m.ambient.z}) <= Eps) return false;
      return Name(out, "Ambient", TechNameAmbient, {d.skin, tested_tex});
    case 5:
      return Name(out, "Tattoo", TechNameTattoo, {d.skin, d.high});
    case 6:
      if (d.group || d.blend) return false;
      return Name(out, "Set Color", TechNameSetColor, {d.skin, tested_tex, d.high});
    case 7:
      if (d.group) return false;
      return Name(out, "Behind", TechNameBehind, {d.skin, tested_tex});
    case 8:
      if (!d.fur) return false;
      return Name(out, "Fur", TechNameFurSoft, {d.skin, d.size, d.tex != 0});
    case 9:
      // Tests the technique itself and not d.blend, so other blended techniques are refused here.
      if (m.technique != MT_BLEND) return false;
      return Name(out, "Blend", TechNameBlend, {d.skin, d.colour, d.reflect, d.tex, d.light});
    default:
      // Slot 10: a blended material is accepted only if it also has an alpha test.
      if (d.blend && !m.hasAlphaTest()) return false;
      return Name(out, "Position", TechNamePosition,
                  {d.skin, tested_tex, d.test && m.isBlendLight() && m.hasAlphaTest(), d.group, d.high});
  }
}

Bool DefaultBlendLightKey(const MaterialList *list, UInt vtx, const MaterialShaderSettings &s, BlendLightKey &key) {
  if (!Has(vtx, VERTEX_NORMAL)) return false;
  const Material &m = FirstMaterial(list);
  Int tex = MaterialTexLevel(m, vtx), t = m.technique;
  // Starts at 1, not 0, because vertices without normals were already refused.
  Int bump = Has(vtx, VERTEX_TANGENT | VERTEX_UV0) && s.bumpMode >= 1 && m.color_map && m.normal_map && m.normal > Eps ? 2 : 1;
  Bool group_a = tex >= 1 && InGroupA(t);
  Bool group_b = Has(vtx, VERTEX_POSITION2) && tex >= 1 && InGroupB(t) && s.groupBEnabled;
  Int test = tex >= 1 && m.hasAlphaTest(), alpha = tex >= 1 && m.hasAlpha();
  Int skin = Has(vtx, VERTEX_BONES | VERTEX_WEIGHTS) && !group_a && !group_b;
  Int group = group_a ? 1 : group_b ? (Has(vtx, VERTEX_SIZE) ? 3 : 2) : 0;
  Int reflect = m.reflection_map && m.reflection > Eps && group == 0 && s.reflectMode != 0;
  Int light = Has(vtx, VERTEX_UV1) && tex >= 1 && m.luminance_map && group == 0;
  // RT_SIMPLE holds bump at 1 and takes its shadows digit from defaultShaderFlag; other renderer
  // types allow bump 2 and use 1 for shadows.
  bump = std::min(bump, s.typeRequested == RT_SIMPLE ? 1 : 2);
  Int shadows = s.typeRequested == RT_SIMPLE ? s.defaultShaderFlag : 1;
  const Int digits[10] = {skin, Has(vtx, VERTEX_COLOR), tex, bump, test, alpha, light, reflect, group, shadows};
  for (Int i = 0; i < 10; i++) key.b[i] = Byte(digits[i]);
  return true;
}

Bool DefaultForwardKey(const MaterialList *list, UInt vtx, Int lod_index, Bool allow, const MaterialShaderSettings &s, ForwardKey &key) {
  if (!s.needForward || !vtx) return false;
  Digits d = Derive(list, vtx, lod_index, lod_index == 0, allow, true, s);
  if (d.blend) return false;
  Int digits[11] = {d.skin, d.count, d.tex, d.bump, d.test, d.light, d.detail, d.reflect, d.colour, d.group, d.high};
  if (d.group) {
    // Skin, light and high are already 0 for a group, so the digits this really changes are detail
    // and reflect.
    digits[0] = digits[5] = digits[6] = digits[7] = digits[10] = 0;
  } else if (!d.normals) {
    // Without normals only skin survives and count returns to 1; unlike slot 0 above, light and
    // colour are dropped too.
    for (Int &x : digits) x = 0;
    digits[0] = d.skin;
    digits[1] = 1;
  }
  for (Int i = 0; i < 11; i++) key.b[i] = Byte(digits[i]);
  return true;
}

ShaderTech *DefaultShader(Int slot, const MaterialList *list, UInt vtx_flags, Int lod_index, Bool allow) {
  TechChoice choice;
  // The device check comes first, so without a device neither the settings nor the shader files
  // are touched. choice is filled only when DefaultShaderName returns true.
  if (!Drawable() || !DefaultShaderName(slot, list, vtx_flags, lod_index, allow, MaterialShaderSettings::Current(), choice)) return nullptr;
  return SetFile(choice.file).getTech(choice.name);
}

BlendLightSet *DefaultBlendLightShader(const MaterialList *list, UInt vtx_flags) {
  BlendLightKey key;
  if (!Drawable() || !DefaultBlendLightKey(list, vtx_flags, MaterialShaderSettings::Current(), key)) return nullptr;
  return BlendLightShaders.get(key);
}

ForwardSet *DefaultForwardShader(const MaterialList *list, UInt vtx_flags, Int lod_index, Bool allow) {
  ForwardKey key;
  if (!Drawable() || !DefaultForwardKey(list, vtx_flags, lod_index, allow, MaterialShaderSettings::Current(), key)) return nullptr;
  return ForwardShaders.get(key);
}
}  // namespace XN
