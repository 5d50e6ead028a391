#pragma once
// What the engine's checksums and digests share: the digest value type and the way every
// `update` walks its input. The algorithms are in CRC32.h, MD5.h, SHA1.h, SHA256.h, XXHash.h.
#include <cstring>

#include "base/Types.h"

namespace XN {
// N digest bytes in the order the algorithm's standard prints them.
template <Int N> struct Digest {
  Byte b[N];
  Bool operator==(const Digest &) const = default;
};

// A block of zeros that stands for the bytes of a null data pointer.
inline constexpr Int HashZerosSize = 4096;
inline constexpr Byte HashZeros[HashZerosSize] = {};

// Hands the size bytes at data to feed(const Byte *bytes, size_t count) in one call. Every hash
// reads a null data pointer as that many zero bytes, fed from HashZeros in pieces, so a null
// pointer never reaches an algorithm. size <= 0 feeds nothing.
template <typename Feed> void FeedHashBytes(CPtr data, Int size, Feed &&feed) {
  if (size <= 0) return;
  if (data) {
    feed(static_cast<const Byte *>(data), size_t(size));
    return;
  }
  for (; size > 0; size -= HashZerosSize) feed(HashZeros, size_t(size < HashZerosSize ? size : HashZerosSize));
}

// The one-shot form of a running digest class H with `update` and `hash`: a fresh object, one
// update, the finished digest copied out by value.
template <typename H> Digest<H::DigestSize> HashMem(CPtr data, Int size) {
  H h;
  h.update(data, size);
  Digest<H::DigestSize> out;
  std::memcpy(out.b, h.hash(), sizeof(out.b));
  return out;
}
}  // namespace XN
