#pragma once
// The part of a font the base layer calls: glyph replacement, through which a font can draw
// accented letters with their base letter's glyph. The font itself (glyph records, lookups,
// drawing) implements replace.
#include "base/Types.h"

namespace XN {
class Font {
 public:
  virtual ~Font() = default;

  // Makes the font draw src with dest's glyph. Nothing happens when src is 0 or equals dest.
  // Without copy only the character lookups of src (its 16-bit lookup, and the 8-bit lookup of
  // its byte when that byte maps back to src) are pointed at dest's glyph, or at none when the
  // font has no glyph for dest. With copy, dest's glyph record is copied into src's record
  // (added when src has none), keeping src as its character; when dest has no glyph, src's
  // record is removed; the lookups are then rebuilt.
  virtual void replace(Char src, Char dest, Bool copy) = 0;

  // Draws every accented letter of AccentTable with its base letter's glyph: replace for each
  // row, from the last row to the first.
  void removeAccents(Bool copy);
};
}  // namespace XN
