/*
 * Compresses 64-byte blocks into the four MD5 state words and offers a one-shot digest. The block
 * function keeps nothing between calls except state; buffering, padding and the length come from
 * the shared block hash that calls it. MD5Mem goes through that same path with a fresh object.
 */
#include "hash/MD5.h"

#include <bit>
#include <cstring>

#include "hash/HashBlock.h"

namespace XN {
static constexpr UInt MD5Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
static constexpr Int MD5Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void MD5Blocks(UInt *state, const Byte *p, size_t count) {
  for (; count; count--, p += 64) {
    UInt m[16];
    std::memcpy(m, p, 64);  // the message words are little-endian, as the machine is
    UInt v[4] = {state[0], state[1], state[2], state[3]};
    // Step I changes word (4 - I) & 3 ("a") and reads the next three as b, c, d.
    HashUnroll<64>([&](auto step) {
      // The roles rotate instead of the data: step 0 has A, B, C, D = 0, 1, 2, 3 and step 1 has 3,
      // 0, 1, 2, so no words are copied between steps.
      constexpr Int I = decltype(step)::value, R = I / 16, A = (4 - I) & 3, B = (A + 1) & 3, C = (A + 2) & 3, D = (A + 3) & 3;
      UInt f;
      Int g;
      if constexpr (R == 0) f = (v[B] & v[C]) | (~v[B] & v[D]), g = I;
      else if constexpr (R == 1) f = (v[D] & v[B]) | (~v[D] & v[C]), g = (5 * I + 1) & 15;
      else if constexpr (R == 2) f = v[B] ^ v[C] ^ v[D], g = (3 * I + 5) & 15;
      else f = v[C] ^ (v[B] | ~v[D]), g = (7 * I) & 15;
      v[A] = v[B] + std::rotl(v[A] + f + MD5Sines[I] + m[g], MD5Shifts[R][I & 3]);
    });
    // Adding the working words to the old state, rather than replacing it, chains each block to
    // those before it.
    for (Int i = 0; i < 4; i++) state[i] += v[i];
  }
}

MD5Digest MD5Mem(CPtr data, Int size) { return HashMem<MD5>(data, size); }
}  // namespace XN
