// File: copying, comparing and hashing the rest of a File in fixed steps through stack buffers
// (engine threads have 4 MiB stacks), so none of them allocates.
#include <cstring>

#include "file/File.h"
#include "hash/CRC32.h"
#include "hash/Cipher.h"
#include "hash/MD5.h"
#include "hash/SHA1.h"
#include "hash/SHA256.h"
#include "hash/XXHash.h"

namespace XN {
constexpr Int CopyStep = 131072;
// The equal method holds two buffers of this size at once, 2 * 65536 bytes, the same stack use as
// one CopyStep buffer.
constexpr Int CompareStep = 65536;

// A position past the size makes left() negative; clamped to 0, the loops here then have nothing
// to do.
static Long Rest(const File &f) { return f.left() > 0 ? f.left() : 0; }

// A short read clears ok_ and leaves the tail of data as it was, unlike get, which zeroes it.
Bool File::readStep(Byte *data, Int n) {
  if (getBytes(data, n) == n) return true;
  ok_ = false;
  return false;
}

// A negative n takes the rest: 300000 bytes go as 131072, 131072 and 37856. On failure the steps
// already put stay in dest, and both positions have moved.
Bool File::copySteps(File &dest, Long n, Cipher *cipher) {
  if (n < 0) n = Rest(*this);
  Byte buffer[CopyStep];
  for (Long written = 0; written < n;) {
    Int step = Int(n - written < CopyStep ? n - written : CopyStep);
    if (!readStep(buffer, step)) return false;
    // The cipher offset counts from the start of this copy, not from the position in dest, and
    // keeps only the low 32 bits of the count.
    if (cipher) cipher->encrypt(buffer, buffer, step, Int(UInt(written)));
    if (!dest.put(buffer, step)) return false;
    written += step;
  }
  return true;
}

Bool File::copyTo(File &dest, Long n) { return copySteps(dest, n, nullptr); }
Bool File::copyEncrypt(Cipher &cipher, File &dest, Long n) { return copySteps(dest, n, &cipher); }

Bool File::equal(File &other, Long n) {
  Long mine = Rest(*this), theirs = Rest(other);
  // An n that either rest cannot supply turns into a comparison of both whole rests, so their
  // lengths must match first: with n = 100, rests of 80 and 90 differ at once, while 80 and 80
  // compare 80 bytes.
  if (n < 0 || n > mine || n > theirs) {
    if (mine != theirs) return false;
    n = mine;
  }
  Byte a[CompareStep], b[CompareStep];
  while (n > 0) {
    Int step = Int(n < CompareStep ? n : CompareStep);
    if (!readStep(a, step) || !other.readStep(b, step) || std::memcmp(a, b, size_t(step))) return false;
    n -= step;
  }
  return true;
}

// Hashing starts at the current position and leaves it at the end, so a second digest needs a pos
// call first.
template <typename Hash> Bool File::hashRest(Hash &hash) {
  Byte buffer[CopyStep];
  for (Long n = Rest(*this); n > 0;) {
    Int step = Int(n < CopyStep ? n : CopyStep);
    if (!readStep(buffer, step)) return false;
    hash.update(buffer, step);
    n -= step;
  }
  return true;
}

// The digest of a block hash, or all zeros when the rest could not be read.
template <typename Out, typename Hash> static Out DigestOf(Hash &hash, Bool whole) {
  Out out;
  if (whole) std::memcpy(&out, hash.hash(), sizeof(out));
  else std::memset(&out, 0, sizeof(out));
  return out;
}

UInt File::crc32() {
  CRC32 hash;
  // A 0 can also be a real checksum; ok_ is what tells a failed read.
  return hashRest(hash) ? hash.hash() : 0;
}
UID File::md5() {
  MD5 hash;
  Bool whole = hashRest(hash);
  return DigestOf<UID>(hash, whole);
}
Digest<20> File::sha1() {
  SHA1 hash;
  Bool whole = hashRest(hash);
  return DigestOf<Digest<20>>(hash, whole);
}
Digest<32> File::sha256() {
  SHA256 hash;
  Bool whole = hashRest(hash);
  return DigestOf<Digest<32>>(hash, whole);
}
UInt File::xxHash32() {
  // The XN:: is needed because inside this method the plain name finds the method itself.
  XN::xxHash32 hash;
  return hashRest(hash) ? hash.hash() : 0;
}
ULong File::xxHash64() {
  XN::xxHash64 hash;
  return hashRest(hash) ? hash.hash() : 0;
}
}  // namespace XN
