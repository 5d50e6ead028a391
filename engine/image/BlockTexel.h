#pragma once
// The single-texel decoders of the block formats that Image::compressedColor reads: each
// decodes texel (x, y), both 0..3, of one block (8 bytes for BC1, 16 for BC2, BC3 and BC7).
// The BC decoders start set (tests may swap in fakes; assigning {} restores them); a null one
// reads (0, 0, 0, 0), as the PVRTC and ETC formats always do (they are read only after a full
// decompression).
#include "base/Types.h"
#include "image/BCCodec.h"
#include "math/Color.h"

namespace XN {
using BlockTexelDecode = Color (*)(const Byte *block, Int x, Int y);

struct BlockTexelDecoders {
  BlockTexelDecode bc1 = DecodeBC1Texel, bc2 = DecodeBC2Texel, bc3 = DecodeBC3Texel, bc7 = DecodeBC7Texel;
};
inline constinit BlockTexelDecoders BlockTexels;
}  // namespace XN
