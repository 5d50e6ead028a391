// Heightmap housekeeping: dropping colour and palette data nothing uses, copying, and the memory
// held.
#include "game/Heightmap.h"
#include "image/ImageType.h"

namespace XN {
// Stops at the first pixel that is not white in its byte form, so the image is deleted only after
// a full scan. Without an image the loops do not run.
Heightmap &Heightmap::cleanColor() {
  const Int w = color_.size().x, h = color_.size().y;
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      Color c = color_.color(x, y);
      if (c.r != 255 || c.g != 255 || c.b != 255) return *this;
    }
  color_.del();
  return *this;
}

// Works in two passes: the first flags the palette entries in use, the second rewrites the index
// bytes once RemoveUnused has shortened the list and filled remap.
Heightmap &Heightmap::cleanMaterials() {
  if (materials() < 2) return *this;
  // Index bytes run to 255 whatever the palette's count, so the flags cover every byte value.
  Bool used[256] = {};
  const IMAGE_TYPE type = material_weight_.type();
  const Int w = material_index_.size().x, h = material_index_.size().y;
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      Color index = material_index_.color(x, y);
      if (type == IMAGE_R8G8B8) {
        Color weight = material_weight_.color(x, y);
        // The flags are merged with or, so a zero weight at one vertex cannot undo a use found at
        // another.
        used[index.r] |= weight.r > 0;
        used[index.g] |= weight.g > 0;
        used[index.b] |= weight.b > 0;
      } else if (type == IMAGE_F32_3) {
        Vec4 weight = material_weight_.colorF(x, y);
        used[index.r] |= weight.x > 0;
        used[index.g] |= weight.y > 0;
        used[index.b] |= weight.z > 0;
      }
    }
  Byte remap[256] = {};
  if (!RemoveUnused(palette_.list, used, remap)) return *this;
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      // If entry 1 of four is dropped, bytes 2 and 3 become 1 and 2, and a weightless slot that
      // still held 1 becomes 0.
      Color index = material_index_.color(x, y);
      material_index_.setColor(x, y, Color(remap[index.r], remap[index.g], remap[index.b], 255));
    }
  return *this;
}

Heightmap &Heightmap::clean() { return cleanColor().cleanMaterials(); }

Heightmap &Heightmap::operator=(const Heightmap &src) {
  // Without this test, assigning a field to itself would turn its own float colours and weights
  // into bytes.
  if (this == &src) return *this;
  height_ = src.height_;
  material_index_ = src.material_index_;
  src.color_.copy(color_, -1, -1, -1, IMAGE_R8G8B8);
  src.material_weight_.copy(material_weight_, -1, -1, -1, IMAGE_R8G8B8);
  palette_.list = src.palette_.list;
  palette_.last = src.palette_.last;
  return *this;
}

Int Heightmap::memUsage() const {
  Long images = height_.memUsage() + color_.memUsage() + material_index_.memUsage() + material_weight_.memUsage();
  return Int(images + palette_.list.memUsage());
}
}  // namespace XN
