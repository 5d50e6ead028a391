#pragma once
// Positional byte-stream ciphers: the output for a byte depends only on the byte, its position
// in the stream (the offset of the first byte plus its index) and the key, so any part of a
// stream can be enciphered or deciphered on its own, in any order. Files decipher each block
// they read in place with the block's stream position as the offset.
#include <type_traits>

#include "base/Types.h"

namespace XN {
struct Cipher {
  virtual void randomize() = 0;  // a fresh random key
  // dest and src may be the same buffer; a null src reads as zero bytes; a null dest or
  // size <= 0 does nothing.
  virtual void encrypt(Ptr dest, CPtr src, Int size, Int offset) = 0;
  virtual void decrypt(Ptr dest, CPtr src, Int size, Int offset) = 0;
  virtual ~Cipher() = default;
};

// A light keyed scrambler, NOT protection: it hides bytes from a casual look and nothing more
// (the key is recovered from a little known plain text). It is kept bit-exact because the world
// editor's connection speaks it. Key bytes 0-15 are the additive table A, 16-31 the XOR table X;
// the byte at stream position p uses i = p & 15 (negative positions wrap the same way):
//   encrypt: (byte + A[i]) XOR X[i]        decrypt: (byte XOR X[i]) - A[i]      (modulo 256)
struct Cipher1 : Cipher {
  Byte key[32] = {};  // all zero: both operations copy

  Cipher1() = default;
  // The 32 key bytes in order: A[0..15], then X[0..15].
  template <typename... B>
    requires(sizeof...(B) == 32 && (std::is_convertible_v<B, Byte> && ...))
  explicit Cipher1(B... bytes) : key{Byte(bytes)...} {}

  void randomize() override;  // 32 bytes from the operating system's random source
  void encrypt(Ptr dest, CPtr src, Int size, Int offset) override;
  void decrypt(Ptr dest, CPtr src, Int size, Int offset) override;
};
}  // namespace XN
