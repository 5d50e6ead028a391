/*
 * Holds the hash functions to answers obtained elsewhere: fixed digests for MD5, SHA1 and SHA256,
 * zlib for CRC32 and the xxHash library for xxHash32 and xxHash64. Data goes through both the
 * one-shot functions and the running classes, where update calls of varying size must add up to
 * the same result. The tests also pin what happens around hash(): the digest and xxHash classes
 * finish and wipe their state, while CRC32 can carry on. Null data counts as zeros, and sizes of
 * zero or less add nothing.
 */
#include "hash/Hash.h"

#include <gtest/gtest.h>
#include <xxhash.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "math/Random.h"
#include "hash/CRC32.h"
#include "hash/MD5.h"
#include "hash/SHA1.h"
#include "hash/SHA256.h"
#include "hash/XXHash.h"

using namespace XN;

namespace {
std::string Hex(const Byte *bytes, Int size) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (Int i = 0; i < size; i++) s += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
  return s;
}
template <Int N> std::string Hex(const Digest<N> &d) { return Hex(d.b, N); }

std::vector<Byte> RandomBytes(Random &rnd, Int size) {
  std::vector<Byte> v(size_t(size > 0 ? size : 0));
  for (Byte &b : v) b = Byte(rnd.next());
  return v;
}

// Adds the message to a running hash in pieces of 1, 2, 3 ... 130 bytes, over and over, so that
// every split against the 64-byte blocks occurs.
template <typename H> void UpdateInPieces(H &h, const std::string &message) {
  Int done = 0, piece = 1, total = Int(message.size());
  // The piece size runs from 1 to 130 and then returns to 1. One such cycle adds 8515 bytes, which
  // is 133 blocks of 64 plus 3, so the next cycle starts 3 bytes further into a block; the
  // million-byte message lasts for over 100 cycles. An empty message makes no update call at all.
  for (; done < total; piece = piece % 130 + 1) {
    Int n = std::min(piece, total - done);
    h.update(message.data() + done, n);
    done += n;
  }
}

struct StandardVector {
  const char *name;
  std::string message;
  const char *md5, *sha1, *sha256;
};
// The lengths exercise the padding: a million bytes is exactly 15625 blocks of 64, so there the
// padding fills a block of its own, while "abc" shares its block with it.
const StandardVector StandardVectors[] = {
    {"empty", "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    // 56 bytes: the length no longer fits the first block, so the padding takes a second one.
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"million a", std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
     "34aa973cd4c4daa4f61eeb2bdbad27316534016f", "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};
}  // namespace

TEST(Hash, DigestsEqualTheStandardVectors) {
  for (const StandardVector &v : StandardVectors) {
    SCOPED_TRACE(v.name);
    const Byte *data = reinterpret_cast<const Byte *>(v.message.data());
    Int size = Int(v.message.size());
    EXPECT_EQ(Hex(MD5Mem(data, size)), v.md5);
    EXPECT_EQ(Hex(SHA1Mem(data, size)), v.sha1);
    EXPECT_EQ(Hex(SHA256Mem(data, size)), v.sha256);

    MD5 md5;
    SHA1 sha1;
    SHA256 sha256;
    UpdateInPieces(md5, v.message);
    UpdateInPieces(sha1, v.message);
    UpdateInPieces(sha256, v.message);
    EXPECT_EQ(Hex(md5.hash(), 16), v.md5);
    EXPECT_EQ(Hex(sha1.hash(), 20), v.sha1);
    EXPECT_EQ(Hex(sha256.hash(), 32), v.sha256);
  }
}

// The same checks for every running digest class.
template <typename H> class HashRunning : public testing::Test {};
using RunningDigests = testing::Types<MD5, SHA1, SHA256>;
// Runs each TYPED_TEST below once per listed class, with TypeParam as that class; a class added to
// the list must have DigestSize, finished, bytes and a 64-byte buffer.
TYPED_TEST_SUITE(HashRunning, RunningDigests);

TYPED_TEST(HashRunning, HashFinishesOnceAndWipesTheMessage) {
  TypeParam h;
  h.update("abc", 3);
  // Hex copies the digest into a string, so the later comparisons don't depend on memory inside h.
  std::string first = Hex(h.hash(), TypeParam::DigestSize);
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.bytes, 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(h.buffer), 64), std::string(64, '\0'));
  h.update("more", 4);  // a finished hash takes nothing more
  EXPECT_EQ(Hex(h.hash(), TypeParam::DigestSize), first);
  EXPECT_EQ(Hex(HashMem<TypeParam>("abc", 3)), first);
}

TYPED_TEST(HashRunning, NullDataIsZerosAndNonPositiveSizesAddNothing) {
  std::vector<Byte> zeros(5000);  // longer than the zero block that stands for null data
  EXPECT_EQ(Hex(HashMem<TypeParam>(nullptr, 5000)), Hex(HashMem<TypeParam>(zeros.data(), 5000)));
  EXPECT_EQ(Hex(HashMem<TypeParam>(nullptr, 3)), Hex(HashMem<TypeParam>(zeros.data(), 3)));

  TypeParam h;
  h.update("ab", 2);
  // None of these three calls may count: a single extra byte, or a negative size taken as
  // unsigned, would change the digest of "abc".
  h.update("zzz", 0);
  h.update("zzz", -7);
  h.update(nullptr, -1);
  h.update("c", 1);
  EXPECT_EQ(Hex(h.hash(), TypeParam::DigestSize), Hex(HashMem<TypeParam>("abc", 3)));
}

