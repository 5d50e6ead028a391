// Whole images through the BC1, BC2 and BC3 encoders, and BC1-BC3 and BC7 images decoded.
#include "image/BC7Format.h"
#include "image/BlockImageDecode.h"
#include "image/BCCodec.h"
#include "image/Image.h"

namespace XN {
namespace {
// The encoder's channel weights for one block: per colour channel 2 max - min, plus either the
// perceptual offsets or, for images that are compressed further, a small one after halving red.
Vec4 BlockWeights(const Vec4 colors[16], Bool compression_flag) {
  Vec4 low = colors[0], high = colors[0];
  for (Int i = 1; i < 16; i++) {
    const Vec4 &c = colors[i];
    low = Vec4(c.x < low.x ? c.x : low.x, c.y < low.y ? c.y : low.y, c.z < low.z ? c.z : low.z, 0);
    high = Vec4(c.x > high.x ? c.x : high.x, c.y > high.y ? c.y : high.y, c.z > high.z ? c.z : high.z, 0);
  }
  Vec4 w = high * 2 - low;
  if (compression_flag) {
    w.x *= 0.5f;
    return Vec4(w.x + 0.003921569f, w.y + 0.003921569f, w.z + 0.003921569f, 1);
  }
  return Vec4(w.x + 0.138125f, w.y + 0.46500996f, w.z + 0.046864998f, 1);
}

void BC7Rows(const Byte *block, Byte *dest, Int pitch) {
  Color colors[16];
  DecodeBC7Bytes(block, colors);
  for (Int i = 0; i < 16; i++) {
    Byte *p = dest + Long(i >> 2) * pitch + (i & 3) * 4;
    p[0] = colors[i].r;
    p[1] = colors[i].g;
    p[2] = colors[i].b;
    p[3] = colors[i].a;
  }
}
}  // namespace

Bool CompressBC(const Image &src, Image &dest, Bool compression_flag) {
  void (*encode)(Byte *, const Vec4[16], const Vec4 *, UInt);
  Int block_bytes = 16;
  switch (dest.hwType()) {
    case IMAGE_BC1: encode = EncodeBC1, block_bytes = 8; break;
    case IMAGE_BC2: encode = EncodeBC2; break;
    case IMAGE_BC3: encode = EncodeBC3; break;
    default: return false;
  }
  // The source is read only inside its own size, which must be the destination's.
  if (!SameImageSize(src, dest) || !src.lockRead()) return false;
  if (!dest.lock(LOCK_WRITE)) {
    src.unlockRead();
    return false;
  }
  const VecI &size = src.size();
  for (Int z = dest.hwSize().z - 1; z >= 0; z--)
    for (Int by = dest.hwSize().y / 4 - 1; by >= 0; by--)
      for (Int bx = dest.hwSize().x / 4 - 1; bx >= 0; bx--) {
        Int xs[4], ys[4];
        for (Int i = 0; i < 4; i++) {
          xs[i] = 4 * bx + i < size.x ? 4 * bx + i : size.x - 1;
          ys[i] = 4 * by + i < size.y ? 4 * by + i : size.y - 1;
        }
        Vec4 colors[16];
        src.gatherColorF3D(colors, xs, 4, ys, 4, &z, 1);
        Vec4 weights = BlockWeights(colors, compression_flag);
        encode(dest.data() + Long(z) * dest.pitch2() + Long(by) * dest.pitch() + Long(bx) * block_bytes, colors, &weights,
               BC_DITHER_RGB | BC_DITHER_ALPHA);
      }
  dest.unlock();
  src.unlockRead();
  return true;
}

Bool DecompressBC(const Image &src, Image &dest) {
  static constexpr BlockDecoder BC1{8, DecodeBC1, false}, BC2{16, DecodeBC2, false}, BC3{16, DecodeBC3, false};
  switch (src.hwType()) {
    case IMAGE_BC1: return DecodeBlockImage(src, dest, BC1);
    case IMAGE_BC2: return DecodeBlockImage(src, dest, BC2);
    case IMAGE_BC3: return DecodeBlockImage(src, dest, BC3);
    default: return false;
  }
}

Bool DecompressBC7(const Image &src, Image &dest) {
  static constexpr BlockDecoder BC7{16, BC7Rows, true};
  return src.hwType() == IMAGE_BC7 && DecodeBlockImage(src, dest, BC7);
}
}  // namespace XN
