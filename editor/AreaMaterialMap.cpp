/*
 * Fills, frees and writes per-sample material indices and weights: create must size the images
 * before set writes a sample, and set adds the materials it meets to the list that save writes
 * after the images.
 */
#include "AreaMaterialMap.h"

#include "file/File.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Color.h"
#include "math/Vec4.h"

namespace XN {
AreaMaterialMap &AreaMaterialMap::create(Int size) {
  // A software image's memory is not cleared, and samples no colour sets go to the world editor.
  index.create(size, size, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1).clear();
  weight.create(size, size, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1).clear();
  materials.del();
  return *this;
}

AreaMaterialMap &AreaMaterialMap::del() {
  index.del();
  weight.del();
  materials.del();
  return *this;
}

void AreaMaterialMap::set(Int x, Int y, const UID &m0, const UID &m1, const UID &m2, const Vec &weights) {
  Vec4 w(weights, 1);
  const Flt sum = weights.x + weights.y + weights.z;
  // Weights 1, 1, 2 become 0.25, 0.25, 0.5; a sum of 0 would divide by zero.
  if (sum != 0) w.x /= sum, w.y /= sum, w.z /= sum;
  const Int i2 = materials.index(m2), i1 = materials.index(m1), i0 = materials.index(m0);
  index.setColor(x, y, Color(Byte(i0), Byte(i1), Byte(i2), 255));
  weight.setColorF(x, y, w);
}

Bool AreaMaterialMap::save(File &f) const {
  f.putVarUInt(0);
  // The first part that fails stops the chain, leaving f partly written.
  return index.save(f) && weight.save(f) && materials.save(f);
}
}  // namespace XN
