// The per-vertex material slots of Heightmap: reading them as palette entries, writing them by
// material or by index, painting one material on, and the promotion of the weights to floats.
#include <initializer_list>

#include "game/Heightmap.h"
#include "image/ImageType.h"

namespace XN {
namespace {
constexpr Flt LeastWeight = Color::byteToUnit;  // below one byte's worth a slot is dropped

template <typename WEIGHTS>
Bool GetSlotMaterials(const Heightmap &h, Int x, Int y, MaterialPtr &m0, MaterialPtr &m1, MaterialPtr &m2, WEIGHTS &weights) {
  VecB index;
  Bool inside = h.getMaterialIndex(x, y, index, weights);
  // Outside the index bytes are 0, whose entry is the null material.
  m0 = h.material(index.x);
  m1 = h.material(index.y);
  m2 = h.material(index.z);
  return inside;
}

// Slots whose index lies beyond the palette become index 0 with weight 0.
void KeepKnownSlots(VecB &index, Vec &weights, Int palette_count) {
  Byte *slots[3] = {&index.x, &index.y, &index.z};
  Flt *w[3] = {&weights.x, &weights.y, &weights.z};
  for (Int i = 0; i < 3; i++)
    if (*slots[i] >= palette_count) *slots[i] = 0, *w[i] = 0;
}

Vec Floats(const VecB &b) { return Vec(b.x, b.y, b.z); }
}  // namespace

Bool Heightmap::getMaterial(Int x, Int y, MaterialPtr &m0, MaterialPtr &m1, MaterialPtr &m2, Vec &weights) const {
  return GetSlotMaterials(*this, x, y, m0, m1, m2, weights);
}

Bool Heightmap::getMaterial(Int x, Int y, MaterialPtr &m0, MaterialPtr &m1, MaterialPtr &m2, VecB &weights) const {
  return GetSlotMaterials(*this, x, y, m0, m1, m2, weights);
}

void Heightmap::promoteWeights() {
  if (material_weight_.type() == IMAGE_R8G8B8) material_weight_.copy(material_weight_, -1, -1, -1, IMAGE_F32_3);
}

void Heightmap::setSlots(Int x, Int y, const VecB &index, const Vec &weights) {
  material_index_.setColor(x, y, Color(index.x, index.y, index.z, 255));
  if (material_weight_.type() == IMAGE_F32_3) {
    Flt sum = weights.x + weights.y + weights.z;
    material_weight_.setColorF(x, y, Vec4(sum != 0 ? weights / sum : weights, 1));
  } else {
    // Only byte values arrive here: the float forms promote the weights first.
    material_weight_.setColor(x, y, Color(Byte(weights.x), Byte(weights.y), Byte(weights.z), 255));
  }
}

void Heightmap::setMaterial(Int x, Int y, const MaterialPtr &m0, const MaterialPtr &m1, const MaterialPtr &m2, const Vec &weights) {
  if (!insideSlots(x, y)) return;
  promoteWeights();
  Byte i2 = paletteIndex(m2), i1 = paletteIndex(m1), i0 = paletteIndex(m0);
  setSlots(x, y, VecB(i0, i1, i2), weights);
}

void Heightmap::setMaterial(Int x, Int y, const MaterialPtr &m0, const MaterialPtr &m1, const MaterialPtr &m2, const VecB &weights) {
  if (!insideSlots(x, y)) return;
  Byte i2 = paletteIndex(m2), i1 = paletteIndex(m1), i0 = paletteIndex(m0);
  setSlots(x, y, VecB(i0, i1, i2), Floats(weights));
}

void Heightmap::setMaterialIndex(Int x, Int y, const VecB &index, const VecB &weights) {
  if (!insideSlots(x, y)) return;
  VecB known = index;
  Vec w = Floats(weights);
  KeepKnownSlots(known, w, materials());
  setSlots(x, y, known, w);
}

void Heightmap::setMaterialIndex(Int x, Int y, const VecB &index, const Vec &weights) {
  if (!insideSlots(x, y)) return;
  promoteWeights();
  VecB known = index;
  Vec w = weights;
  KeepKnownSlots(known, w, materials());
  setSlots(x, y, known, w);
}

void Heightmap::addMaterial(Int x, Int y, const MaterialPtr &material, Flt weight) {
  if (!insideSlots(x, y)) return;
  promoteWeights();
  if (!material) return setSlots(x, y, VecB(0, 0, 0), Vec(0, 0, 0));
  const Byte k = paletteIndex(material);
  if (!k) return;  // the palette is full
  VecB index;
  Vec w;
  getMaterialIndex(x, y, index, w);
  Byte *slots[3] = {&index.x, &index.y, &index.z};
  Flt *weights[3] = {&w.x, &w.y, &w.z};
  Int slot = 0;
  while (slot < 3 && *slots[slot] != k) slot++;
  if (slot < 3) {
    *weights[slot] += weight;
  } else {
    slot = 0;
    for (Int i = 1; i < 3; i++)
      if (*weights[i] < *weights[slot]) slot = i;
    *slots[slot] = k;
    *weights[slot] = weight;
  }
  Flt sum = w.x + w.y + w.z;
  if (sum != 0) w = w / sum;
  for (Int i = 0; i < 3; i++)
    if (*weights[i] < LeastWeight) *slots[i] = 0, *weights[i] = 0;
  material_index_.setColor(x, y, Color(index.x, index.y, index.z, 255));
  material_weight_.setColorF(x, y, Vec4(w, 1));
}
}  // namespace XN
