// Copying, comparing and hashing the rest of a File.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <functional>

#include "FileTestSupport.h"
#include "file/File.h"

using namespace XN;
using namespace XNTest;

namespace {
template <size_t N> std::string Hex(const Byte (&b)[N]) {
  std::string s;
  char two[3];
  for (Byte x : b) {
    std::snprintf(two, sizeof(two), "%02x", x);
    s += two;
  }
  return s;
}
}  // namespace

TEST(FileWhole, CopyTakesTheRestOrACount) {
  Bytes data = Pattern(300000);
  File src(data.data(), Int(data.size()));
  File dest;
  dest.writeMem(1024);
  EXPECT_TRUE(src.copyTo(dest, 0));
  EXPECT_EQ(dest.size(), 0);
  src.pos(7);
  ASSERT_TRUE(src.copyTo(dest, 140000));  // one full step and a remainder
  EXPECT_EQ(src.pos(), 140007);
  ASSERT_TRUE(src.copyTo(dest));
  EXPECT_TRUE(src.end());
  EXPECT_EQ(Contents(dest), Bytes(data.begin() + 7, data.end()));

  // Asking for more than there is fails and clears the source's flag.
  src.pos(299990);
  EXPECT_FALSE(src.copyTo(dest, 11));
  EXPECT_FALSE(src.ok());
  // A destination that cannot take the bytes fails with its own flag cleared.
  File full;
  full.writeMemBlock(5);
  File again(data.data(), 10);
  EXPECT_FALSE(again.copyTo(full));
  EXPECT_TRUE(again.ok());
  EXPECT_FALSE(full.ok());
}

TEST(FileWhole, EqualComparesRestsOrACount) {
  Bytes a = Pattern(200000), b = a;
  b[150000] ^= 1;
  File fa(a.data(), Int(a.size())), fb(b.data(), Int(b.size()));
  EXPECT_TRUE(fa.equal(fb, 150000));
  EXPECT_EQ(fa.pos(), 150000);
  fa.pos(0), fb.pos(0);
  EXPECT_FALSE(fa.equal(fb));
  fa.pos(150001), fb.pos(150001);
  EXPECT_TRUE(fa.equal(fb));
  EXPECT_TRUE(fa.equal(fb, 0));  // nothing left on either side
  // Rests of different lengths differ without a byte read.
  fa.pos(10), fb.pos(11);
  EXPECT_FALSE(fa.equal(fb));
  EXPECT_FALSE(fa.equal(fb, 300000));
  EXPECT_EQ(fa.pos(), 10);
  EXPECT_TRUE(fa.equal(fb, 0));
  File e1, e2;
  e1.writeMem(), e2.writeMem();
  EXPECT_TRUE(e1.equal(e2));
}

TEST(FileWhole, HashesOfTheRest) {
  const Byte abc[] = {'x', 'a', 'b', 'c'};
  struct Case {
    const char *what;
    std::function<std::string(File &)> hash;
    std::string of_abc, of_nothing;
  } cases[] = {
      {"crc32", [](File &f) { return std::to_string(f.crc32()); }, std::to_string(0x352441C2u), "0"},
      {"md5", [](File &f) { return Hex(f.md5().b); }, "900150983cd24fb0d6963f7d28e17f72", "d41d8cd98f00b204e9800998ecf8427e"},
      {"sha1", [](File &f) { return Hex(f.sha1().b); }, "a9993e364706816aba3e25717850c26c9cd0d89d",
       "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"sha256", [](File &f) { return Hex(f.sha256().b); },
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"xxHash32", [](File &f) { return std::to_string(f.xxHash32()); }, std::to_string(0x32D153FFu), std::to_string(0x02CC5D05u)},
      {"xxHash64", [](File &f) { return std::to_string(f.xxHash64()); }, std::to_string(0x44BC2CF5AD770999ull),
       std::to_string(0xEF46DB3751D8E999ull)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    File f(abc, 4);
    f.pos(1);
    EXPECT_EQ(c.hash(f), c.of_abc);
    EXPECT_TRUE(f.end());
    EXPECT_EQ(c.hash(f), c.of_nothing);  // an empty rest
    EXPECT_TRUE(f.ok());
  }
}

TEST(FileWhole, HashesStepThroughLargeDiskFiles) {
  TempFolder dir;
  Bytes data = Pattern(400000);
  Str name = dir.file("h.bin", data);
  File f;
  ASSERT_TRUE(f.readStd(name));
  f.pos(3);
  EXPECT_EQ(f.crc32(), UInt(crc32(0, data.data() + 3, uInt(data.size() - 3))));
  EXPECT_EQ(f.pos(), 400000);
  // A file cut short after the open: the short read gives the zero result and clears ok.
  ASSERT_TRUE(f.readStd(name));
  ASSERT_EQ(truncate((dir / "h.bin").c_str(), 1000), 0);
  EXPECT_EQ(f.crc32(), 0u);
  EXPECT_FALSE(f.ok());
  ASSERT_TRUE(f.readStd(name));
  ASSERT_EQ(truncate((dir / "h.bin").c_str(), 10), 0);
  EXPECT_EQ(f.md5(), UID().zero());
  EXPECT_FALSE(f.ok());
}
