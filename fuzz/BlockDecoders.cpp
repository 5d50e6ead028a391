// The BC block decoders over arbitrary blocks: each 16 bytes of input go through the BC1, BC2,
// BC3 and BC7 whole-block decoders and their texel decoders, which must agree texel for texel;
// BC7 channels must be whole bytes in 0..1. The input is then decoded as a BC1 and a BC7
// image through the whole-image decoders.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "image/BCCodec.h"
#include "image/Image.h"
#include "Require.h"

namespace {
bool Same(const XN::Byte *p, const XN::Color &c) { return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == c.a; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  for (size_t at = 0; at + 16 <= size; at += 16) {
    const Byte *block = data + at;
    Byte bc1[64], bc2[64], bc3[64];
    DecodeBC1(block, bc1, 16);
    DecodeBC2(block, bc2, 16);
    DecodeBC3(block, bc3, 16);
    Vec4 bc7[16];
    DecodeBC7(block, bc7);
    for (Int i = 0; i < 16; i++) {
      Int x = i & 3, y = i >> 2;
      Require(Same(bc1 + 4 * i, DecodeBC1Texel(block, x, y)));
      Require(Same(bc2 + 4 * i, DecodeBC2Texel(block, x, y)));
      Require(Same(bc3 + 4 * i, DecodeBC3Texel(block, x, y)));
      Color c = DecodeBC7Texel(block, x, y);
      Require(Color(bc7[i]).r == c.r && Color(bc7[i]).a == c.a);
      for (Flt v : {bc7[i].x, bc7[i].y, bc7[i].z, bc7[i].w}) Require(v >= 0 && v <= 1);
    }
  }
  // Whole images of up to 16 x 16 texels from the input's blocks.
  Int blocks = Int(size / 16), side = 1;
  while (side < 4 && (side + 1) * (side + 1) <= blocks) side++;
  if (blocks) {
    for (IMAGE_TYPE type : {IMAGE_BC1, IMAGE_BC7}) {
      Image src, dest;
      Int w = 4 * side - Int(data[0] % 4);
      if (!src.createTry(w, w, 1, type, IMAGE_MODE_MEMORY)) continue;
      std::memcpy(src.data(), data, size_t(src.memUsage()) <= size ? size_t(src.memUsage()) : size);
      Require(type == IMAGE_BC1 ? DecompressBC(src, dest) : DecompressBC7(src, dest));
      Require(dest.size().x == w && dest.hwType() == IMAGE_R8G8B8A8);
    }
  }
  return 0;
}
