#pragma once
// The ETC block formats: ETC1, ETC2 RGB8, ETC2 RGB8 with punch-through alpha and ETC2 RGBA8 (EAC
// alpha then colour), decoded into 4 rows of 4 R8G8B8A8 pixels, and the tables the encoder
// shares with the decoders. Blocks are 8 bytes read as one big-endian 64-bit word (the EAC
// block as well); pixel indices run down the columns (i = 4x + y), the high bits of all sixteen
// in the word's bits 16..31, the low bits in 0..15. Any bytes decode; nothing is refused. Pure
// functions; any thread.
#include "base/Types.h"

namespace XN {
// The four intensity modifiers of each ETC1 table in ascending order; the encoder's selector s
// is written as the pixel-index code ETC1SelectorCode[s].
extern const Int ETC1Modifiers[8][4];
inline constexpr Byte ETC1SelectorCode[4] = {3, 2, 0, 1};

// ETC1: individual and differential modes. A differential block whose second base colour leaves
// the 5-bit range (ETC2's T, H and planar blocks) decodes with that colour clamped to 0..31.
void UnpackETC1Block(const Byte *block, Byte *dest, Int pitch);
// ETC2 RGB8: ETC1's modes, and T, H and planar where the differential red, green or blue
// overflows. Alpha 255.
void DecodeETC2Block(const Byte *block, Byte *dest, Int pitch);
// ETC2 with punch-through alpha: the differential bit is the opaque flag and every block is read
// as differential, T, H or planar; with the flag clear, pixel index 2 is transparent black in
// the differential, T and H modes and the differential mode's small modifiers are 0.
void DecodeETC2PunchBlock(const Byte *block, Byte *dest, Int pitch);
// ETC2 RGBA8: 8 bytes of EAC alpha (base, multiplier and table, sixteen 3-bit indices), then an
// ETC2 RGB8 block.
void DecodeETC2A8Block(const Byte *block, Byte *dest, Int pitch);
}  // namespace XN
