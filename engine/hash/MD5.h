#pragma once
// MD5 as in RFC 1321. Construct, `update` any number of times, then `hash` (the 16 digest bytes);
// once finished the object only returns its digest (construct a new one for new data).
#include "hash/HashBlock.h"

namespace XN {
using MD5Digest = Digest<16>;

void MD5Blocks(UInt *state, const Byte *blocks, size_t count);

struct MD5 : BlockHash<4, MD5Blocks, false> {
  MD5() : BlockHash({0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}) {}
};

MD5Digest MD5Mem(CPtr data, Int size);
}  // namespace XN
