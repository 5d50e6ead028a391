#pragma once
// Little-endian 16- and 32-bit fields in byte buffers (block formats and file headers), the same
// on every host. Pure functions.
#include "base/Types.h"

namespace XN {
inline void PutLE16(Byte *p, UInt v) {
  p[0] = Byte(v);
  p[1] = Byte(v >> 8);
}
inline void PutLE32(Byte *p, UInt v) {
  PutLE16(p, v);
  PutLE16(p + 2, v >> 16);
}
inline UInt GetLE16(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8; }
inline UInt GetLE32(const Byte *p) { return GetLE16(p) | GetLE16(p + 2) << 16; }
}  // namespace XN
