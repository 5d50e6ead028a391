#pragma once
// A four-character code as Direct3D and DDS files store it: the first character in the lowest
// byte. Pure.
#include "base/Types.h"

namespace XN {
constexpr UInt FourCC(char a, char b, char c, char d) {
  return UInt(Byte(a)) | UInt(Byte(b)) << 8 | UInt(Byte(c)) << 16 | UInt(Byte(d)) << 24;
}
}  // namespace XN
