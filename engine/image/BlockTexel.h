#pragma once
// The single-texel decoders of the block formats that Image::compressedColor reads: each
// decodes texel (x, y), both 0..3, of one block (8 bytes for BC1, 16 for BC2, BC3 and BC7).
// The block codec code sets them; while one is null its texels read (0, 0, 0, 0), as the
// PVRTC and ETC formats always do (they are read only after a full decompression).
#include "base/Types.h"
#include "math/Color.h"

namespace XN {
using BlockTexelDecode = Color (*)(const Byte *block, Int x, Int y);

struct BlockTexelDecoders {
  BlockTexelDecode bc1 = nullptr, bc2 = nullptr, bc3 = nullptr, bc7 = nullptr;
};
inline constinit BlockTexelDecoders BlockTexels;
}  // namespace XN
