/*
 * Encodes bytes as Base64 text, three bytes to four characters.
 */
#include "string/Base64.h"

namespace XN {
Str Base64(CPtr data, Int size) {
  static constexpr Char8 Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Str out;
  if (size <= 0 || !data) return out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Computed as Long so
  // that a large size cannot overflow.
  Long chars = (Long(size) + 2) / 3 * 4;
  if (chars >= 0x7FFFFFFF) OutOfMemory((chars + 1) * Long(sizeof(Char)));
  out.reserve(Int(chars));
  const Byte *b = static_cast<const Byte *>(data);
  for (Int i = 0; i < size; i += 3) {
    Int left = size - i;
    // Bytes past the end count as zero bits: the single byte 0x4D gives indices 19 and 16, then
    // padding, so "TQ==".
    UInt v = UInt(b[i]) << 16 | (left > 1 ? UInt(b[i + 1]) << 8 : 0) | (left > 2 ? UInt(b[i + 2]) : 0);
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += left > 1 ? Alphabet[(v >> 6) & 63] : '=';
    out += left > 2 ? Alphabet[v & 63] : '=';
  }
  return out;
}
}  // namespace XN
