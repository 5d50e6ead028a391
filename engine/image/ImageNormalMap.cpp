// Tangent-space normal maps from height images.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/ImageEdit.h"
#include "math/Rounding.h"
#include "math/VecOps.h"

namespace XN {
void Image::bumpToNormal(Image &dest, Flt scale, Bool high_precision) const {
  Image decoded, normals;
  const Image *src = ReadableForEdit(*this, decoded, true);
  if (!src || !src->lockRead()) return;
  Int w = src->lockedSize().x, h = src->lockedSize().y;
  if (!normals.createTry(w, h, 1, high_precision ? IMAGE_F32_4 : IMAGE_R8G8B8A8, mode_, 0, true) || !normals.lock(LOCK_WRITE)) {
    src->unlockRead();
    return;
  }
  // Heights: the first float channel of high-precision types, the raw value of one-channel
  // types (scaled by their largest value) and the red byte of the others.
  const ImageTypeInfo &row = ImageTypeRow(src->hw_type_);
  Bool precise = row.highPrecision, single = !precise && ImageTypeRow(src->type_).channels == 1;
  Flt s = precise ? scale : single ? Flt(scale / (std::ldexp(1.0, 8 * src->byte_pp_) - 1)) : scale / 255;
  auto height = [&](Int x, Int y) -> Flt {
    if (precise) return src->pixelF(x, y);
    if (single) return Flt(src->pixel(x, y));
    return src->color(x, y).r;
  };
  Bool floats = normals.hw_type_ == IMAGE_F32_4;
  for (Int y = h - 1; y >= 0; y--)
    for (Int x = w - 1; x >= 0; x--) {
      Flt c = height(x, y), l = height((x - 1 + w) % w, y), r = height((x + 1) % w, y), u = height(x, (y - 1 + h) % h), d = height(x, (y + 1) % h);
      if (!precise) c *= s;
      Vec n(s * (l - r), s * (u - d), 2.0f);
      n.normalize();
      if (floats) {
        Flt pixel[4] = {n.x, n.y, n.z, c};
        std::memcpy(normals.pixelAddress(x, y, 0), pixel, sizeof(pixel));
      } else {
        auto encode = [](Flt v) { return Byte(128 + RoundInt(v * 127)); };
        normals.setColor(x, y, Color(encode(n.x), encode(n.y), encode(n.z), Byte(std::clamp(RoundInt(c * 255), 0, 255))));
      }
    }
  src->unlockRead();
  normals.unlock();
  RebuildEditedMipMaps(normals, false);  // the map wraps
  Swap(dest, normals);
}
}  // namespace XN
