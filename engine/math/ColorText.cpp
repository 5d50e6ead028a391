/*
 * Converts a colour to decimal or hexadecimal text and reads the hexadecimal form back over its
 * four bytes.
 */
#include "math/Color.h"
#include "string/Concat.h"
#include "string/NumberText.h"
#include "string/Str.h"
#include "string/HexMem.h"

namespace XN {
Str Color::asText() const {
  return TextInt(Int(r)) + ", " + Int(g) + ", " + Int(b) + ", " + Int(a);
}

Str Color::asHex() const { return TextHex(this, 4); }

Bool Color::fromHex(const Str &text) { return TextHexMem(text, this, 4); }
}  // namespace XN
