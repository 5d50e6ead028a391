#pragma once
// Loads and stores of pixel values at any byte address (pixels of 3- and 6-byte formats are
// not aligned), for the pixel code of Image. Little-endian, as the engine's files and the
// pixel formats are.
#include <cstring>

#include "base/Types.h"

namespace XN {
// The index-th T from p.
template <typename T> T PixelLoad(const Byte *p, Int index = 0) {
  T value;
  std::memcpy(&value, p + index * Int(sizeof(T)), sizeof(T));
  return value;
}
template <typename T> void PixelStore(Byte *p, Int index, const T &value) { std::memcpy(p + index * Int(sizeof(T)), &value, sizeof(T)); }

// The 24-bit value of three bytes: a 16-bit word, then the high byte.
inline UInt PixelLoad24(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16; }
inline void PixelStore24(Byte *p, UInt value) {
  PixelStore(p, 0, UShort(value));
  p[2] = Byte(value >> 16);
}
}  // namespace XN
