#pragma once
// The fixed facts of the BC7 block format that the decoder and the encoder share: the eight
// modes' field sizes, the partition tables of two and three subsets with their anchor texels,
// and the interpolation weights of 2-, 3- and 4-bit indices. Constant data, any thread.
#include "base/Types.h"
#include "math/Color.h"

namespace XN {
struct BC7Mode {
  Byte subsets;         // 1 to 3
  Byte partition_bits;  // 0, 4 or 6
  Byte rotation_bits;   // 0 or 2
  Byte selection_bits;  // the index-selection bit of mode 4
  Byte color_bits;      // per colour channel of an end point, before the p-bit
  Byte alpha_bits;      // 0: the block is opaque
  Byte endpoint_pbits;  // 1: one p-bit per end point
  Byte shared_pbits;    // 1: one p-bit per subset
  Byte index_bits;      // of the first index set
  Byte index2_bits;     // of the second (alpha) set, 0 when there is none
};
inline constexpr BC7Mode BC7Modes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0}, {2, 6, 0, 0, 7, 0, 1, 0, 2, 0},
    {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2}, {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0},
};

// The subset (0 to subsets - 1) of texel i in partition p: for one subset always 0.
Int BC7Subset(Int subsets, Int partition, Int i);
// The texel whose index is stored one bit short: 0 for subset 0, the table's texel for the
// others.
Int BC7Anchor(Int subsets, Int partition, Int subset);
// The weights (0..64) of 2-, 3- and 4-bit indices.
const Byte *BC7Weights(Int index_bits);
// ((64 - w) e0 + w e1 + 32) >> 6.
inline Int BC7Interpolate(Int e0, Int e1, Int w) { return ((64 - w) * e0 + w * e1 + 32) >> 6; }
// An end point of bits bits (p-bit included) widened to 8 by repeating its top bits.
inline Int BC7Widen(Int value, Int bits) {
  value <<= 8 - bits;
  return value | value >> bits;
}
// DecodeBC7 (BCCodec.h) in bytes, as the texel decoder and the R8G8B8A8 fast path store them.
void DecodeBC7Bytes(const Byte *block, Color colors[16]);
}  // namespace XN
