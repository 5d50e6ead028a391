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

// Sixteen bytes side by side: addition and subtraction wrap in each byte on its own.
using Bytes16 = Byte __attribute__((vector_size(16)));

// Both directions: the key tables are rotated once so that entry j serves byte j of the run
// (the key repeats every 16 bytes), then sixteen bytes go per step, and the last one to
// fifteen bytes singly. The result equals the byte-by-byte definition.
template <Bool Decrypt> static void Run(const Byte (&key)[32], Ptr dest, CPtr src, Int size, Int offset) {
  if (!dest || size <= 0) return;
  Byte a[16], x[16];
  for (UInt j = 0; j < 16; j++) {
    UInt i = (UInt(offset) + j) & 15;
    a[j] = key[i];
    x[j] = key[16 + i];
  }
  Bytes16 av, xv;
  std::memcpy(&av, a, 16);
  std::memcpy(&xv, x, 16);

  Byte *d = static_cast<Byte *>(dest);
  const Byte *s = static_cast<const Byte *>(src);
  size_t n = size_t(size), k = 0;
  for (; k + 16 <= n; k += 16) {
    Bytes16 w = {};
    if (s) std::memcpy(&w, s + k, 16);
    w = Decrypt ? (w ^ xv) - av : (w + av) ^ xv;
    std::memcpy(d + k, &w, 16);
  }
  for (; k < n; k++) {
    Byte b = s ? s[k] : 0;
    d[k] = Decrypt ? Byte((b ^ x[k & 15]) - a[k & 15]) : Byte((b + a[k & 15]) ^ x[k & 15]);
  }
}

void Cipher1::encrypt(Ptr dest, CPtr src, Int size, Int offset) { Run<false>(key, dest, src, size, offset); }
void Cipher1::decrypt(Ptr dest, CPtr src, Int size, Int offset) { Run<true>(key, dest, src, size, offset); }
}  // namespace XN
