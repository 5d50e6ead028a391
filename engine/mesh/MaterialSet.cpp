// Material set operations: the material's images into the main shader's image slots and its
// block into the parameter "Material", skipped while it is the current material.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "mesh/Material.h"

namespace XN {
namespace {
// The slots the material writes, found once (slots never move).
struct MaterialSlots {
  // Four-entry arrays serve the multi-material slots, with entry 0 shared by the single-material
  // operations. Reflection and luminance have one slot each, so setMulti leaves them alone.
  ShaderImage *col[4], *nrm[4], *det[4], *mac[4], *rfl, *lum;
  ShaderParam *material, *multi[4];

  MaterialSlots() {
    for (Int i = 0; i < 4; i++) {
      col[i] = ShaderImages.get(SlotName("Col", i));
      nrm[i] = ShaderImages.get(SlotName("Nrm", i));
      det[i] = ShaderImages.get(SlotName("Det", i));
      mac[i] = ShaderImages.get(SlotName("Mac", i));
      // The block name carries its digit even for 0, "MultiMaterial0", whereas SlotName leaves
      // image slot 0 without one.
      multi[i] = ShaderParams.get(Str8("MultiMaterial") += Char8('0' + i));
    }
    rfl = ShaderImages.get(Str8("Rfl"));
    lum = ShaderImages.get(Str8("Lum"));
    material = ShaderParams.get(Str8("Material"));
  }
  // "Col", "Col1", "Col2", "Col3" ...
  static Str8 SlotName(CChar8 *base, Int i) {
    Str8 name(base);
    if (i) name += Char8('0' + i);
    return name;
  }
};
// The table is built on the first call, so the lookups wait until a material is first bound.
MaterialSlots &MaterialSlotTable() {
  static MaterialSlots slots;
  return slots;
}

// Only ever raises the renderer's flag; a material without glow leaves it as earlier ones set it.
void MarkGlow(const Material &m) {
  if (m.glowByte()) Renderer.glow = true;
}
void UploadMaterialBlock(const Material &m) { MaterialSlotTable().material->setStruct(&m.params()); }
void BindAll(const Material &m) {
  MaterialSlots &s = MaterialSlotTable();
  s.col[0]->image = m.color_map;
  s.nrm[0]->image = m.normal_map;
  s.det[0]->image = m.detail_map;
  s.mac[0]->image = m.macro_map;
  s.lum->image = m.luminance_map;
  s.rfl->image = m.reflection_map;
  UploadMaterialBlock(m);
}
// The alpha source of the tested techniques: the normal image when there is one, else colour.
void BindAlphaSource(const Material &m) {
  // Just one of the two slots is written; the other keeps whatever image was bound before.
  if (m.normal_map) MaterialSlotTable().nrm[0]->image = m.normal_map;
  else MaterialSlotTable().col[0]->image = m.color_map;
}
Bool TestedTech(Int t) { return t == MT_ALPHA_TEST || t == MT_ALPHA_TEST_NRM || t == MT_ALPHA_TEST_POS2; }
// Becomes current; false when it was already.
Bool MakeCurrent(const Material &m) {
  // Identity is the address alone, shared by all the single-material operations. A pass that needs
  // more bound than the previous one must call MaterialClear first, or the same material is
  // skipped.
  if (MaterialCurrent == &m) return false;
  MaterialCurrent = &m;
  return true;
}
}  // namespace

void Material::set() const {
  if (!MakeCurrent(*this)) return;
  D.alphaFactor(blend_factor);
  MarkGlow(*this);
  BindAll(*this);
}

void Material::setSimple() const {
  if (!MakeCurrent(*this)) return;
  // BindAll overwrites the images of multi slot 0, so that slot is forgotten and the next
  // setMulti(0) binds again.
  MaterialMulti[0] = nullptr;
  MarkGlow(*this);
  BindAll(*this);
}

void Material::setSolid() const {
  if (glowByte() && !hasAlpha()) {  // glow goes through the blend factor: every call sets it
    // The factor is zeroed below, so a later set() of this material must not be skipped: it has to
    // restore blend_factor.
    if (MaterialCurrent == this) MaterialCurrent = nullptr;
    D.alphaFactor(Color(0, 0, 0, 0));
    BindAll(*this);
    return;
  }
  set();
}

void Material::setAmbient() const {
  if (!MakeCurrent(*this)) return;
  // Other techniques need no alpha source here, but their block is still uploaded.
  if (TestedTech(technique)) BindAlphaSource(*this);
  UploadMaterialBlock(*this);
}

void Material::setOutline() const {
  if (!MakeCurrent(*this) || !TestedTech(technique)) return;
  BindAlphaSource(*this);
  UploadMaterialBlock(*this);
}

void Material::setShadow() const {
  if (!MakeCurrent(*this) || !hasAlphaTest()) return;
  BindAlphaSource(*this);
  UploadMaterialBlock(*this);
}

void Material::setBehind() const {
  if (!MakeCurrent(*this)) return;
  MaterialSlots &s = MaterialSlotTable();
  s.col[0]->image = color_map;
  s.nrm[0]->image = normal_map;
  s.det[0]->image = detail_map;
  s.rfl->image = reflection_map;
  UploadMaterialBlock(*this);
}

void Material::setMulti(Int slot) const {
  // The unsigned cast turns -1 into a huge value, so one comparison rejects both negative slots
  // and 4 upwards.
  if (UInt(slot) >= 4 || MaterialMulti[slot] == this) return;
  MaterialMulti[slot] = this;
  // Slot 0 uses the same image slots as set(), so the current material's images are gone after
  // this. Slots 1 to 3 have their own.
  if (slot == 0) MaterialCurrent = nullptr;
  MarkGlow(*this);
  MaterialSlots &s = MaterialSlotTable();
  s.col[slot]->image = color_map;
  s.nrm[slot]->image = normal_map;
  s.det[slot]->image = detail_map;
  s.mac[slot]->image = macro_map;
  s.multi[slot]->setStruct(&multi_params);
}

void Material::setForRenderMode() const {
  switch (Renderer.mode) {
    case RM_NONE: case RM_EARLY_Z: case RM_SOLID: case RM_SOLID_M: case RM_PREPARE: setSimple(); break;
    case RM_AMBIENT: setAmbient(); break;
    // These modes take the full set(), which also applies the blend factor; setSimple above leaves
    // that factor as it was.
    case RM_OVERLAY: case RM_FUR: case RM_BLEND: case RM_CLOUD: case RM_PALETTE: case RM_PALETTE1: set(); break;
    case RM_OUTLINE: setOutline(); break;
    case RM_BEHIND: setBehind(); break;
    case RM_SHADOW: setShadow(); break;
    default: break;
  }
}
}  // namespace XN
