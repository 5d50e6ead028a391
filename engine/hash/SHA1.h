#pragma once
// SHA-1 as in FIPS 180. Construct, `update` any number of times, then `hash` (the 20 digest
// bytes); once finished the object only returns its digest (construct a new one for new data).
#include "hash/HashBlock.h"

namespace XN {
using SHA1Digest = Digest<20>;

void SHA1Blocks(UInt *state, const Byte *blocks, size_t count);

struct SHA1 : BlockHash<5, SHA1Blocks, true> {
  SHA1() : BlockHash({0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}) {}
};

SHA1Digest SHA1Mem(CPtr data, Int size);
}  // namespace XN
