#pragma once
// SHA-256 as in FIPS 180. Construct, `update` any number of times, then `hash` (the 32 digest
// bytes); once finished the object only returns its digest (construct a new one for new data).
#include "hash/HashBlock.h"

namespace XN {
using SHA256Digest = Digest<32>;

void SHA256Blocks(UInt *state, const Byte *blocks, size_t count);

struct SHA256 : BlockHash<8, SHA256Blocks, true> {
  SHA256()
      : BlockHash({0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}) {}
};

SHA256Digest SHA256Mem(CPtr data, Int size);
}  // namespace XN
