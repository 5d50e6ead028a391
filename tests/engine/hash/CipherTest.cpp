/*
 * Compares a cipher that depends on stream position with a reference that works one byte at a
 * time. Key bytes 0 to 15 are added and bytes 16 to 31 are XORed, both picked by the position
 * modulo 16, so decrypt needs an offset that agrees with the one given to encrypt. One test sets
 * random runs against the reference; the others pin single rules such as partial decryption, null
 * pointers and empty sizes.
 */
#include "hash/Cipher.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "math/Random.h"

using namespace XN;

namespace {
// The definition, byte by byte: what the peer across the connection computes.
Byte EncryptByte(const Cipher1 &c, Byte b, Long position) {
  // The mask keeps negative positions within 0 to 15 and in sequence: -1 gives 15 and -16 gives 0,
  // where % 16 would give -1 for the first.
  Int i = Int(position & 15);
  return Byte((b + c.key[i]) ^ c.key[16 + i]);
}
// Undoes the steps in reverse order, XOR first; the cast wraps a negative difference back into a
// byte. For 0x20 at position 14 of the KnownBytes key: 0x20^0x0F=0x2F, then 0x2F-0xEE=-191, which
// wraps to 0x41.
Byte DecryptByte(const Cipher1 &c, Byte b, Long position) {
  Int i = Int(position & 15);
  return Byte((b ^ c.key[16 + i]) - c.key[i]);
}

Cipher1 RandomKey(Random &rnd) {
  Cipher1 c;
  for (Byte &b : c.key) b = Byte(rnd.next());
  return c;
}

std::vector<Byte> Iota(Int size) {
  std::vector<Byte> v(static_cast<size_t>(size));
  for (Int i = 0; i < size; i++) v[size_t(i)] = Byte(i * 7 + 3);
  return v;
}
}  // namespace

TEST(Cipher1, KnownBytes) {
  // A = 0x00, 0x11, ... 0xFF; X = 0x01, 0x02, ... 0x10.
  Cipher1 c(0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,  //
            0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10);
  const Byte plain[4] = {0x41, 0xF0, 0x80, 0x7F};
  Byte out[4];
  c.encrypt(out, plain, 4, 14);  // positions 14, 15, 0, 1
  // (0x41+0xEE)=0x2F^0x0F=0x20; (0xF0+0xFF)=0xEF^0x10=0xFF; (0x80+0x00)^0x01=0x81; (0x7F+0x11)=0x90^0x02=0x92
  const Byte expected[4] = {0x20, 0xFF, 0x81, 0x92};
  EXPECT_EQ(std::vector<Byte>(out, out + 4), std::vector<Byte>(expected, expected + 4));
  c.decrypt(out, out, 4, 14);
  EXPECT_EQ(std::vector<Byte>(out, out + 4), std::vector<Byte>(plain, plain + 4));
}

TEST(Cipher1, EqualsTheByteDefinitionForAnyRunAndPlace) {
  Random rnd(0xC1, 0x9E4);
  const Int offsets[] = {0, 1, 5, 15, 16, 21, -1, -16, -17, INT_MAX - 3, INT_MIN, INT_MAX};
  for (Int round = 0; round < 200; round++) {
    Cipher1 c = RandomKey(rnd);
    Int size = Int(rnd.below(70)), start = Int(rnd.below(8));
    Int offset = round < Elms(offsets) ? offsets[round] : Int(rnd.next());
    std::vector<Byte> buf(size_t(start + size + 8));
    for (Byte &b : buf) b = Byte(rnd.next());
    const Byte *src = buf.data() + start;
    SCOPED_TRACE(testing::Message() << "size " << size << " offset " << offset);

    // One byte longer than the run, so that data() + 1 stays a valid pointer when size is 0.
    std::vector<Byte> enc(size_t(size + 1)), dec(size_t(size + 1));
    c.encrypt(enc.data() + 1, src, size, offset);  // misaligned destination
    // Takes the same random bytes, not enc, so decrypt is held to its own definition and not just
    // to undoing encrypt.
    c.decrypt(dec.data() + 1, src, size, offset);
    for (Int k = 0; k < size; k++) {
      // Widened before adding: from INT_MAX - 3 the fifth byte already lies past INT_MAX and would
      // overflow an Int.
      Long position = Long(offset) + k;
      ASSERT_EQ(enc[size_t(k + 1)], EncryptByte(c, src[k], position)) << "byte " << k;
      ASSERT_EQ(dec[size_t(k + 1)], DecryptByte(c, src[k], position)) << "byte " << k;
    }
    std::vector<Byte> in_place(src, src + size);  // dest and src the same buffer
    c.encrypt(in_place.data(), in_place.data(), size, offset);
    EXPECT_EQ(in_place, std::vector<Byte>(enc.begin() + 1, enc.end()));
    c.decrypt(in_place.data(), in_place.data(), size, offset);
    EXPECT_EQ(in_place, std::vector<Byte>(src, src + size));
  }
}

