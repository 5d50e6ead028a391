#pragma once
// The ETC1 block encoder. A block's 16 pixels (row by row, x fastest) are tried as two halves
// side by side (flip 0) and then one above the other (flip 1), each in differential and then
// individual mode; the first trial with the smallest error wins. Each half's base colour comes
// from a small scan around its mean colour with the selectors chosen by luma order; halves and
// blocks of one colour take the best configuration from constant tables of exactly reachable
// values. Alpha is ignored except that a block (or half) is one colour only when alpha agrees
// too.
//
// The constant tables are built once, on first use (any thread); the functions are then pure
// and may run on many threads at once.
#include "base/Types.h"
#include "math/Color.h"

namespace XN {
// One colour repeated over a block or half; mode 0 individual (4-bit bases), 1 differential
// (5-bit bases).
struct ETC1Subblock {
  Int base[3] = {0, 0, 0};
  Int mode = 0;
  Int table = 0;
  Byte selectors[8] = {};  // 0..3: ETC1Modifiers[table] in ascending order
  ULong error = ~ULong(0);
};

// Writes the 8 bytes of the block and returns its error (the sum of squared RGB differences).
ULong PackETC1Block(const Color pixels[16], Byte block[8]);
// A whole block of one colour; gives the per-pixel error.
ULong PackETC1SolidColor(const Color &color, Byte block[8]);
// Eight pixels of one colour as a half in the given mode, its bases kept within -4..+3 of
// constraint (when not null) per channel; false when no configuration qualifies.
Bool PackETC1SolidColorConstrained(const Color &color, Int mode, const Int *constraint, ETC1Subblock &out);
}  // namespace XN
