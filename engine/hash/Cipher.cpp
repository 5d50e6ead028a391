#include "hash/Cipher.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "services/ErrorExit.h"

namespace XN {
void Cipher1::randomize() {
  for (size_t got = 0; got < sizeof(key);) {
    ssize_t n = getrandom(key + got, sizeof(key) - got, 0);
    if (n > 0) got += size_t(n);
    else if (errno != EINTR) ErrorExit(u"Can't get random bytes for a cipher key");
  }
}

// Bytewise addition and subtraction modulo 256 of the eight bytes of two words, with no carry
// or borrow crossing a byte.
static constexpr ULong Low7 = 0x7F7F7F7F7F7F7F7Full, High = 0x8080808080808080ull;
static ULong AddBytes(ULong a, ULong b) { return ((a & Low7) + (b & Low7)) ^ ((a ^ b) & High); }
static ULong SubBytes(ULong a, ULong b) { return ((a | High) - (b & Low7)) ^ ((a ^ ~b) & High); }

// Both directions: the key tables are rotated once so that entry j serves byte j of the run,
// then eight bytes go per step with the two halves of the rotated tables taking turns, and the
// last one to seven bytes singly. The result equals the byte-by-byte definition.
template <Bool Decrypt> static void Run(const Byte (&key)[32], Ptr dest, CPtr src, Int size, Int offset) {
  if (!dest || size <= 0) return;
  Byte a[16], x[16];
  for (UInt j = 0; j < 16; j++) {
    UInt i = (UInt(offset) + j) & 15;
    a[j] = key[i];
    x[j] = key[16 + i];
  }
  ULong aw[2], xw[2];
  std::memcpy(aw, a, 16);
  std::memcpy(xw, x, 16);

  Byte *d = static_cast<Byte *>(dest);
  const Byte *s = static_cast<const Byte *>(src);
  size_t n = size_t(size), k = 0;
  for (; k + 8 <= n; k += 8) {
    ULong w = 0, h = (k >> 3) & 1;
    if (s) std::memcpy(&w, s + k, 8);
    w = Decrypt ? SubBytes(w ^ xw[h], aw[h]) : AddBytes(w, aw[h]) ^ xw[h];
    std::memcpy(d + k, &w, 8);
  }
  for (; k < n; k++) {
    Byte b = s ? s[k] : 0;
    d[k] = Decrypt ? Byte((b ^ x[k & 15]) - a[k & 15]) : Byte((b + a[k & 15]) ^ x[k & 15]);
  }
}

void Cipher1::encrypt(Ptr dest, CPtr src, Int size, Int offset) { Run<false>(key, dest, src, size, offset); }
void Cipher1::decrypt(Ptr dest, CPtr src, Int size, Int offset) { Run<true>(key, dest, src, size, offset); }
}  // namespace XN
