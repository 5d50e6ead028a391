/*
 * Reads and writes one pixel as an 8-bit Color, going through float colours for high-precision
 * types, raw pixel values for the others, and block decoding for compressed reads.
 */
#include "image/Image.h"
#include "image/PixelEncoding.h"

namespace XN {
Color Image::color3D(Int x, Int y, Int z) const {
  const ImageTypeInfo &row = ImageTypeRow(hw_type_);
  if (row.compressed) return compressedColor3D(x, y, z);
  if (row.highPrecision) return Color(colorF3D(x, y, z));
  return RawToColor(hw_type_, pixel3D(x, y, z));
}

void Image::setColor3D(Int x, Int y, Int z, const Color &c) {
  if (ImageTypeRow(hw_type_).highPrecision)
    setColorF3D(x, y, z, c.asVec4());
  else
    setPixel3D(x, y, z, ColorToRaw(hw_type_, c));
}
}  // namespace XN
