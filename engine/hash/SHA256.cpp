/*
 * Folds 64-byte message blocks into an eight-word SHA-256 state. SHA256Blocks is the block
 * function the SHA256 type hands to BlockHash, and SHA256Mem hashes one buffer through that type.
 * The state carries over from block to block, so blocks must come in message order.
 */
#include "hash/SHA256.h"

#include <bit>
#include <cstring>

#include "hash/HashBlock.h"

namespace XN {
static constexpr UInt SHA256Roots[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

void SHA256Blocks(UInt *state, const Byte *p, size_t count) {
  for (; count; count--, p += 64) {
    UInt w[16];
    // Copying lets p have any alignment; the swap below relies on a little-endian host.
    std::memcpy(w, p, 64);
    for (UInt &x : w) x = __builtin_bswap32(x);  // the message words are big-endian
    UInt v[8];
    std::memcpy(v, state, sizeof(v));
    // Step I treats word (8 - I) & 7 as "a" and the seven after it as b .. h; it adds into "d"
    // and makes "h" the next "a". The schedule keeps the last 16 words in a ring.
    HashUnroll<64>([&](auto step) {
      constexpr Int I = decltype(step)::value, A = (8 - I) & 7, B = (A + 1) & 7, C = (A + 2) & 7,
                    D = (A + 3) & 7, E = (A + 4) & 7, F = (A + 5) & 7, G = (A + 6) & 7, H = (A + 7) & 7;
      if constexpr (I >= 16) {
        UInt x2 = w[(I - 2) & 15], x15 = w[(I - 15) & 15];
        // Slot I & 15 still holds word I - 16, so += supplies that term. At I = 16, slot 0 gains
        // terms from words 14, 9 and 1.
        w[I & 15] += (std::rotr(x2, 17) ^ std::rotr(x2, 19) ^ (x2 >> 10)) + w[(I - 7) & 15] +
                     (std::rotr(x15, 7) ^ std::rotr(x15, 18) ^ (x15 >> 3));
      }
      UInt t1 = v[H] + (std::rotr(v[E], 6) ^ std::rotr(v[E], 11) ^ std::rotr(v[E], 25)) +
                ((v[E] & v[F]) ^ (~v[E] & v[G])) + SHA256Roots[I] + w[I & 15];
      UInt t2 = (std::rotr(v[A], 2) ^ std::rotr(v[A], 13) ^ std::rotr(v[A], 22)) +
                ((v[A] & v[B]) ^ (v[A] & v[C]) ^ (v[B] & v[C]));
      // D is the next step's E, so this sum becomes the new e without moving the other words.
      v[D] += t1;
      v[H] = t1 + t2;
    });
    // 64 steps are a multiple of 8, so v[i] is back in the role of state[i] and can be added
    // directly.
    for (Int i = 0; i < 8; i++) state[i] += v[i];
  }
}

SHA256Digest SHA256Mem(CPtr data, Int size) { return HashMem<SHA256>(data, size); }
}  // namespace XN