TEST(Cipher1, PartOfAStreamDecryptsOnItsOwn) {
  Random rnd(7, 8);
  Cipher1 c = RandomKey(rnd);
  std::vector<Byte> plain = Iota(100), enc(100);
  c.encrypt(enc.data(), plain.data(), 100, 0);
  EXPECT_NE(enc, plain);
  std::vector<Byte> part(63);
  // The offset is the part's place in the stream: 37 & 15 is 5, so its first byte needs key[5] and
  // key[21].
  c.decrypt(part.data(), enc.data() + 37, 63, 37);
  EXPECT_EQ(part, std::vector<Byte>(plain.begin() + 37, plain.end()));
}

TEST(Cipher1, KeyPositionCyclesThroughSixteen) {
  Random rnd(9, 10);
  Cipher1 c = RandomKey(rnd);
  Byte at5, at21, at_minus1;
  c.encrypt(&at5, nullptr, 1, 5);  // a null source gives the key stream A[i] ^ X[i]
  c.encrypt(&at21, nullptr, 1, 21);
  c.encrypt(&at_minus1, nullptr, 1, -1);
  EXPECT_EQ(at5, c.key[5] ^ c.key[21]);
  EXPECT_EQ(at21, at5);
  EXPECT_EQ(at_minus1, c.key[15] ^ c.key[31]);
  Byte dec;
  c.decrypt(&dec, nullptr, 1, -1);
  EXPECT_EQ(dec, Byte(c.key[31] - c.key[15]));
}

TEST(Cipher1, ZeroKeyCopies) {
  Cipher1 c;
  std::vector<Byte> plain = Iota(41), out(41);
  c.encrypt(out.data(), plain.data(), 41, 3);
  EXPECT_EQ(out, plain);
  // Clears the result of encrypt, which would otherwise satisfy the second check even if decrypt
  // wrote nothing.
  std::fill(out.begin(), out.end(), 0);
  c.decrypt(out.data(), plain.data(), 41, -9);
  EXPECT_EQ(out, plain);
}

TEST(Cipher1, NothingToDoChangesNothing) {
  Random rnd(11, 12);
  Cipher1 c = RandomKey(rnd);
  std::vector<Byte> plain = Iota(16), out(16, 0xAB), untouched = out;
  c.encrypt(out.data(), plain.data(), 0, 0);
  c.decrypt(out.data(), plain.data(), -5, 0);
  // The size is positive here, so the null destination alone has to stop the write.
  c.encrypt(nullptr, plain.data(), 16, 0);
  c.decrypt(nullptr, plain.data(), 16, 0);
  EXPECT_EQ(out, untouched);
}

TEST(Cipher1, RandomizeMakesFreshKeys) {
  Cipher1 a, b;
  a.randomize();
  b.randomize();
  const Byte zero[32] = {};
  EXPECT_NE(std::vector<Byte>(a.key, a.key + 32), std::vector<Byte>(zero, zero + 32));
  EXPECT_NE(std::vector<Byte>(a.key, a.key + 32), std::vector<Byte>(b.key, b.key + 32));

  Cipher &any = a;  // used through the interface, as files hold it
  std::vector<Byte> plain = Iota(50), buf = plain;
  any.encrypt(buf.data(), buf.data(), 50, 1000);
  any.decrypt(buf.data(), buf.data(), 50, 1000);
  EXPECT_EQ(buf, plain);
}
