/*
 * Packs bytes in pairs into 16-bit characters and unpacks them; the length, not a terminator,
 * marks the end, so zero bytes survive.
 */
#include "string/DataText.h"

namespace XN {
Str DataToStr(CPtr data, Int size) {
  Str text;
  if (!data || size <= 0) return text;
  const Byte *src = static_cast<const Byte *>(data);
  Char *dest = text.setExactLength((Long(size) + 1) / 2);
  // Bytes 01 02 03 become 0x0201 and 0x0003.
  for (Int i = 0; i < size; i += 2) dest[i / 2] = Char(src[i] | (i + 1 < size ? src[i + 1] << 8 : 0));
  return text;
}

Bool StrToData(const Str &text, Ptr dest, Int size) {
  if (text.length() != (Long(size) + 1) / 2) return false;
  if (!dest) return true;
  Byte *out = static_cast<Byte *>(dest);
  for (Int i = 0; i < size; i++) out[i] = Byte(text[i / 2] >> (i & 1 ? 8 : 0));
  return true;
}
}  // namespace XN
