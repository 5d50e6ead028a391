// The file-name alphabet: UID file names and the general byte encoding over the same digits.
#include <array>
#include <type_traits>

#include "platform/PathSplit.h"
#include "platform/UID.h"
#include "string/TextCopy.h"

namespace XN {
namespace {
constexpr CChar8 Alphabet[] = "!#^-_0123456789abcdefghijklmnopqrstuvwxyz";
constexpr UInt Base = 41;
constexpr Byte NoDigit = 0xFF;
// Digits per group of 0 to 4 bytes: as many as the largest value of the width needs.
constexpr Int GroupDigits[5] = {0, 2, 3, 5, 6};

// Digit value of each 8-bit code; upper-case letters read as lower case.
constexpr auto DigitTable = [] {
  std::array<Byte, 256> table{};
  table.fill(NoDigit);
  for (Int i = 0; i < Int(Base); i++) table[Byte(Alphabet[i])] = Byte(i);
  for (Int c = 'A'; c <= 'Z'; c++) table[c] = table[c - 'A' + 'a'];
  return table;
}();

template <typename C> Byte DigitOf(C c) {
  auto code = std::make_unsigned_t<C>(c);
  return code < 256 ? DigitTable[code] : NoDigit;
}

// Calls put with each character of the encoding of size bytes.
template <typename Put> void Encode(const Byte *data, Int size, Put put) {
  for (Int at = 0; at < size; at += 4) {
    Int width = size - at < 4 ? size - at : 4;
    UInt value = 0;
    for (Int i = 0; i < width; i++) value |= UInt(data[at + i]) << (8 * i);
    for (Int d = 0; d < GroupDigits[width]; d++, value /= Base) put(Alphabet[value % Base]);
  }
}

// Reads exactly length characters of text as size bytes into dest; on failure dest is zeroed.
template <typename C> Bool Decode(const C *text, Int length, Byte *dest, Int size) {
  auto fail = [&] {
    Zero(dest, size);
    return false;
  };
  Int read = 0;
  for (Int at = 0; at < size; at += 4) {
    Int width = size - at < 4 ? size - at : 4;
    ULong value = 0, scale = 1;
    for (Int d = 0; d < GroupDigits[width]; d++, read++, scale *= Base) {
      Byte digit = read < length ? DigitOf(text[read]) : NoDigit;
      if (digit == NoDigit) return fail();
      value += digit * scale;
    }
    if (value >> (8 * width)) return fail();  // more than the bytes hold: written by no encoder
    for (Int i = 0; i < width; i++) dest[at + i] = Byte(value >> (8 * i));
  }
  return read == length || fail();
}
}  // namespace

Char *UID::fileName(Char (&dest)[FileNameLength + 1]) const {
  Int n = 0;
  Encode(b, sizeof(b), [&](Char8 c) { dest[n++] = Char(c); });
  dest[n] = 0;
  return dest;
}

Bool UID::fromFileName(CChar *text) {
  if (!text) {
    zero();
    return false;
  }
  return Decode(text, Length(text), b, sizeof(b));
}

UID FileNameID(const Str &path) {
  UID id;
  return id.fromFileName(PathBaseName(path)) ? id : UIDZero;
}

Str8 EncodeFileName(CPtr data, Int size) {
  Str8 text;
  if (!data || size <= 0) return text;
  Long length = Long(size / 4) * GroupDigits[4] + GroupDigits[size % 4];
  if (length >= 0x7FFFFFFF) OutOfMemory(length + 1);
  text.reserve(Int(length));
  Encode(static_cast<const Byte *>(data), size, [&](Char8 c) { text += c; });
  return text;
}

Bool DecodeFileName(const Str8 &text, Ptr dest, Int size) {
  if (!dest || size <= 0) return true;
  return Decode(static_cast<CChar8 *>(text), text.length(), static_cast<Byte *>(dest), size);
}
}  // namespace XN
