/*
 * Decodes one block at a time into four rows of RGBA pixels. The eight colour bytes become one
 * 64-bit word, from which DecodeColorBlock picks the mode; that mode's decoder fills an ETCPixels,
 * whose write then copies it out at the caller's pitch. With a separate alpha block, the colour is
 * decoded first and its alpha is replaced before the copy.
 */
#include "image/ETCFormat.h"

namespace XN {
const Int ETC1Modifiers[8][4] = {{-8, -2, 2, 8},     {-17, -5, 5, 17},   {-29, -9, 9, 29},    {-42, -13, 13, 42},
                                 {-60, -18, 18, 60}, {-80, -24, 24, 80}, {-106, -33, 33, 106}, {-183, -47, 47, 183}};

namespace {
// The distances of the T and H modes.
constexpr Int ETCDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// EAC modifiers by table and 3-bit index.
constexpr Int EACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12}, {-2, -4, -6, -13, 1, 3, 5, 12},
    {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},  {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},
    {-2, -6, -8, -10, 1, 5, 7, 9},  {-2, -5, -8, -10, 1, 4, 7, 9},   {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},   {-3, -5, -7, -9, 2, 4, 6, 8}};

// Decides what an out-of-range second base means: ETC1 clamps it, while the other two take it as
// the sign of a T, H or planar block. PUNCH also reads bit 33 as an opaque flag rather than as the
// choice of individual mode.
enum class ETCRead { ETC1, ETC2, PUNCH };

// The first byte ends up in bits 56..63, whatever the host's byte order, and all bit positions
// below count from that.
ULong BlockWord(const Byte *b) {
  ULong w = 0;
  for (Int i = 0; i < 8; i++) w = (w << 8) | b[i];
  return w;
}
// count bits of w ending at bit low.
Int Bits(ULong w, Int low, Int count) { return Int((w >> low) & ((ULong(1) << count) - 1)); }
Int Clamp255(Int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
// Like the other Expand functions, repeats the top bits below the value so that the largest code
// gives 255 and zero stays 0.
Int Expand4(Int v) { return v * 17; }
Int Expand5(Int v) { return (v << 3) | (v >> 2); }
Int Expand6(Int v) { return (v << 2) | (v >> 4); }
Int Expand7(Int v) { return (v << 1) | (v >> 6); }
// The 2-bit index of pixel (x, y): high bit from bits 16..31, low bit from 0..15.
Int PixelIndex(ULong w, Int x, Int y) {
  Int i = 4 * x + y;
  return (Bits(w, 16 + i, 1) << 1) | Bits(w, i, 1);
}

struct ETCPixels {
  Byte rgba[16][4];  // row by row: pixel x + 4y

  void set(Int x, Int y, Int r, Int g, Int b, Int a) {
    Byte *p = rgba[x + 4 * y];
    // Colours may arrive out of range after a modifier is added and are clamped here. Alpha is
    // merely narrowed, so callers must pass 0..255.
    p[0] = Byte(Clamp255(r)), p[1] = Byte(Clamp255(g)), p[2] = Byte(Clamp255(b)), p[3] = Byte(a);
  }
  void write(Byte *dest, Int pitch) const {
    for (Int y = 0; y < 4; y++)
      for (Int x = 0; x < 4; x++)
        for (Int c = 0; c < 4; c++) dest[Long(y) * pitch + 4 * x + c] = rgba[x + 4 * y][c];
  }
};

// Individual and differential modes: two base colours, a table each, the flip bit choosing the
// halves. Non-opaque punch-through blocks make index 2 transparent and index 0 unmodified.
void DecodeSubblocks(ULong w, const Int base[2][3], Bool opaque, ETCPixels &out) {
  Int table[2] = {Bits(w, 37, 3), Bits(w, 34, 3)};
  Bool flip = Bits(w, 32, 1);
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) {
      // s is the half the pixel belongs to: upper or lower with flip set, left or right without.
      Int s = flip ? y >> 1 : x >> 1, idx = PixelIndex(w, x, y);
      if (!opaque && idx == 2) {
        out.set(x, y, 0, 0, 0, 0);
        continue;
      }
      // Index codes 0..3 are +small, +large, -small, -large.
      const Int *m = ETC1Modifiers[table[s]];
      // The table rows ascend, so the codes map to columns 2, 3, 1, 0: in table 0, code 1 adds 8
      // and code 3 subtracts 8.
      Int mod = idx == 0 ? m[2] : idx == 1 ? m[3] : idx == 2 ? m[1] : m[0];
      if (!opaque && idx == 0) mod = 0;
      out.set(x, y, base[s][0] + mod, base[s][1] + mod, base[s][2] + mod, 255);
    }
}

