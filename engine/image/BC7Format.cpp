/*
 * Answers the three lookups that BC7 coding needs for a texel: its subset, whether its index is
 * stored one bit short, and how far that index moves from the first end point to the second.
 * BC7Subset selects the pair of end points, BC7Weights the row for the mode's index size, and
 * BC7Interpolate blends the pair with the weight found there. None of the lookups checks its
 * arguments, so partitions must stay in 0..63 and texels in 0..15.
 */
#include "image/BC7Format.h"

namespace XN {
namespace {
// Two subsets: bit i set when texel i belongs to subset 1.
constexpr UShort Partitions2[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80, 0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8, 0xFF00, 0xFFF0, 0xF000,
    0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE, 0x088C, 0x3110, 0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C,
    0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696, 0xA55A, 0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660,
    0x0272, 0x04E4, 0x4E40, 0x2720, 0xC936, 0x936C, 0x39C6, 0x639C, 0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22,
};
// Three subsets: 2 bits per texel, texel 0 lowest.
constexpr UInt Partitions3[64] = {
    0xAA685050, 0x6A5A5040, 0x5A5A4200, 0x5450A0A8, 0xA5A50000, 0xA0A05050, 0x5555A0A0, 0x5A5A5050, 0xAA550000, 0xAA555500, 0xAAAA5500,
    0x90909090, 0x94949494, 0xA4A4A4A4, 0xA9A59450, 0x2A0A4250, 0xA5945040, 0x0A425054, 0xA5A5A500, 0x55A0A0A0, 0xA8A85454, 0x6A6A4040,
    0xA4A45000, 0x1A1A0500, 0x0050A4A4, 0xAAA59090, 0x14696914, 0x69691400, 0xA08585A0, 0xAA821414, 0x50A4A450, 0x6A5A0200, 0xA9A58000,
    0x5090A0A8, 0xA8A09050, 0x24242424, 0x00AA5500, 0x24924924, 0x24499224, 0x50A50A50, 0x500AA550, 0xAAAA4444, 0x66660000, 0xA5A0A5A0,
    0x50A050A0, 0x69286928, 0x44AAAA44, 0x66666600, 0xAA444444, 0x54A854A8, 0x95809580, 0x96969600, 0xA85454A8, 0x80959580, 0xAA141414,
    0x96960000, 0xAAAA1414, 0xA05050A0, 0xA0A5A5A0, 0x96000000, 0x40804080, 0xA9A8A9A8, 0xAAAAAA44, 0x2A4A5254,
};
// Each anchor lies in subset 1 of its partition: entry 17 is 2, and 0x008E has bit 2 set.
constexpr Byte Anchors2[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2,  8, 2,  2, 8,  8,  15, 2,  8,  2,  2,  8,  8,  2,  2,
    15, 15, 6,  8,  2,  8,  15, 15, 2,  8,  2,  2,  2,  15, 15, 6,  6,  2, 6, 8,  15, 15, 2, 2,  15, 15, 15, 15, 15, 2,  2,  15,
};
constexpr Byte Anchors3Second[64] = {
    3,  3,  15, 15, 8,  3,  15, 15, 8,  8,  6,  6,  6,  5,  3,  3,  3,  3, 8, 15, 3,  3,  6,  10, 5,  8,  8,  6,  8,  5,  15, 15,
    8,  15, 3,  5,  6,  10, 8,  15, 15, 3,  15, 5,  15, 15, 15, 15, 3,  15, 5, 5,  5,  8,  5,  10, 5,  10, 8,  13, 15, 12, 3,  3,
};
constexpr Byte Anchors3Third[64] = {
    15, 8,  8,  3,  15, 15, 3,  8,  15, 15, 15, 15, 15, 15, 15, 8,  15, 8,  15, 3,  15, 8,  15, 8,  3,  15, 6,  10, 15, 15, 10, 8,
    15, 3,  15, 10, 10, 8,  9,  10, 6,  15, 8,  15, 3,  6,  6,  8,  15, 3,  15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 3,  15, 15, 8,
};
// Each row is symmetric (21 + 43 = 64), so swapping the end points and inverting the indices
// leaves the colours unchanged.
constexpr Byte Weights2[4] = {0, 21, 43, 64};
constexpr Byte Weights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
constexpr Byte Weights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};
}  // namespace

// For partition 0, texel 2 gives (0xCCCC >> 2) & 1 = 1, so the right two columns form subset 1.
Int BC7Subset(Int subsets, Int partition, Int i) {
  if (subsets == 2) return (Partitions2[partition] >> i) & 1;
  if (subsets == 3) return (Partitions3[partition] >> (2 * i)) & 3;
  return 0;
}

// Texel 0 can anchor subset 0 because every table entry puts it there.
Int BC7Anchor(Int subsets, Int partition, Int subset) {
  if (subset == 0) return 0;
  if (subsets == 2) return Anchors2[partition];
  return subset == 1 ? Anchors3Second[partition] : Anchors3Third[partition];
}

// Any size other than 2 or 3 gets the 16-entry row.
const Byte *BC7Weights(Int index_bits) { return index_bits == 2 ? Weights2 : index_bits == 3 ? Weights3 : Weights4; }
}  // namespace XN