TEST(HashCRC32, KnownValues) {
  EXPECT_EQ(CRC32Mem("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(CRC32Mem("", 0), 0u);
  EXPECT_EQ(CRC32Mem(nullptr, 0), 0u);
  EXPECT_EQ(CRC32Mem("abc", -4), 0u);
  const Byte zeros[3] = {};
  EXPECT_EQ(CRC32Mem(nullptr, 3), CRC32Mem(zeros, 3));
  EXPECT_EQ(CRC32Mem(nullptr, 3), crc32(0, zeros, 3));
}

TEST(HashCRC32, EqualsZlibOnRandomBuffers) {
  Random rnd(0x5EED, 0xC4C32);
  std::vector<Byte> zeros(9000);
  for (Int i = 0; i < 1000; i++) {
    Int size = Int(rnd.below(i < 500 ? 80 : 9000)), start = Int(rnd.below(8));  // every alignment
    std::vector<Byte> buf = RandomBytes(rnd, start + size);
    Bool null = (i % 50 == 0);  // now and then a null pointer, which reads as zeros
    const Byte *data = null ? nullptr : buf.data() + start;
    // Round 0 is also a null round, so the size can be changed after buf was made: no byte of buf
    // is read.
    if (i == 0) size = 3;
    SCOPED_TRACE(testing::Message() << "buffer " << i << " size " << size << (null ? " null" : ""));
    // zlib gets real zeros because its crc32 answers a null pointer with the initial value instead
    // of hashing anything.
    uLong expected = crc32(0, null ? zeros.data() : data, uInt(size));
    EXPECT_EQ(CRC32Mem(data, size), expected);

    CRC32 running;  // split at a random point: the running form gives the same
    // The + 1 lets the split fall at the very end, leaving the second piece empty.
    Int split = Int(rnd.below(UInt(size) + 1));
    running.update(data, split);
    // Null has to stay null for the second piece; adding split to it would give an invalid pointer
    // that no longer reads as zeros.
    running.update(data ? data + split : nullptr, size - split);
    EXPECT_EQ(running.hash(), expected);
  }
}

TEST(HashCRC32, HashLeavesTheStateToGoOn) {
  CRC32 crc;
  crc.update("1234", 4);
  // Reading the value must not close the hash: the five bytes added later have to complete the CRC
  // of "123456789".
  UInt first = crc.hash();
  EXPECT_EQ(crc.hash(), first);
  EXPECT_EQ(first, CRC32Mem("1234", 4));
  crc.update("56789", 5);
  EXPECT_EQ(crc.hash(), 0xCBF43926u);
}

TEST(HashXXHash, EqualsTheLibraryOneShot) {
  EXPECT_EQ(xxHash32Mem("", 0), 0x02CC5D05u);
  EXPECT_EQ(xxHash64Mem("", 0), 0xEF46DB3751D8E999ull);
  Random rnd(0x5EED, 0xFFFF);
  for (Int i = 0; i < 300; i++) {
    Int size = Int(rnd.below(i < 150 ? 64 : 5000)), start = Int(rnd.below(8));
    std::vector<Byte> buf = RandomBytes(rnd, start + size);
    const Byte *data = buf.data() + start;
    SCOPED_TRACE(testing::Message() << "buffer " << i << " size " << size);
    // The functions under test take no seed, so the library is called with seed 0 to match.
    XXH32_hash_t lib32 = XXH32(data, size_t(size), 0);
    XXH64_hash_t lib64 = XXH64(data, size_t(size), 0);
    EXPECT_EQ(xxHash32Mem(data, size), lib32);
    EXPECT_EQ(xxHash64Mem(data, size), lib64);

    xxHash32 h32;
    xxHash64 h64;
    for (Int done = 0; done < size;) {
      // The + 1 keeps n above zero, so the loop advances each time; both hashes get the same
      // pieces.
      Int n = std::min(Int(rnd.below(40)) + 1, size - done);
      h32.update(data + done, n);
      h64.update(data + done, n);
      done += n;
    }
    EXPECT_EQ(h32.hash(), lib32);
    EXPECT_EQ(h64.hash(), lib64);
  }
}

TEST(HashXXHash, HashFinishesOnceAndWipesTheState) {
  xxHash32 h32;
  xxHash64 h64;
  h32.update("abc", 3);
  h64.update("abc", 3);
  UInt d32 = h32.hash();
  ULong d64 = h64.hash();
  EXPECT_EQ(d32, XXH32("abc", 3, 0));
  EXPECT_EQ(d64, XXH64("abc", 3, 0));
  // The result has to be kept outside these 48 and 88 bytes, since hash() must still return it
  // below, after the wipe and an ignored update.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(h32.state), 48), std::string(48, '\0'));
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(h64.state), 88), std::string(88, '\0'));
  h32.update("more", 4);
  h64.update("more", 4);
  EXPECT_EQ(h32.hash(), d32);
  EXPECT_EQ(h64.hash(), d64);
}

TEST(HashXXHash, NullDataIsZeros) {
  std::vector<Byte> zeros(5000);
  EXPECT_EQ(xxHash32Mem(nullptr, 5000), XXH32(zeros.data(), 5000, 0));
  EXPECT_EQ(xxHash64Mem(nullptr, 5000), XXH64(zeros.data(), 5000, 0));
  // A negative size gives the hash of empty input, whether the pointer is null or not.
  EXPECT_EQ(xxHash32Mem(nullptr, -3), XXH32(nullptr, 0, 0));
  EXPECT_EQ(xxHash64Mem("abc", -3), XXH64(nullptr, 0, 0));
}
