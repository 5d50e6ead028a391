#pragma once
// The raw value of one stored pixel and its 8-bit colour, for every pixel format. A raw value
// is an unsigned 32-bit word whose low 1 to 4 bytes, little-endian, are the pixel's bytes
// (Image::pixel and Image::setPixel move it; bytes above the format's size are dropped there).
//
// ColorToRaw, by type (bytes from bit 0 up; channels shifted right keep their top bits):
//   B8G8R8A8 b, g, r, a            R8G8B8A8 and the block formats r, g, b, a
//   R8G8B8, R8G8B8X8 r, g, b, 255  B8G8R8, B8G8R8X8 b, g, r, 255
//   R8G8 r, g, 0, 255              R8 r, 0, 0, 255               A8 a
//   L8 max(r, g, b)                L8A8 max(r, g, b), a          I8 r
//   I16 r << 8                     I24 r << 16                   I32 r << 24
//   B4G4R4X4 / B4G4R4A4 b >> 4, g >> 4, r >> 4 in 4-bit fields, then 15 / a >> 4
//   B5G5R5X1 / B5G5R5A1 b >> 3, g >> 3, r >> 3 in 5-bit fields, then bit 15 set / a >> 7
//   B5G6R5 b >> 3, g >> 2, r >> 3
//   R10G10B10A2 (c x 1023 + 127) / 255 per colour in 10 bits, (a x 3 + 127) / 255 in 2 bits
//   any other type (None, the float and depth types, row 31, NULL, outside 0..48) 0.
// RawToColor reverses it, widening narrow channels by shifting alone (a 4-bit 15 reads 240,
// the 2-bit alpha 0, 85, 170 or 255); L8 and I8 read grey with alpha 255, the I formats their
// top byte; any other type gives (0, 0, 0, 0).
//
// Pure functions, one jump through a per-format table each.
#include "base/Types.h"
#include "math/Color.h"

namespace XN {
UInt ColorToRaw(Int type, const Color &c);
Color RawToColor(Int type, UInt raw);
}  // namespace XN
