// The BC7 block decoder.
#include <cstring>

#include "image/BC7Format.h"
#include "image/BCCodec.h"

namespace XN {
namespace {
// Reads the 128 bits of a block from the lowest up.
class BC7Bits {
 public:
  explicit BC7Bits(const Byte *block) { std::memcpy(bytes_, block, 16); }
  // The first bit read becomes bit 0 of the result. A count of 0 returns 0 and moves nothing, so
  // fields a mode lacks can be read unconditionally.
  Int take(Int count) {
    Int value = 0;
    for (Int i = 0; i < count; i++, pos_++) value |= ((bytes_[pos_ >> 3] >> (pos_ & 7)) & 1) << i;
    return value;
  }

 private:
  Byte bytes_[16];
  Int pos_ = 0;
};
}  // namespace

void DecodeBC7Bytes(const Byte *block, Color colors[16]) {
  // The mode is the position of the lowest set bit in byte 0: 0x40 gives mode 6. A zero byte has
  // no mode and decodes to transparent black.
  Int mode = 0;
  while (mode < 8 && !(block[0] & (1 << mode))) mode++;
  if (mode == 8) {
    for (Int i = 0; i < 16; i++) colors[i] = Color(0, 0, 0, 0);
    return;
  }
  const BC7Mode &m = BC7Modes[mode];
  BC7Bits bits(block);
  // Skips the mode prefix, which is mode zero bits and a one.
  bits.take(mode + 1);
  Int partition = bits.take(m.partition_bits), rotation = bits.take(m.rotation_bits), selection = bits.take(m.selection_bits);

  // End points [subset * 2 + end][channel], channel by channel as stored.
  Int ends[6][4] = {};
  Int count = m.subsets * 2;
  for (Int c = 0; c < 3; c++)
    for (Int e = 0; e < count; e++) ends[e][c] = bits.take(m.color_bits);
  // Without stored alpha the value is already the final 255, so the p-bit and widening steps below
  // leave it alone.
  for (Int e = 0; e < count; e++) ends[e][3] = m.alpha_bits ? bits.take(m.alpha_bits) : 255;
  Int color_bits = m.color_bits, alpha_bits = m.alpha_bits;
  if (m.endpoint_pbits || m.shared_pbits) {
    Int pbits[6];
    if (m.endpoint_pbits)
      for (Int e = 0; e < count; e++) pbits[e] = bits.take(1);
    else
      for (Int s = 0; s < m.subsets; s++) pbits[2 * s] = pbits[2 * s + 1] = bits.take(1);
    // The p-bit becomes the new lowest bit, so 7 stored bits of 127 with p-bit 1 give 255 in 8
    // bits. The widths must grow with it before widening.
    for (Int e = 0; e < count; e++)
      for (Int c = 0; c < 4; c++)
        if (c < 3 || alpha_bits) ends[e][c] = ends[e][c] << 1 | pbits[e];
    color_bits++;
    if (alpha_bits) alpha_bits++;
  }
  for (Int e = 0; e < count; e++) {
    for (Int c = 0; c < 3; c++) ends[e][c] = BC7Widen(ends[e][c], color_bits);
    if (alpha_bits) ends[e][3] = BC7Widen(ends[e][3], alpha_bits);
  }

  Int index[16], index2[16] = {};
  for (Int i = 0; i < 16; i++) {
    Int subset = BC7Subset(m.subsets, partition, i);
    // The anchor texel's top index bit is always 0 and not stored, so it takes one bit less;
    // reading the full width would shift every later index.
    index[i] = bits.take(m.index_bits - (i == BC7Anchor(m.subsets, partition, subset)));
  }
  if (m.index2_bits)
    for (Int i = 0; i < 16; i++) index2[i] = bits.take(m.index2_bits - (i == 0));

  // Mode 4's selection bit gives the 3-bit set to colour and the 2-bit set to alpha.
  const Byte *color_weights = BC7Weights(m.index_bits), *alpha_weights = BC7Weights(m.index2_bits ? m.index2_bits : m.index_bits);
  for (Int i = 0; i < 16; i++) {
    // Each row of ends has four channels, so e0 + 4 is the same subset's second end point.
    const Int *e0 = ends[2 * BC7Subset(m.subsets, partition, i)], *e1 = e0 + 4;
    Int ci = index[i], ai = m.index2_bits ? index2[i] : index[i];
    const Byte *cw = color_weights, *aw = alpha_weights;
    // Index and weight table swap together, since a 2-bit index must not look up 3-bit weights.
    if (selection) {
      std::swap(ci, ai);
      std::swap(cw, aw);
    }
    Int v[4];
    for (Int c = 0; c < 3; c++) v[c] = BC7Interpolate(e0[c], e1[c], cw[ci]);
    v[3] = BC7Interpolate(e0[3], e1[3], aw[ai]);
    // Rotation 1, 2 or 3 swaps alpha with red, green or blue. It follows interpolation because the
    // end points and indices are stored for the swapped channels.
    if (rotation) std::swap(v[3], v[rotation - 1]);
    colors[i] = Color(Byte(v[0]), Byte(v[1]), Byte(v[2]), Byte(v[3]));
  }
}

void DecodeBC7(const Byte *block, Vec4 colors[16]) {
  Color bytes[16];
  DecodeBC7Bytes(block, bytes);
  for (Int i = 0; i < 16; i++) colors[i] = Vec4(bytes[i].r / 255.0f, bytes[i].g / 255.0f, bytes[i].b / 255.0f, bytes[i].a / 255.0f);
}

Color DecodeBC7Texel(const Byte *block, Int x, Int y) {
  Color bytes[16];
  DecodeBC7Bytes(block, bytes);
  // Texels run row by row, and coordinates wrap within the block: x = 5, y = 2 gives 1 + 8 = 9.
  return bytes[(x & 3) + 4 * (y & 3)];
}
}  // namespace XN
