#pragma once
// The running form that MD5, SHA-1 and SHA-256 share: a 64-byte block buffer, the message
// length, the finished flag and the state words, with the standard final padding. Each
// algorithm supplies its compression function and initial words.
#include <type_traits>
#include <utility>

#include "hash/Hash.h"

namespace XN {
// Runs the compression function over count whole 64-byte blocks.
using HashBlocksFunc = void (*)(UInt *state, const Byte *blocks, size_t count);

// Adds size bytes (null data reads as zeros, size <= 0 adds nothing) to a message of which done
// bytes were added before: completes the partial block held in buffer, compresses whole blocks
// straight from data and keeps the rest in buffer. Returns the number of bytes added.
ULong HashBlockUpdate(UInt *state, HashBlocksFunc blocks, Byte (&buffer)[64], ULong done, CPtr data, Int size);

// Finishes a message of total bytes with the standard padding: 0x80, zeros up to 56 modulo 64,
// then the length in bits as 64 bits, little-endian (MD5) or big-endian (SHA). Big-endian
// algorithms then turn their state words into big-endian bytes. Wipes the buffer.
void HashBlockFinish(UInt *state, Int words, HashBlocksFunc blocks, Byte (&buffer)[64], ULong total, Bool big_endian);

template <Int Words, HashBlocksFunc Blocks, Bool BigEndian> struct BlockHash {
  static constexpr Int DigestSize = Words * 4;

  Byte buffer[64] = {};
  ULong bytes = 0;  // message length so far
  Bool finished = false;
  UInt state[Words];  // the digest once finished

  explicit BlockHash(const UInt (&initial)[Words]) { std::memcpy(state, initial, sizeof(state)); }

  // Adds size bytes; null data adds size zero bytes, size <= 0 or a finished hash adds nothing.
  void update(CPtr data, Int size) {
    if (!finished) bytes += HashBlockUpdate(state, Blocks, buffer, bytes, data, size);
  }
  // Finishes on the first call (wiping the buffer and the count); returns the digest bytes then
  // and on every later call.
  const Byte *hash() {
    if (!finished) {
      HashBlockFinish(state, Words, Blocks, buffer, bytes, BigEndian);
      bytes = 0;
      finished = true;
    }
    return reinterpret_cast<const Byte *>(state);
  }
};

// Calls step(std::integral_constant<Int, I>) for I = 0 .. N-1, unrolled at compile time so the
// compression rounds keep their working words in registers.
template <Int N, typename Step> inline void HashUnroll(Step &&step) {
  [&]<Int... I>(std::integer_sequence<Int, I...>) {
    (step(std::integral_constant<Int, I>{}), ...);
  }(std::make_integer_sequence<Int, N>{});
}
}  // namespace XN
