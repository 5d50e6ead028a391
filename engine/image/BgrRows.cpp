/*
 * Turns one row of a picture into file bytes, by a single copy when the stored layout already
 * matches and otherwise pixel by pixel.
 */
#include "image/BgrRows.h"

#include <cstring>

#include "math/Rounding.h"

namespace XN {
void BgrRow(const Image &image, Int y, Int bytes_per_pixel, Byte *out) {
  const Int width = image.size().x;
  const Byte *raw = image.data() + Long(y) * image.pitch();
  const Bool direct = (bytes_per_pixel == 4 && image.hwType() == IMAGE_B8G8R8A8) ||
                      (bytes_per_pixel == 3 && image.hwType() == IMAGE_B8G8R8) || (bytes_per_pixel == 1 && image.bytePP() == 1);
  if (direct) {
    // Copies just the pixels, so the padding that pitch may add never reaches out.
    std::memcpy(out, raw, size_t(width) * size_t(bytes_per_pixel));
    return;
  }
  for (Int x = 0; x < width; x++, out += bytes_per_pixel) {
    if (bytes_per_pixel == 1) {
      // Float pixels can lie outside 0..1, so the clamp follows the rounding: 1.2 gives 306,
      // stored as 255.
      Int v = RoundInt(image.pixelF(x, y) * 255);
      out[0] = Byte(v < 0 ? 0 : v > 255 ? 255 : v);
    } else {
      Color c = image.color(x, y);
      out[0] = c.b;
      out[1] = c.g;
      out[2] = c.r;
      if (bytes_per_pixel == 4) out[3] = c.a;
    }
  }
}

Int BgrBytesPerPixel(Int type) {
  const ImageTypeInfo &row = ImageTypeRow(type);
  return row.channels == 1 ? 1 : row.a ? 4 : 3;
}
}  // namespace XN
