#include "hash/SHA1.h"

#include <bit>
#include <cstring>

#include "hash/HashBlock.h"

namespace XN {
void SHA1Blocks(UInt *state, const Byte *p, size_t count) {
  for (; count; count--, p += 64) {
    UInt w[16];
    std::memcpy(w, p, 64);
    for (UInt &x : w) x = __builtin_bswap32(x);  // the message words are big-endian
    UInt v[5] = {state[0], state[1], state[2], state[3], state[4]};
    // Step I adds into word (5 - I % 5) % 5 ("e" becoming the new "a") and rotates "b"; the words
    // after it are b, c, d, e. The schedule keeps the last 16 words in a ring.
    HashUnroll<80>([&](auto step) {
      constexpr Int I = decltype(step)::value, A = (5 - I % 5) % 5, B = (A + 1) % 5, C = (A + 2) % 5,
                    D = (A + 3) % 5, E = (A + 4) % 5;
      if constexpr (I >= 16) w[I & 15] = std::rotl(w[(I - 3) & 15] ^ w[(I - 8) & 15] ^ w[(I - 14) & 15] ^ w[I & 15], 1);
      UInt f, k;
      if constexpr (I < 20) f = (v[B] & v[C]) | (~v[B] & v[D]), k = 0x5A827999;
      else if constexpr (I < 40) f = v[B] ^ v[C] ^ v[D], k = 0x6ED9EBA1;
      else if constexpr (I < 60) f = (v[B] & v[C]) | (v[B] & v[D]) | (v[C] & v[D]), k = 0x8F1BBCDC;
      else f = v[B] ^ v[C] ^ v[D], k = 0xCA62C1D6;
      v[E] += std::rotl(v[A], 5) + f + k + w[I & 15];
      v[B] = std::rotl(v[B], 30);
    });
    for (Int i = 0; i < 5; i++) state[i] += v[i];
  }
}

SHA1Digest SHA1Mem(CPtr data, Int size) { return HashMem<SHA1>(data, size); }
}  // namespace XN