// The four paint colours of the T and H modes by pixel index.
void DecodePaint(ULong w, const Int paint[4][3], Bool opaque, ETCPixels &out) {
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) {
      Int idx = PixelIndex(w, x, y);
      if (!opaque && idx == 2)
        out.set(x, y, 0, 0, 0, 0);
      else
        out.set(x, y, paint[idx][0], paint[idx][1], paint[idx][2], 255);
    }
}

void SetPaint(Int paint[4][3], Int k, const Int c[3], Int d) {
  for (Int i = 0; i < 3; i++) paint[k][i] = Clamp255(c[i] + d);
}

void DecodeT(ULong w, Bool opaque, ETCPixels &out) {
  // The bits between the two parts of red, and those above them, are not colour: they make the
  // differential red overflow, which selects this mode.
  Int r1 = (Bits(w, 59, 2) << 2) | Bits(w, 56, 2);
  Int c1[3] = {Expand4(r1), Expand4(Bits(w, 52, 4)), Expand4(Bits(w, 48, 4))};
  Int c2[3] = {Expand4(Bits(w, 44, 4)), Expand4(Bits(w, 40, 4)), Expand4(Bits(w, 36, 4))};
  Int d = ETCDistances[(Bits(w, 34, 2) << 1) | Bits(w, 32, 1)];
  Int paint[4][3];
  // One colour stands alone; the other three lie on a line through c2, at +d, 0 and -d.
  SetPaint(paint, 0, c1, 0);
  SetPaint(paint, 1, c2, d);
  SetPaint(paint, 2, c2, 0);
  SetPaint(paint, 3, c2, -d);
  DecodePaint(w, paint, opaque, out);
}

void DecodeH(ULong w, Bool opaque, ETCPixels &out) {
  Int r1 = Bits(w, 59, 4), g1 = (Bits(w, 56, 3) << 1) | Bits(w, 52, 1), b1 = (Bits(w, 51, 1) << 3) | Bits(w, 47, 3);
  Int r2 = Bits(w, 43, 4), g2 = Bits(w, 39, 4), b2 = Bits(w, 35, 4);
  // The block stores two bits of the distance index, and the order of the two colours supplies the
  // lowest. With stored bits 1 and 0 and the first colour larger or equal, the index is 5 and the
  // distance 32.
  Int order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
  Int d = ETCDistances[(Bits(w, 34, 1) << 2) | (Bits(w, 32, 1) << 1) | order];
  Int c1[3] = {Expand4(r1), Expand4(g1), Expand4(b1)}, c2[3] = {Expand4(r2), Expand4(g2), Expand4(b2)};
  Int paint[4][3];
  SetPaint(paint, 0, c1, d);
  SetPaint(paint, 1, c1, -d);
  SetPaint(paint, 2, c2, d);
  SetPaint(paint, 3, c2, -d);
  DecodePaint(w, paint, opaque, out);
}

// Three colours at the corners (origin, horizontal, vertical), interpolated; always opaque.
void DecodePlanar(ULong w, ETCPixels &out) {
  Int o[3] = {Expand6(Bits(w, 57, 6)), Expand7((Bits(w, 56, 1) << 6) | Bits(w, 49, 6)),
              Expand6((Bits(w, 48, 1) << 5) | (Bits(w, 43, 2) << 3) | Bits(w, 39, 3))};
  Int h[3] = {Expand6((Bits(w, 34, 5) << 1) | Bits(w, 32, 1)), Expand7(Bits(w, 25, 7)), Expand6(Bits(w, 19, 6))};
  Int v[3] = {Expand6(Bits(w, 13, 6)), Expand7(Bits(w, 6, 7)), Expand6(Bits(w, 0, 6))};
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) {
      Int c[3];
      // h and v belong to x = 4 and y = 4, just outside the block. With o and v at 0 and h at 255,
      // the pixel at x = 3 gets (765 + 2) >> 2 = 191. Far corners can leave 0..255, which set
      // clamps.
      for (Int i = 0; i < 3; i++) c[i] = (x * (h[i] - o[i]) + y * (v[i] - o[i]) + 4 * o[i] + 2) >> 2;
      out.set(x, y, c[0], c[1], c[2], 255);
    }
}

