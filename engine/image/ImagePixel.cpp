/*
 * Reads and writes raw pixels of the locked data and decodes single texels of block formats.
 * pixelAddress does the bounds check for the 3D accessors and the block decoder, while the F32
 * pair checks for itself and steps 4 bytes a pixel. Out-of-range reads give zero or TRANSPARENT,
 * and such writes do nothing.
 */
#include <cstring>

#include "image/BlockTexel.h"
#include "image/Image.h"
#include "math/ColorConstants.h"

namespace XN {
namespace {
// The decoder and block size of a block format, or null.
BlockTexelDecode TexelDecoder(Int type, Int &block_bytes) {
  block_bytes = 16;
  switch (type) {
    case IMAGE_BC1: block_bytes = 8; return BlockTexels.bc1;
    case IMAGE_BC2: return BlockTexels.bc2;
    case IMAGE_BC3: return BlockTexels.bc3;
    case IMAGE_BC7: return BlockTexels.bc7;
    default: return nullptr;
  }
}
}  // namespace

Byte *Image::pixelAddress(Int x, Int y, Int z) const {
  // As unsigned, a negative coordinate becomes huge, so one comparison rejects both ends.
  if (!data_ || UInt(x) >= UInt(locked_size_.x) || UInt(y) >= UInt(locked_size_.y) || UInt(z) >= UInt(locked_size_.z)) return nullptr;
  return data_ + Long(z) * pitch2_ + Long(y) * pitch_ + Long(x) * byte_pp_;
}

UInt Image::pixel3D(Int x, Int y, Int z) const {
  if (ImageTypeRow(hw_type_).compressed || byte_pp_ > 4) return 0;
  const Byte *p = pixelAddress(x, y, z);
  UInt raw = 0;
  if (p) std::memcpy(&raw, p, byte_pp_);  // little-endian: the low bytes
  return raw;
}

void Image::setPixel3D(Int x, Int y, Int z, UInt raw) {
  if (ImageTypeRow(hw_type_).compressed || byte_pp_ > 4) return;
  if (Byte *p = pixelAddress(x, y, z)) std::memcpy(p, &raw, byte_pp_);
}

Color Image::compressedColor3D(Int x, Int y, Int z) const {
  Int block_bytes;
  BlockTexelDecode decode = TexelDecoder(hw_type_, block_bytes);
  // pixelAddress is only a bounds test here; the block's address is computed separately.
  if (!decode || !pixelAddress(x, y, z)) return TRANSPARENT;
  // pitch_ spans one row of 4 x 4 blocks: in BC1, (6, 9) lies in the block at 2 * pitch_ + 8,
  // texel (2, 1).
  const Byte *block = data_ + Long(z) * pitch2_ + Long(y / 4) * pitch_ + Long(x / 4) * block_bytes;
  return decode(block, x & 3, y & 3);
}

Flt Image::pixelF32(Int x, Int y) const {
  Flt value = 0;
  if (data_ && UInt(x) < UInt(size_.x) && UInt(y) < UInt(size_.y)) std::memcpy(&value, data_ + Long(y) * pitch_ + Long(x) * 4, 4);
  return value;
}

void Image::setPixelF32(Int x, Int y, Flt value) {
  if (data_ && UInt(x) < UInt(size_.x) && UInt(y) < UInt(size_.y)) std::memcpy(data_ + Long(y) * pitch_ + Long(x) * 4, &value, 4);
}
}  // namespace XN
