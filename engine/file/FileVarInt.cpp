// File: the variable-length integer forms. All four share one layout: a first byte with a few
// value bits (7 in the unsigned forms; 6 and a sign flag in bit 6 in the signed ones), then
// 7-bit groups, lowest first, each byte's bit 7 telling that another follows; after the last
// grouped byte (the 4th of the 32-bit forms, the 8th of the 64-bit ones) one more byte holds the
// remaining bits whole. Writers build the bytes and put them at once; readers take one byte at
// a time, so a missing byte reads as 0 and ends the value.
#include "file/File.h"
#include "file/VarEncode.h"

namespace XN {
// Decodes what EncodeVar wrote; first receives the first byte for its flags. Bits that do not
// fit U fall off.
template <typename U> static U DecodeVar(File &f, Int first_bits, Int grouped, Byte &first) {
  Byte b = f.getByte();
  first = b;
  U value = b & ((1 << first_bits) - 1);
  Int shift = first_bits;
  for (Int n = 1; b & 0x80; n++) {
    b = f.getByte();
    if (n == grouped) {
      value |= U(b) << shift;
      break;
    }
    value |= U(b & 0x7F) << shift;
    shift += 7;
  }
  return value;
}

constexpr Byte VarSignFlag = 0x40;

File &File::putVarUInt(UInt value) {
  Byte bytes[5];
  put(bytes, EncodeVar(bytes, value, 7, 0, 4));
  return *this;
}

File &File::putVarUInt64(ULong value) {
  Byte bytes[9];
  put(bytes, EncodeVar(bytes, value, 7, 0, 8));
  return *this;
}

// Positive a is stored as a - 1 with the flag, zero and negatives as -a (INT_MIN as 2^31).
File &File::putVarInt(Int value) {
  Byte bytes[5];
  UInt magnitude = value > 0 ? UInt(value) - 1 : 0u - UInt(value);
  put(bytes, EncodeVar(bytes, magnitude, 6, value > 0 ? VarSignFlag : 0, 4));
  return *this;
}

// Negative a is stored as ~a with the flag, others as a.
File &File::putVarInt64(Long value) {
  Byte bytes[9];
  ULong magnitude = value < 0 ? ~ULong(value) : ULong(value);
  put(bytes, EncodeVar(bytes, magnitude, 6, value < 0 ? VarSignFlag : 0, 8));
  return *this;
}

UInt File::getVarUInt() {
  Byte first;
  return DecodeVar<UInt>(*this, 7, 4, first);
}

ULong File::getVarUInt64() {
  Byte first;
  return DecodeVar<ULong>(*this, 7, 8, first);
}

Int File::getVarInt() {
  Byte first;
  UInt magnitude = DecodeVar<UInt>(*this, 6, 4, first);
  return Int(first & VarSignFlag ? magnitude + 1 : 0u - magnitude);
}

Long File::getVarInt64() {
  Byte first;
  ULong magnitude = DecodeVar<ULong>(*this, 6, 8, first);
  return Long(first & VarSignFlag ? ~magnitude : magnitude);
}
}  // namespace XN