void DecodeColorBlock(const Byte *block, ETCRead read, ETCPixels &out) {
  ULong w = BlockWord(block);
  Bool diff = Bits(w, 33, 1);
  // Transparent pixels can arise only in a punch-through block with bit 33 clear.
  Bool opaque = read != ETCRead::PUNCH || diff;
  Int base[2][3];
  if (read != ETCRead::PUNCH && !diff) {
    for (Int c = 0; c < 3; c++) {
      base[0][c] = Expand4(Bits(w, 60 - 8 * c, 4));
      base[1][c] = Expand4(Bits(w, 56 - 8 * c, 4));
    }
    DecodeSubblocks(w, base, true, out);
    return;
  }
  Int first[3], second[3];
  for (Int c = 0; c < 3; c++) {
    first[c] = Bits(w, 59 - 8 * c, 5);
    Int delta = Bits(w, 56 - 8 * c, 3);
    // Reads the three bits as two's complement: 6 means -2, so a first base of 1 gives -1, out of
    // range.
    second[c] = first[c] + (delta >= 4 ? delta - 8 : delta);
  }
  if (read != ETCRead::ETC1) {
    // The order of the tests is part of the format: the first channel that overflows decides, and
    // later ones are not looked at.
    if (second[0] < 0 || second[0] > 31) return DecodeT(w, opaque, out);
    if (second[1] < 0 || second[1] > 31) return DecodeH(w, opaque, out);
    if (second[2] < 0 || second[2] > 31) return DecodePlanar(w, out);
  }
  for (Int c = 0; c < 3; c++) {
    base[0][c] = Expand5(first[c]);
    // The clamp acts only for ETC1, since for the other kinds an out-of-range base has returned
    // above.
    base[1][c] = Expand5(second[c] < 0 ? 0 : second[c] > 31 ? 31 : second[c]);
  }
  DecodeSubblocks(w, base, opaque, out);
}

void DecodeToRows(const Byte *block, ETCRead read, Byte *dest, Int pitch) {
  ETCPixels pixels;
  DecodeColorBlock(block, read, pixels);
  pixels.write(dest, pitch);
}
}  // namespace

void UnpackETC1Block(const Byte *block, Byte *dest, Int pitch) { DecodeToRows(block, ETCRead::ETC1, dest, pitch); }
void DecodeETC2Block(const Byte *block, Byte *dest, Int pitch) { DecodeToRows(block, ETCRead::ETC2, dest, pitch); }
void DecodeETC2PunchBlock(const Byte *block, Byte *dest, Int pitch) { DecodeToRows(block, ETCRead::PUNCH, dest, pitch); }

void DecodeETC2A8Block(const Byte *block, Byte *dest, Int pitch) {
  ETCPixels pixels;
  // The colour half follows the eight alpha bytes. Its own alpha is 255 throughout and is fully
  // overwritten below.
  DecodeColorBlock(block + 8, ETCRead::ETC2, pixels);
  ULong w = BlockWord(block);
  // Alpha is the base plus a scaled modifier: base 100, multiplier 2, table 0 and index 3 give 100
  // - 15 x 2 = 70. A multiplier of 0 leaves the base for all pixels.
  Int base = Bits(w, 56, 8), multiplier = Bits(w, 52, 4);
  const Int *m = EACModifiers[Bits(w, 48, 4)];
  // Index of pixel i = 4x + y in bits 45 - 3i .. 47 - 3i.
  for (Int x = 0; x < 4; x++)
    for (Int y = 0; y < 4; y++) pixels.rgba[x + 4 * y][3] = Byte(Clamp255(base + m[Bits(w, 45 - 3 * (4 * x + y), 3)] * multiplier));
  pixels.write(dest, pitch);
}
}  // namespace XN
