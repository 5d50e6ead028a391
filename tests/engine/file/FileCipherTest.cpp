// Ciphered Files: every byte is ciphered with its own position, so the stored bytes and the
// bytes read back do not depend on how the transfers are cut, on any kind of storage.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "file/File.h"

using namespace XN;
using namespace XNTest;

namespace {
// Reads the whole File once in one transfer, once byte by byte, once in odd pieces.
void ExpectSameReads(File &f, const Bytes &plain) {
  Bytes whole(plain.size());
  ASSERT_TRUE(f.pos(0));
  ASSERT_TRUE(f.get(whole.data(), Int(whole.size())));
  EXPECT_EQ(whole, plain);
  ASSERT_TRUE(f.pos(0));
  Bytes single(plain.size());
  for (Byte &b : single) b = f.getByte();
  EXPECT_EQ(single, plain);
  ASSERT_TRUE(f.pos(0));
  Bytes pieces(plain.size());
  for (size_t at = 0, step = 1; at < pieces.size(); at += step, step = step * 3 % 70001 + 1)
    f.get(pieces.data() + at, Int(std::min(step, pieces.size() - at)));
  EXPECT_EQ(pieces, plain);
  EXPECT_TRUE(f.ok());
}
}  // namespace

TEST(FileCipher, DiskBytesAreCipheredByPosition) {
  TempFolder dir;
  PositionCipher cipher;
  Bytes plain = Pattern(150000);
  File f;
  ASSERT_TRUE(f.write(Name(dir / "c.bin"), &cipher));
  for (size_t at = 0; at < plain.size(); at += 1000) f.put(plain.data() + at, 1000);
  f.del();
  EXPECT_EQ(ReadBytes(dir / "c.bin"), cipher.encrypted(plain));
  ASSERT_TRUE(f.readStd(Name(dir / "c.bin"), &cipher));
  ExpectSameReads(f, plain);
}

TEST(FileCipher, MemoryAndGrowingStorageAreCipheredByPosition) {
  PositionCipher cipher;
  Bytes plain = Pattern(5000);
  File grow;
  ASSERT_TRUE(grow.writeMem(64, &cipher));
  grow.put(plain.data(), 3);
  grow.put(plain.data() + 3, 4997);
  ExpectSameReads(grow, plain);

  File plain_view;
  ASSERT_TRUE(plain_view.writeMem(64));
  grow.pos(0);
  ASSERT_TRUE(grow.copyTo(plain_view));  // deciphered on the way
  EXPECT_EQ(Contents(plain_view), plain);

  Bytes stored = cipher.encrypted(plain);
  File mem(stored.data(), Int(stored.size()), &cipher);
  ExpectSameReads(mem, plain);

  File owned;
  ASSERT_TRUE(owned.writeMemBlock(5000, &cipher));
  owned.put(plain.data(), 5000);
  EXPECT_EQ(Contents(owned), stored);
}

TEST(FileCipher, ZerosAndWindowsKeepTheStreamPosition) {
  PositionCipher cipher;
  File f;
  ASSERT_TRUE(f.writeMem(32, &cipher));
  f.putByte(1);
  f.putBytes(nullptr, 70);
  f.putByte(2);
  Bytes plain(72, 0);
  plain[0] = 1;
  plain[71] = 2;
  EXPECT_EQ(Contents(f), cipher.encrypted(plain));  // zeros are ciphered too

  // Inside a window a byte is still deciphered with its position in the whole stream.
  ASSERT_TRUE(f.pos(70));
  Long old_size, old_pos;
  f.limit(old_size, old_pos, 2);
  EXPECT_EQ(f.getByte(), 0);
  EXPECT_EQ(f.getByte(), 2);
  f.unlimit(old_size, old_pos);
  EXPECT_EQ(f.pos(), 72);
}

TEST(FileCipher, CopyEncryptCiphersByTheWrittenOffset) {
  PositionCipher cipher;
  Bytes plain = Pattern(300000);
  File src(plain.data(), Int(plain.size()));
  src.pos(1000);
  File dest;
  dest.writeMem(4096);
  ASSERT_TRUE(src.copyEncrypt(cipher, dest, 299000));
  EXPECT_EQ(Contents(dest), cipher.encrypted(Bytes(plain.begin() + 1000, plain.end())));
  EXPECT_TRUE(src.end());
}
