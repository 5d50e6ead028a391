// The material slots of a part, the multi-material key and the technique choice.
#include <algorithm>

#include "graphics/Display.h"
#include "graphics/ShaderChoice.h"
#include "mesh/Material.h"
#include "mesh/MeshPart.h"
#include "mesh/MeshPartEdit.h"

namespace XN {
namespace {
// The const material(i) returns a reference to this for an index outside 0..3, so it needs static
// lifetime.
const MaterialPtr NullSlot;

MaterialList SlotList(const MeshPart &p) {
  MaterialList list;
  for (Int i = 0; i < 4; i++) list.m[i] = p.material(i);
  return list;
}

// The 13 choices of one variation for the material list (or the single material).
template <typename L> void ChooseTechniques(Variation &v, const L &materials, UInt fmt, Int lod_index, Bool allow) {
  // The default variation passes its four-slot list as L, the other variations a single material
  // pointer.
  for (Int m = RENDER_MODES - 1; m >= 0; m--) v.technique[m] = GetShader(m, materials, fmt, lod_index, allow);
  v.forwardSet = GetForwardShader(materials, fmt, lod_index, allow);
  v.blendLightSet = GetBlendLightShader(materials, fmt, lod_index, allow);
}

// Each 4-byte weight of count vertices at stride: byte i = old byte order[i].
void PermuteWeights(Byte *w, Int count, Int stride, const Byte (&order)[4]) {
  for (Int v = 0; v < count; v++, w += stride) {
    // The old bytes are copied first because the weights are overwritten in place. With order {1,
    // 0, 2, 3}, weights 200, 55, 0, 0 become 55, 200, 0, 0.
    Byte old[4] = {w[0], w[1], w[2], w[3]};
    for (Int i = 0; i < 4; i++) w[i] = old[order[i] & 3];
  }
}
}  // namespace

const MaterialPtr &MeshPart::material(Int i) const {
  switch (i) {
    case 0: return defaultVariation.material;
    case 1: return material1;
    case 2: return material2;
    case 3: return material3;
    default: return NullSlot;
  }
}

MaterialPtr &MeshPart::material(Int i) {
  // Outside 0..3 a fresh null each time, so a write through it reaches nothing shared.
  static thread_local MaterialPtr scratch;
  // The unsigned cast turns a negative index into a huge one, so a single test covers both ends of
  // the range.
  if (UInt(i) > 3) {
    scratch = nullptr;
    return scratch;
  }
  // The index is within 0..3 here, so the const overload returns one of this part's own slots and
  // the cast can't expose NullSlot to a write.
  return const_cast<MaterialPtr &>(static_cast<const MeshPart &>(*this).material(i));
}

void MeshPart::setMaterial(const MaterialPtr &m, Int lod_index) {
  // Assigned before the other slots are cleared, so m may refer to one of this part's own slots
  // 1..3.
  defaultVariation.material = m;
  material3.clear();
  material2.clear();
  material1.clear();
  setMultiKey();
  setShader(lod_index);
}

void MeshPart::setMaterials(const MaterialPtr &m0, const MaterialPtr &m1, const MaterialPtr &m2, const MaterialPtr &m3, Int lod_index) {
  defaultVariation.material = m0;
  material1 = m1;
  material2 = m2;
  material3 = m3;
  setMultiKey();
  setShader(lod_index);
}

void MeshPart::setMultiKey() {
  // Slot 1 alone decides: materials in slots 2 and 3 give no key while it is null.
  if (!material1) {
    multiKey = nullptr;
    return;
  }
  MaterialCombo key;
  for (Int i = 0; i < 4; i++) key.m[i] = material(i);
  multiKey = MultiMaterials.get(key);
}

void MeshPart::remapMaterials(const Byte (&order)[4]) {
  if (order[0] == 0 && order[1] == 1 && order[2] == 2 && order[3] == 3) return;
  // Copies hold a reference to each material while the slots are overwritten. An order may repeat
  // a slot: {0, 0, 2, 3} puts old slot 0 into both 0 and 1.
  MaterialPtr old[4];
  for (Int i = 0; i < 4; i++) old[i] = material(i);
  for (Int i = 0; i < 4; i++) material(i) = old[order[i] & 3];
  // In base the weights are an array of their own, so the stride is one element; in the vertex
  // buffer they sit inside each vertex, so the stride is the whole vertex size.
  if (base.material) PermuteWeights(&base.material[0].x, base.vertexCount, Int(sizeof(VecB4)), order);
  if (render.vtxOfs(VERTEX_MATERIAL) >= 0)
    if (render.vertexBuffer.lock(LOCK_READ_WRITE)) {
      PermuteWeights(render.vtxLocked(VERTEX_MATERIAL), render.vtxs(), render.vtxSize(), order);
      render.vertexBuffer.unlock();
    }
  setMultiKey();
}

Bool MeshPart::sameMaterials(const MeshPart &other) const {
  for (Int i = 0; i < 4; i++)
    if (material(i) != other.material(i)) return false;
  Int common = std::min(variationSlots.elms(), other.variationSlots.elms());
  for (Int i = 0; i < common; i++)
    if (variationSlots[i].material != other.variationSlots[i].material) return false;
  // A slot only one part has must draw with the default material.
  const MeshPart &longer = variationSlots.elms() > common ? *this : other;
  // The slot loop has already shown both defaults equal, so this part's default serves even when
  // other is the longer one. With 3 and 1 variation slots, slot 0 is compared directly and slots 1
  // and 2 against the default.
  for (Int i = common; i < longer.variationSlots.elms(); i++)
    if (longer.variationSlots[i].material != defaultVariation.material) return false;
  return true;
}

void MeshPart::setShader(Int lod_index) {
  if (const Material *filter = ShaderChoice.materialFilter) {
    Bool uses = false;
    for (Int i = 0; i < 4; i++) uses |= material(i) == filter;
    if (!uses) return;
  }
  // The choice depends on the buffers' format, so buffers must be built before this call and
  // techniques chosen again when their format changes.
  UInt fmt = render.format;
  if (vtxHeightmap != 0 && fmt) fmt |= VERTEX_TANGENT | VERTEX_UV0;  // heightmap parts make them themselves
  Bool allow = vtxHeightmap != 0 ? D.highTechniqueAllow() : true;
  ChooseTechniques(defaultVariation, SlotList(*this), fmt, lod_index, allow);
  for (Int i = variationSlots.elms() - 1; i >= 0; i--) {
    Variation &v = variationSlots[i];
    ChooseTechniques(v, static_cast<const Material *>(v.material), fmt, lod_index, allow);
  }
}
}  // namespace XN

namespace XN {
namespace {
// Whether a variation's material shades with tangent-space maps.
Bool NeedsTanBin(const Material *m) {
  if (!m) return false;
  constexpr Flt eps = 0.0002f;
  return (m->normal_map && (m->normal > eps || m->bump > eps)) || (m->detail_map && m->detail_power > eps);
}
}  // namespace

void MeshPart::setAutoTanBin() {
  // Tangents belong to the geometry all variations share, so the first variation needing them
  // settles it and the return skips the removal below.
  for (Int i = variations() - 1; i >= 0; i--) {
    if (!NeedsTanBin(variation(i).material.get())) continue;
    EditPartRebuilding(*this, [](MeshBase &b) { b.setTanBin(); });
    return;
  }
  exclude(VERTEX_TANGENT | VERTEX_BINORMAL);
}
}  // namespace XN
