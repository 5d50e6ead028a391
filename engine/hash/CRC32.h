#pragma once
// CRC-32 as in IEEE 802.3 and zlib: reflected polynomial 0x04C11DB7 (0xEDB88320 reflected),
// initial value 0xFFFFFFFF, final complement. The lookup tables are computed at compile time,
// so the checksum is right from the first static initialiser on.
#include "base/Types.h"

namespace XN {
struct CRC32 {
  UInt state = 0xFFFFFFFF;

  // Adds size bytes; null data adds size zero bytes, size <= 0 adds nothing.
  void update(CPtr data, Int size);
  // The checksum of everything added so far; the state is unchanged, so adding may go on.
  UInt hash() const { return ~state; }
};

// The CRC-32 of size bytes at data (null data counts as zero bytes); 0 for no bytes.
UInt CRC32Mem(CPtr data, Int size);
}  // namespace XN
