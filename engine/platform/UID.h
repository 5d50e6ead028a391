#pragma once
// UID: the engine's 128-bit identifier, four 32-bit words (word 0 first, little-endian within
// words), 16 bytes saved raw. The all-zero UID names nothing.
#include "base/Types.h"
#include "memory/Memory.h"

namespace XN {
struct UID {
  union {
    Byte b[16];
    UInt i[4];
    ULong l[2];
  };

  UID &zero() {
    l[0] = l[1] = 0;
    return *this;
  }
  Bool valid() const { return l[0] || l[1]; }
  Bool operator==(const UID &other) const { return EqualMem(b, other.b, 16); }
  Bool operator!=(const UID &other) const { return !(*this == other); }
};
static_assert(sizeof(UID) == 16, "UID is saved raw as 16 bytes");
}  // namespace XN
