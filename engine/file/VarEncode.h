#pragma once
// The byte layout shared by the variable-length integer forms (File::putVarUInt and its
// siblings, PutVarUIntMem): a first byte with first_bits value bits and flags, then 7-bit groups
// lowest first, each byte's bit 7 telling that another follows; after the grouped-th byte one
// more byte holds the remaining bits whole.
#include "base/Types.h"

namespace XN {
// Encodes value after first_bits bits in the first byte (whose flags are or-ed in); returns the
// byte count. grouped is the number of bytes that carry a continuation bit.
template <typename U> inline Int EncodeVar(Byte *out, U value, Int first_bits, Byte flags, Int grouped) {
  Int n = 0;
  out[n++] = Byte((value & ((U(1) << first_bits) - 1)) | flags);
  value >>= first_bits;
  while (value) {
    out[n - 1] |= 0x80;
    if (n == grouped) {
      out[n++] = Byte(value);  // the top bits whole
      break;
    }
    out[n++] = Byte(value & 0x7F);
    value >>= 7;
  }
  return n;
}
}  // namespace XN
