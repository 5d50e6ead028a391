/*
 * Decodes hexadecimal digit pairs into a fixed-size buffer, filling whatever was not decoded with
 * zeros.
 */
#include "string/HexMem.h"

#include "string/CharHelpers.h"

namespace XN {
Bool TextHexMem(const Str &text, Ptr data, Int size) {
  Long length = text.length();
  Bool ok = Long(size) * 2 == length;
  if (!data) return ok;
  Byte *dest = static_cast<Byte *>(data);
  // Rounded up so a lone last digit is decoded too: "ABC" into 2 bytes gives AB C0 and false.
  Long decoded = 0, pairs = size < (length + 1) / 2 ? size : (length + 1) / 2;
  for (; decoded < pairs; decoded++) {
    Int hi = CharInt(text[Int(decoded * 2)]), lo = CharInt(text[Int(decoded * 2 + 1)]);
    if (hi < 0) {
      ok = false;
      break;
    }
    dest[decoded] = Byte(hi << 4 | (lo < 0 ? 0 : lo));
    if (lo < 0) {
      ok = false;
      // Counts the half-decoded byte, so the zeroing below spares it.
      decoded++;
      break;
    }
  }
  for (Long i = decoded; i < size; i++) dest[i] = 0;
  return ok;
}
}  // namespace XN
