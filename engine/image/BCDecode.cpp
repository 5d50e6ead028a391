// The BC1, BC2 and BC3 block decoders, whole blocks and single texels, in integer arithmetic.
#include "image/BCCodec.h"

namespace XN {
namespace {
// Assembling the value byte by byte makes the result independent of the host's byte order and of
// the block's alignment.
UInt ReadU16(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8; }
UInt ReadU32(const Byte *p) { return ReadU16(p) | ReadU16(p + 2) << 16; }
ULong ReadU48(const Byte *p) { return ULong(ReadU32(p)) | ULong(ReadU16(p + 4)) << 32; }

// Scales with truncation instead of repeating bits: a 5-bit 16 becomes 16 * 255 / 31 = 131. c must
// fit in 16 bits, since the red field is not masked.
Color Expand565(UInt c) {
  return Color(Byte((c >> 11) * 255 / 31), Byte(((c >> 5) & 63) * 255 / 63), Byte((c & 31) * 255 / 31), 255);
}

// The four colours of a BC1 colour block; BC2 and BC3 always use four (force_four).
void ColorPalette(const Byte *block, Bool force_four, Color palette[4]) {
  UInt c0 = ReadU16(block), c1 = ReadU16(block + 2);
  Color a = Expand565(c0), b = Expand565(c1);
  palette[0] = a;
  palette[1] = b;
  // Equal end points take the three-colour branch unless four are forced, so index 3 is then
  // transparent.
  if (force_four || c0 > c1) {
    // The + 1 rounds thirds to the nearest value: ends 255 and 0 give 170 here and 85 below.
    palette[2] = Color(Byte((2 * a.r + b.r + 1) / 3), Byte((2 * a.g + b.g + 1) / 3), Byte((2 * a.b + b.b + 1) / 3), 255);
    palette[3] = Color(Byte((a.r + 2 * b.r + 1) / 3), Byte((a.g + 2 * b.g + 1) / 3), Byte((a.b + 2 * b.b + 1) / 3), 255);
  } else {
    palette[2] = Color(Byte((a.r + b.r + 1) / 2), Byte((a.g + b.g + 1) / 2), Byte((a.b + b.b + 1) / 2), 255);
    palette[3] = Color(0, 0, 0, 0);
  }
}

void AlphaPalette(const Byte *block, Byte levels[8]) {
  Int a0 = block[0], a1 = block[1];
  levels[0] = Byte(a0);
  levels[1] = Byte(a1);
  if (a0 > a1) {
    // Index 2 is the level next to a0, not a1: for 255 and 0 it is (6 * 255 + 3) / 7 = 219.
    for (Int k = 1; k <= 6; k++) levels[k + 1] = Byte(((7 - k) * a0 + k * a1 + 3) / 7);
  } else {
    // Equal alphas also come here. For 0 and 255, index 2 is (255 + 2) / 5 = 51.
    for (Int k = 1; k <= 4; k++) levels[k + 1] = Byte(((5 - k) * a0 + k * a1 + 2) / 5);
    levels[6] = 0;
    levels[7] = 255;
  }
}

void PutColor(Byte *dest, Int pitch, Int i, const Color &c) {
  Byte *p = dest + Long(i >> 2) * pitch + (i & 3) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

// The colour block at colors, its palette indexes written to dest.
void DecodeColors(const Byte *colors, Bool force_four, Byte *dest, Int pitch) {
  Color palette[4];
  ColorPalette(colors, force_four, palette);
  UInt indices = ReadU32(colors + 4);
  for (Int i = 0; i < 16; i++) PutColor(dest, pitch, i, palette[(indices >> (2 * i)) & 3]);
}

Color TexelColor(const Byte *colors, Bool force_four, Int i) {
  Color palette[4];
  ColorPalette(colors, force_four, palette);
  return palette[(ReadU32(colors + 4) >> (2 * i)) & 3];
}

// Even texels use the low nibble. 255 / 15 is 17, so the scaling is exact: nibble 8 gives 136.
Byte BC2Alpha(const Byte *block, Int i) { return Byte(((block[i >> 1] >> ((i & 1) * 4)) & 15) * 255 / 15); }
}  // namespace

void DecodeBC1(const Byte *block, Byte *dest, Int pitch) { DecodeColors(block, false, dest, pitch); }

void DecodeBC2(const Byte *block, Byte *dest, Int pitch) {
  DecodeColors(block + 8, true, dest, pitch);
  // Must follow DecodeColors, which writes alpha 255 to every pixel of a four-colour block.
  for (Int i = 0; i < 16; i++) dest[Long(i >> 2) * pitch + (i & 3) * 4 + 3] = BC2Alpha(block, i);
}

void DecodeBC3(const Byte *block, Byte *dest, Int pitch) {
  DecodeColors(block + 8, true, dest, pitch);
  Byte levels[8];
  AlphaPalette(block, levels);
  // The 16 three-bit indices straddle byte borders, so all 48 bits are gathered first; the last
  // one starts at bit 45.
  ULong indices = ReadU48(block + 2);
  for (Int i = 0; i < 16; i++) dest[Long(i >> 2) * pitch + (i & 3) * 4 + 3] = levels[(indices >> (3 * i)) & 7];
}

Color DecodeBC1Texel(const Byte *block, Int x, Int y) { return TexelColor(block, false, x + 4 * y); }

Color DecodeBC2Texel(const Byte *block, Int x, Int y) {
  Color c = TexelColor(block + 8, true, x + 4 * y);
  c.a = BC2Alpha(block, x + 4 * y);
  return c;
}

// Uses the same palette helpers as DecodeBC3, which keeps the two results equal; a rounding change
// belongs in the helpers.
Color DecodeBC3Texel(const Byte *block, Int x, Int y) {
  Color c = TexelColor(block + 8, true, x + 4 * y);
  Byte levels[8];
  AlphaPalette(block, levels);
  c.a = levels[(ReadU48(block + 2) >> (3 * (x + 4 * y))) & 7];
  return c;
}
}  // namespace XN
